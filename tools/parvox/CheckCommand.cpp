// parvox check: what in a project is missing, ambiguous, or cannot be stored again.
#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Command.h"
#include "Errors.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

// The IDs of the host's catalogue, looked up once per line that names a language.
class CatalogueIds {
public:
    CatalogueIds() {
        if (LanguageList == nullptr) return;
        for (const TLanguage* language : *LanguageList) ids_.insert(language->ID());
    }
    bool Contains(StringView id) const { return ids_.count(String(id)) > 0; }

private:
    std::unordered_set<String> ids_;
};

// A language ID that the text names and the catalogue lacks: how many lines name it and the
// first of them.
struct UnknownLanguage {
    int lines = 0;
    int firstLine = 0;
};

// The reader drops every line that names a language the host's catalogue lacks without a
// word, so those languages are found in the text itself: the "primarylanguage=" value of
// "[settings]", every "id=" value of "[languages]" (any value the reader does not take, an
// upper-case ID or one with a trailing blank included), and the ID of every translation line
// after the first entry of "[entries]". Lines and sections are recognised by the reader's
// rules; line numbers count every CR LF.
std::vector<std::pair<String, UnknownLanguage>> UnknownLanguages(TMemoryStream& stream) {
    enum class Section { None, Settings, Languages, Entries, Other };
    Section section = Section::None;
    bool entryStarted = false;
    const CatalogueIds catalogue;
    std::vector<std::pair<String, UnknownLanguage>> found;
    std::unordered_map<String, size_t> where;  // ID -> its place in `found`
    auto note = [&](StringView id, int lineNo) {
        // A line without an ID names no language (the reader fails or skips it anyway).
        if (id.empty() || catalogue.Contains(id)) return;
        auto [it, added] = where.try_emplace(String(id), found.size());
        if (added) found.push_back({String(id), UnknownLanguage{0, lineNo}});
        ++found[it->second].second.lines;
    };
    ForEachProjectLine(stream, [&](StringView line, int lineNo) {
        if (line.size() >= 2 && line.front() == u'[' && line.back() == u']') {
            const String header = LowerCaseAscii(line);
            if (header == u"[settings]") {
                section = Section::Settings;
                return;
            }
            if (header == u"[languages]") {
                section = Section::Languages;
                return;
            }
            if (header == u"[entries]") {
                section = Section::Entries;
                return;
            }
            if (header == u"[options]" || header == u"[ignorestrings]" ||
                header == u"[ignorefiles]") {
                section = Section::Other;
                return;
            }
        }
        const String lower = LowerCaseAscii(line.substr(0, 16));
        switch (section) {
            case Section::Settings:
                if (lower.starts_with(u"primarylanguage=")) note(line.substr(16, 2), lineNo);
                break;
            case Section::Languages:
                if (lower.starts_with(u"id=")) note(line.substr(3), lineNo);
                break;
            case Section::Entries:
                if (lower.starts_with(u"text_id=")) {
                    entryStarted = true;
                } else if (lower.starts_with(u"occurence=") || lower.starts_with(u"occurance=")) {
                    // An occurrence, not a translation.
                } else if (lower.starts_with(u"text_") && entryStarted) {
                    note(line.substr(5, 2), lineNo);
                }
                break;
            case Section::None:
            case Section::Other:
                break;
        }
    });
    return found;
}

bool IsMissing(const TTranslation& translation, const TEntry& entry) {
    return IsBlank(translation.Translation()) || translation.Translation() == entry.Name();
}

// The languages whose translation of `entry` the model counts as missing, each ID once, in
// the order of the entry's translations; the primary language never counts.
std::string MissingLanguages(const TEntry& entry) {
    std::vector<String> ids;
    std::unordered_set<String> seen;
    for (const TTranslation* translation : *entry.Translations()) {
        if (translation->Language() == entry.Project()->PrimaryLanguage()) continue;
        if (!IsMissing(*translation, entry)) continue;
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

void CheckProject(TProject& project, const std::string& file, std::ostream& out, int& findings) {
    auto report = [&](const std::string& what) {
        out << file << ": " << what << "\n";
        ++findings;
    };

    for (const TEntry* entry : *project.Entries()) {
        if (!entry->IsFullyTranslated()) {
            report("entry " + QuoteText(entry->Name()) + " is not fully translated: missing " +
                   MissingLanguages(*entry));
        }
    }

    // Source texts that repeat: the lookup finds only the first of them.
    std::map<String, int> counts;
    std::vector<const String*> order;
    for (const TEntry* entry : *project.Entries()) {
        auto [it, inserted] = counts.try_emplace(entry->Name(), 0);
        if (inserted) order.push_back(&it->first);
        ++it->second;
    }
    for (const String* name : order) {
        if (counts[*name] > 1) {
            report("source text " + QuoteText(*name) + " appears " + std::to_string(counts[*name]) +
                   " times");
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

}  // namespace

int RunCheck(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::vector<std::string> files;
    if (int status = FileArguments("check", args, files, err); status != kExitOk) return status;

    bool ioError = false;
    int findings = 0;
    for (const std::string& file : files) {
        TMemoryStream stream;
        if (!LoadProjectFile("check", file, stream, err)) {
            ioError = true;
            continue;
        }
        for (const auto& [id, unknown] : UnknownLanguages(stream)) {
            out << file << ": language " << QuoteText(id)
                << " is not in the host's catalogue; the reader ignores "
                << (unknown.lines == 1 ? std::string("line ")
                                       : std::to_string(unknown.lines) + " lines from line ")
                << unknown.firstLine << "\n";
            ++findings;
        }
        std::unique_ptr<TProject> project;
        try {
            project = std::make_unique<TProject>(stream);
        } catch (const std::exception& e) {
            out << file << ": cannot read: " << PrintableError(e) << "\n";
            if (std::string_view encoding = ForeignEncoding(stream); !encoding.empty()) {
                out << file << ": not UTF-16LE text: it looks like " << encoding << "\n";
            }
            ++findings;
            continue;
        }
        CheckProject(*project, file, out, findings);
    }
    if (ioError) return kExitUsage;
    return findings > 0 ? kExitFailure : kExitOk;
}

}  // namespace parvox::tool
