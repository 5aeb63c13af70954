// The reader on any bytes: it yields a project or fails with its one message. A project that
// Save() accepts reads back as itself, and saving that again gives the same bytes. Listening
// to what the reader skips changes nothing, and every report names a line of the text.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "parvox/LanguageObjects.h"

namespace {

using namespace parvox;

void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Bytes(const TMemoryStream& stream) {
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(const_cast<TMemoryStream&>(stream).Size()));
}

bool SameOccurrence(const TOccurence& a, const TOccurence& b) {
    return a.Filename() == b.Filename() && a.Line() == b.Line() && a.Component() == b.Component();
}

// What `back` must look like after `original` was saved (with or without meta) and read.
void CheckSame(const TProject& original, const TProject& back, bool meta) {
    Check(back.Name() == original.Name());
    Check(back.PrimaryLanguage() == original.PrimaryLanguage());
    Check(back.Languages()->Count() == original.Languages()->Count());
    for (int i = 0; i < original.Languages()->Count(); ++i) {
        Check((*back.Languages())[i] == (*original.Languages())[i]);
    }
    Check(back.ImportDir() == (meta ? original.ImportDir() : String()));
    Check(back.ImportOpts() == (meta ? original.ImportOpts() : 0));
    Check(back.IgnoreStrings()->Text() == (meta ? original.IgnoreStrings()->Text() : String()));
    Check(back.IgnoreFiles()->Text() == (meta ? original.IgnoreFiles()->Text() : String()));
    Check(back.Entries()->Count() == original.Entries()->Count());
    for (int i = 0; i < original.Entries()->Count(); ++i) {
        const TEntry& a = *(*original.Entries())[i];
        const TEntry& b = *(*back.Entries())[i];
        Check(a.Name() == b.Name() && a.Hash() == b.Hash());
        Check(a.Translations()->Count() == b.Translations()->Count());
        for (int t = 0; t < a.Translations()->Count(); ++t) {
            const TTranslation& x = *(*a.Translations())[t];
            const TTranslation& y = *(*b.Translations())[t];
            Check(x.Language() == y.Language() && x.Translation() == y.Translation());
        }
        // An occurrence comes back as its text form parses, or not at all: text forms are
        // not quoted, so names with blanks or ":" are a limit of the format.
        int k = 0;
        if (meta) {
            for (const TOccurence* o : *a.Occurences()) {
                std::unique_ptr<TOccurence> reparsed;
                try {
                    reparsed = std::make_unique<TOccurence>(StringView(o->GetString()));
                } catch (const EConvertError&) {
                    continue;
                }
                Check(k < b.Occurences()->Count());
                Check(SameOccurrence(*reparsed, *(*b.Occurences())[k++]));
            }
        }
        Check(k == b.Occurences()->Count());
    }
}

// Two reads of the same text: equal in every value.
void CheckIdentical(const TProject& a, const TProject& b) {
    Check(a.Name() == b.Name() && a.PrimaryLanguage() == b.PrimaryLanguage());
    Check(a.ImportDir() == b.ImportDir() && a.ImportOpts() == b.ImportOpts());
    Check(a.IgnoreStrings()->Text() == b.IgnoreStrings()->Text());
    Check(a.IgnoreFiles()->Text() == b.IgnoreFiles()->Text());
    Check(a.Languages()->Count() == b.Languages()->Count());
    for (int i = 0; i < a.Languages()->Count(); ++i) {
        Check((*a.Languages())[i] == (*b.Languages())[i]);
    }
    Check(a.Entries()->Count() == b.Entries()->Count());
    for (int i = 0; i < a.Entries()->Count(); ++i) {
        const TEntry& x = *(*a.Entries())[i];
        const TEntry& y = *(*b.Entries())[i];
        Check(x.Name() == y.Name() && x.Hash() == y.Hash());
        Check(x.Translations()->Count() == y.Translations()->Count());
        for (int t = 0; t < x.Translations()->Count(); ++t) {
            const TTranslation& p = *(*x.Translations())[t];
            const TTranslation& q = *(*y.Translations())[t];
            Check(p.Language() == q.Language() && p.Translation() == q.Translation());
        }
        Check(x.Occurences()->Count() == y.Occurences()->Count());
        for (int o = 0; o < x.Occurences()->Count(); ++o) {
            Check(SameOccurrence(*(*x.Occurences())[o], *(*y.Occurences())[o]));
        }
    }
}

// Checks each report of the reader against the text: a line number within it and, for the
// language reasons, an ID.
class Listener : public IProjectReadObserver {
public:
    explicit Listener(std::int64_t lines) : lines_(lines) {}
    void Skipped(const TSkippedLine& line) override {
        Check(line.line >= 1 && line.line <= lines_);
        Check(static_cast<int>(line.reason) >= 0 && line.reason <= TSkipReason::OddLastByte);
        if (line.reason == TSkipReason::UnknownLanguage) Check(line.languageId.size() == 2);
        if (line.reason == TSkipReason::OddLastByte) Check(line.text.empty());
        ++count;
    }
    int count = 0;

private:
    std::int64_t lines_;
};

// The number of lines of the text: one more than its CR LF pairs.
std::int64_t Lines(const std::uint8_t* data, size_t size) {
    std::int64_t lines = 1;
    for (size_t i = 0; i + 3 < size; i += 2) {
        if (data[i] == '\r' && data[i + 1] == 0 && data[i + 2] == '\n' && data[i + 3] == 0) {
            ++lines;
            i += 2;
        }
    }
    return lines;
}

void RoundTrip(TProject& project, bool meta) {
    TMemoryStream first;
    try {
        project.Save(first, meta);
    } catch (const Exception&) {
        Check(first.Size() == 0);  // refused: nothing written
        return;
    }
    TProject back(first);
    CheckSame(project, back, meta);
    TMemoryStream second;
    back.Save(second, meta);
    if (!meta) Check(Bytes(second) == Bytes(first));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    TReadOnlyMemoryStream stream(data, static_cast<std::int64_t>(size));
    std::unique_ptr<TProject> project;
    Listener listener(Lines(data, size));
    try {
        project = std::make_unique<TProject>(stream, &listener);
    } catch (const Exception& e) {
        Check(e.Message() == u"No primary language could be found");
        return 0;
    }
    {
        TProject quiet(stream);
        CheckIdentical(*project, quiet);
    }
    Check(project->PrimaryLanguage() != nullptr);
    Check(project->Languages()->IndexOf(project->PrimaryLanguage()) >= 0);
    for (const TEntry* entry : *project->Entries()) {
        Check(entry->Translations()->Count() >= 1);
        Check(entry->Hash() == TextHash(entry->Name()));
    }
    RoundTrip(*project, false);
    RoundTrip(*project, true);
    return 0;
}
