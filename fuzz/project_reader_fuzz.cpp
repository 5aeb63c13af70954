// The reader on any bytes: it yields a project or fails with its one message. A project that
// Save() accepts reads back as itself, and saving that again gives the same bytes.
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

bool SameOccurence(const TOccurence& a, const TOccurence& b) {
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
                Check(SameOccurence(*reparsed, *(*b.Occurences())[k++]));
            }
        }
        Check(k == b.Occurences()->Count());
    }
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
    try {
        project = std::make_unique<TProject>(stream);
    } catch (const Exception& e) {
        Check(e.Message() == u"No primary language could be found");
        return 0;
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
