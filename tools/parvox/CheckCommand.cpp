// parvox check: what in a project the reader skips, what is missing or ambiguous, and what
// cannot be stored again.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "Command.h"
#include "Errors.h"
#include "Exchange.h"
#include "MissingRule.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "TextCheckReport.h"
#include "TranslationLines.h"
#include "parvox/LanguageObjects.h"
#include "parvox/internal/ProjectSyntax.h"

namespace parvox::tool {

namespace {

// What the reader skipped or dropped in one file, as the reader itself reports it. A file of
// junk may have a million such lines, so each reason keeps only its first lines (and a count),
// and languages the catalogue lacks are grouped by ID.
class SkipReport : public IProjectReadObserver {
public:
    static constexpr size_t kShown = 10;  // lines shown per reason, languages shown

    void Skipped(const TSkippedLine& line) override {
        if (line.reason == TSkipReason::UnknownLanguage) {
            // The languages shown are those first named in the text. A file may name a
            // million others: of those only a packed key per line is kept, to count them.
            auto it = std::find_if(shownLanguages_.begin(), shownLanguages_.end(),
                                   [&](const auto& l) { return l.first == line.languageId; });
            if (it != shownLanguages_.end()) {
                ++it->second.lines;
                it->second.firstLine = std::min(it->second.firstLine, line.line);
                return;
            }
            if (shownLanguages_.size() < kShown) {
                shownLanguages_.push_back({String(line.languageId), {1, line.line}});
                return;
            }
            // Reports come in line order but for the primary language's, made at the end: it
            // takes the place of the language named last, with its lines counted so far.
            auto last = std::max_element(shownLanguages_.begin(), shownLanguages_.end(),
                                         [](const auto& a, const auto& b) {
                                             return a.second.firstLine < b.second.firstLine;
                                         });
            if (line.line > last->second.firstLine) {
                otherLanguageLines_.push_back(syntax::LanguageKey(line.languageId));
                return;
            }
            otherLanguageLines_.insert(otherLanguageLines_.end(),
                                       static_cast<std::size_t>(last->second.lines),
                                       syntax::LanguageKey(last->first));
            const std::uint64_t key = syntax::LanguageKey(line.languageId);
            const auto moved =
                std::remove(otherLanguageLines_.begin(), otherLanguageLines_.end(), key);
            const std::int64_t earlier = otherLanguageLines_.end() - moved;
            otherLanguageLines_.erase(moved, otherLanguageLines_.end());
            *last = {String(line.languageId), {1 + earlier, line.line}};
            return;
        }
        Keep(reasons_[static_cast<size_t>(line.reason)], Shown{line.line, Excerpt(line.text)});
    }

    void LanguageListedAgain(std::int64_t line, StringView text, std::int64_t firstLine) override {
        Keep(repeated_, Shown{line, Excerpt(text) + " (first listed on line " +
                                        std::to_string(firstLine) + ")"});
    }

    // Print(): one line per report shown, each starting with the file name (and the line
    // number when the report is about one line); the number of lines printed.
    int Print(const std::string& file, std::ostream& out) {
        int printed = 0;
        std::stable_sort(
            shownLanguages_.begin(), shownLanguages_.end(),
            [](const auto& a, const auto& b) { return a.second.firstLine < b.second.firstLine; });
        for (const auto& [id, language] : shownLanguages_) {
            out << file << ": language " << QuoteText(id)
                << " is not in the host's catalogue; the reader ignores "
                << (language.lines == 1 ? std::string("line ")
                                        : std::to_string(language.lines) + " lines from line ")
                << language.firstLine << "\n";
            ++printed;
        }
        if (!otherLanguageLines_.empty()) {
            const std::size_t lines = otherLanguageLines_.size();
            std::sort(otherLanguageLines_.begin(), otherLanguageLines_.end());
            const auto distinct =
                std::unique(otherLanguageLines_.begin(), otherLanguageLines_.end()) -
                otherLanguageLines_.begin();
            out << file << ": and " << distinct
                << " more languages not in the host's catalogue, on " << lines << " lines\n";
            ++printed;
        }
        for (size_t r = 0; r < reasons_.size(); ++r) {
            const auto reason = static_cast<TSkipReason>(r);
            printed += PrintLines(file, reasons_[r], SkipReasonText(reason),
                                  reason != TSkipReason::OddLastByte, out);
        }
        printed += PrintLines(file, repeated_, "a language listed again counts once", true, out);
        return printed;
    }

private:
    struct UnknownLanguage {
        std::int64_t lines = 0;
        std::int64_t firstLine = 0;
    };
    struct Shown {
        std::int64_t line;
        std::string text;  // quoted, printable, cut
        bool operator<(const Shown& other) const { return line < other.line; }
    };
    struct Reason {
        std::int64_t count = 0;
        std::vector<Shown> first;
    };

    // Keep(): one more line of `reason`. Reports come nearly in line order; keeping the
    // smallest line numbers makes the selection exact while holding a bounded number of lines.
    static void Keep(Reason& reason, Shown shown) {
        ++reason.count;
        reason.first.push_back(std::move(shown));
        if (reason.first.size() >= 4 * kShown) Trim(reason.first);
    }

    // PrintLines(): the lines kept of `reason`, each "FILE:LINE: MESSAGE" (": TEXT" too when
    // `withText`), then how many more there were; the number of lines printed.
    static int PrintLines(const std::string& file, Reason& reason, std::string_view message,
                          bool withText, std::ostream& out) {
        int printed = 0;
        Trim(reason.first);
        for (const Shown& shown : reason.first) {
            out << file << ":" << shown.line << ": " << message;
            if (withText) out << ": " << shown.text;
            out << "\n";
            ++printed;
        }
        if (reason.count > static_cast<std::int64_t>(reason.first.size())) {
            out << file << ": and " << reason.count - reason.first.size()
                << " more lines: " << message << "\n";
            ++printed;
        }
        return printed;
    }

    static void Trim(std::vector<Shown>& lines) {
        std::stable_sort(lines.begin(), lines.end());
        if (lines.size() > kShown) lines.resize(kShown);
    }

    std::vector<std::pair<String, UnknownLanguage>> shownLanguages_;  // at most kShown
    std::vector<std::uint64_t> otherLanguageLines_;                   // LanguageKey per line
    std::array<Reason, kSkipReasonCount> reasons_;
    Reason repeated_;  // "id=" lines of languages listed already
};

// CategoryNames(): CLDR's keywords of the categories in `set`, in CLDR's order.
std::string CategoryNames(TPluralCategories set) {
    std::string out;
    for (int c = 0; c < kPluralCategoryCount; ++c) {
        const auto category = static_cast<TPluralCategory>(c);
        if ((set & PluralBit(category)) == 0) continue;
        if (!out.empty()) out += ", ";
        out += ToUtf8(PluralCategoryName(category));
    }
    return out;
}

// PresentPluralForms(): the categories but Other whose form `translation` holds.
TPluralCategories PresentPluralForms(const TTranslation& translation) {
    TPluralCategories present = 0;
    for (int c = 0; c + 1 < kPluralCategoryCount; ++c) {
        const auto category = static_cast<TPluralCategory>(c);
        if (!translation.PluralForm(category).empty()) present |= PluralBit(category);
    }
    return present;
}

// The languages whose translation of `entry` `rule` counts as missing, each ID once, in the
// order of the entry's translations; the primary language never counts.
std::string MissingLanguages(const TEntry& entry, const MissingRule& rule) {
    std::vector<String> ids;
    std::unordered_set<String> seen;
    for (const TTranslation* translation : *entry.Translations()) {
        if (translation->Language() == entry.Project()->PrimaryLanguage()) continue;
        if (!rule.Missing(entry, *translation)) continue;
        if (seen.insert(translation->Language()->ID()).second) {
            ids.push_back(translation->Language()->ID());
        }
    }
    std::string out;
    for (const String& id : ids) {
        if (!out.empty()) out += ", ";
        out += Printable(id);
    }
    return out;
}

void CheckProject(TProject& project, const std::string& file, const MissingRule& rule,
                  const CheckSelection& checks, std::ostream& out, int& findings) {
    auto report = [&](const std::string& what) {
        out << file << ": " << what << "\n";
        ++findings;
    };

    for (const TEntry* entry : *project.Entries()) {
        if (!checks.On(TextCheck::Untranslated)) break;
        if (const std::string missing = MissingLanguages(*entry, rule); !missing.empty()) {
            report("entry " + QuoteText(entry->Name()) + " is not fully translated: missing " +
                   missing);
        }
    }

    // Plural forms: every category a language uses needs its form (the primary language's
    // too is no exception here: its source texts give only "one" and "other"), and a form for
    // a category the language never uses is never shown.
    for (const TEntry* entry : *project.Entries()) {
        for (const TTranslation* translation : *entry->Translations()) {
            const bool primary = translation->Language() == project.PrimaryLanguage();
            const TPluralCategories missing = entry->MissingPluralForms(*translation);
            if (missing != 0 && !primary) {
                report("entry " + QuoteText(entry->Name()) + " lacks plural forms in " +
                       Printable(translation->Language()->ID()) + ": " + CategoryNames(missing));
            }
            const TPluralCategories unused =
                PresentPluralForms(*translation) &
                ~PluralRules::For(translation->Language()->ID()).Categories();
            if (unused != 0) {
                report("entry " + QuoteText(entry->Name()) + ": its " +
                       Printable(translation->Language()->ID()) +
                       " translation has plural forms the language never uses: " +
                       CategoryNames(unused));
            }
        }
    }

    // A context tells two entries of one source apart; a blank one tells nothing, and no
    // program asks for it.
    for (const TEntry* entry : *project.Entries()) {
        if (!entry->Context().empty() && IsBlank(entry->Context())) {
            report("entry " + QuoteText(entry->Name()) + " has a blank context " +
                   QuoteText(entry->Context()));
        }
    }

    // Blanks around a translation that its source lacks: a tool's indentation, taken in by an
    // import that kept it (blanks alone are a missing translation, reported above).
    for (const TEntry* entry : *project.Entries()) {
        if (!checks.On(TextCheck::Whitespace)) break;
        const std::string source = ToUtf8(entry->Name());
        for (const TTranslation* translation : *entry->Translations()) {
            const std::string text = ToUtf8(translation->Translation());
            const size_t kept = WithoutAddedBlanks(source, text).size();
            if (kept == text.size() || kept == 0) continue;  // all blank: missing, if anything
            report("entry " + QuoteText(entry->Name()) + ": its " +
                   Printable(translation->Language()->ID()) + " translation " +
                   QuoteText(translation->Translation()) +
                   " has blanks at an end where the source text has none");
        }
    }

    // Source texts that repeat in one context: the lookup finds only the first of them. The
    // same source in two contexts is two texts.
    std::unordered_set<StringView> seenNames;
    std::vector<const String*> order;
    std::map<std::pair<StringView, StringView>, int> counts;
    std::vector<const TEntry*> firsts;
    for (const TEntry* entry : *project.Entries()) {
        if (seenNames.insert(entry->Name()).second) order.push_back(&entry->Name());
        auto [it, inserted] = counts.try_emplace(
            std::pair<StringView, StringView>(entry->Context(), entry->Name()), 0);
        if (inserted) firsts.push_back(entry);
        ++it->second;
    }
    for (const TEntry* entry : firsts) {
        const int count = counts[{entry->Context(), entry->Name()}];
        if (count > 1) {
            report("source text " + QuoteText(entry->Name()) +
                   (entry->Context().empty() ? std::string()
                                             : " in context " + QuoteText(entry->Context())) +
                   " appears " + std::to_string(count) + " times");
        }
    }

    // Different source texts with one hash: readers that look entries up by hash alone take
    // the first for both.
    std::map<std::uint32_t, std::vector<const String*>> byHash;
    for (const String* name : order) byHash[TextHash(*name)].push_back(name);
    for (const String* name : order) {
        auto it = byHash.find(TextHash(*name));
        if (it == byHash.end()) continue;
        if (it->second.size() > 1) {
            std::string names;
            for (const String* same : it->second) {
                if (!names.empty()) names += " and ";
                names += QuoteText(*same);
            }
            report("source texts " + names + " have the same hash " + std::to_string(it->first));
        }
        byHash.erase(it);
    }

    // Whatever the writer refuses, with everything it can write.
    TMemoryStream scratch;
    try {
        project.Save(scratch, true);
    } catch (const Exception& e) {
        report("the writer refuses it: " + PrintableError(e));
    }
}

// What `parvox check --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox check [--accept-identical[=IDS]] [--no-check=NAMES] FILE...\n"
    "\n"
    "Reads each project file (\"-\": standard input, named <stdin>) and prints one\n"
    "line per problem, starting with the file name (and \":LINE\" when it is about\n"
    "one line):\n"
    "  - the file does not read as a project (with the reader's message, and the\n"
    "    encoding the file seems to be in when that is not UTF-16LE);\n"
    "  - a language that the host's catalogue lacks (the reader ignores the lines\n"
    "    that name it: \"primarylanguage=\", \"id=\" and translation lines);\n"
    "  - every other line the reader skips or drops, with what the reader does and\n"
    "    why, in these words:\n"
    "      ignored: outside any section\n"
    "      ignored: no key of its section (a mistyped key, say)\n"
    "      ignored: nothing after the key\n"
    "      ignored: the language ID is not two characters\n"
    "      ignored: a later line sets the same value\n"
    "      ignored: before the first entry\n"
    "      ignored: the occurrence does not parse\n"
    "      ignored: no plural form of a CLDR category but 'other'\n"
    "      ignored: a plural form before its language's translation line\n"
    "      entry dropped: no translation line\n"
    "      the rest of the line from U+0000 on is ignored\n"
    "      ignored: a lone last byte\n"
    "  - an entry that is not fully translated, with the languages missing (a\n"
    "    translation is missing when it is blank or equals the source text, unless\n"
    "    --accept-identical accepts the latter; the primary language does not\n"
    "    count);\n"
    "  - a translation with blanks (space, tab, CR, LF) at an end where its source\n"
    "    text has none, as a tool's indentation leaves them;\n"
    "  - a plural entry whose translation lacks a form its language needs, or has\n"
    "    a form for a category the language never uses;\n"
    "  - an entry with a blank context;\n"
    "  - a source text that appears more than once in one context;\n"
    "  - different source texts with the same hash;\n"
    "  - a value that the writer would refuse to save;\n"
    "  - a translation (or plural form) that differs from its source text where a\n"
    "    translation should not, as \"FILE:LINE: CHECK: entry 'SOURCE' [in context\n"
    "    'CONTEXT'], ID translation 'TEXT': what differs\", LINE being the line of\n"
    "    the translation or form; each check has a name:\n"
    "      accelerators  the count of '&' mnemonics (\"&&\" is a literal '&')\n"
    "      markers       %1..%99, %n, printf conversions (%s, %5.2f, %1$s, %%)\n"
    "                    and {name}; Qt's %1 and positional ones in any order\n"
    "      whitespace    the blanks (space, tab, CR, LF) at the start or end of\n"
    "                    the source, dropped or changed (and blanks added where\n"
    "                    it has none, reported as above)\n"
    "      punctuation   the ending ':', '.', '?', '!' or '...' of one and not the\n"
    "                    other; a language's own marks count as the same\n"
    "                    (French \" :\", CJK full width marks and \"\xE3\x80\x82\", Arabic\n"
    "                    \"\xD8\x9F\", Greek \";\" for a question)\n"
    "      linebreaks    the count of line breaks, and of <br> in rich text\n"
    "      tags          rich text whose tags are not balanced, or not the\n"
    "                    source's\n"
    "      untranslated  the missing translations reported above\n"
    "    A plural form passes a check when it agrees with either source text.\n"
    "Each kind of skipped line, and the unknown languages, are shown ten at most,\n"
    "then counted. Text from the file is printed with control characters and\n"
    "bidirectional marks written as \\uXXXX.\n"
    "\n"
    "options:\n"
    "  --accept-identical       a translation equal to its source text counts as\n"
    "                           translated, in every language\n"
    "  --accept-identical=IDS   the same in the languages listed, e.g. de,fr\n"
    "  --no-check=NAMES         leaves out the checks named, e.g.\n"
    "                           --no-check=punctuation,whitespace\n"
    "\n"
    "Exit status: 0 when nothing was found, 1 when something was (a check's\n"
    "finding as much as a line the reader skips), 2 on a usage error or a file\n"
    "that cannot be opened.\n";

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    MissingRule rule;
    CheckSelection checks;
    auto option = [&](const std::string& arg, std::string& error) {
        return rule.TakeOption(arg, error) || checks.TakeOption(arg, error);
    };
    if (int status = FileArguments("check", args, files, err, option); status != kExitOk) {
        return status;
    }

    bool ioError = false;
    int findings = 0;
    for (const std::string& path : files) {
        const std::string file = DisplayName(path);
        TMemoryStream stream;
        if (!LoadProjectFile("check", path, stream, err)) {
            ioError = true;
            continue;
        }
        // The reader reports what it skips or drops, also when it then fails.
        SkipReport skipped;
        std::unique_ptr<TProject> project;
        std::string failure;
        try {
            project = std::make_unique<TProject>(stream, &skipped);
        } catch (const std::exception& e) {
            failure = PrintableError(e);
        }
        if (!project) {
            // The lines of a text in another encoding are noise; what it is says it all.
            const std::string_view encoding = ForeignEncoding(stream);
            if (encoding.empty()) findings += skipped.Print(file, out);
            out << file << ": cannot read: " << failure << "\n";
            if (!encoding.empty()) {
                out << file << ": not UTF-16LE text: it looks like " << encoding << "\n";
            }
            ++findings;
            continue;
        }
        const TranslationLines lines(stream, *project);
        stream.Clear();  // the project and its lines hold what the checks need
        findings += skipped.Print(file, out);
        CheckProject(*project, file, rule, checks, out, findings);
        ReportTextChecks(*project, lines, file, checks.Enabled(), out, findings);
    }
    if (ioError) return kExitUsage;
    return findings > 0 ? kExitFailure : kExitOk;
}

}  // namespace

extern const Command kCheckCommand{"check", "report problems in project files", kHelp, RunCheck};

}  // namespace parvox::tool
