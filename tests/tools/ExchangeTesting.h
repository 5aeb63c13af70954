// What the PO and XLIFF tests share: projects built from a table of entries, the tool run as
// users run it, and files read whole.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "parvox/LanguageObjects.h"
#include "support/TempDir.h"

namespace parvox::testing {

struct Occurrence {
    String file;
    std::uint32_t line;
    String component;
};

// One entry of a project in English (primary, always empty), German and French.
struct EntryTexts {
    String source;
    String de;
    String fr;
    std::vector<Occurrence> occurrences = {};
};

inline TLanguage* Language(StringView id) {
    TLanguage* language = LanguageList->FindLanguage(id);
    if (language == nullptr) throw std::runtime_error("the host lacks a test language");
    return language;
}

inline std::unique_ptr<TProject> BuildProject(const String& name,
                                              const std::vector<EntryTexts>& entries) {
    TLanguageList languages(false);
    for (StringView id : {u"en", u"de", u"fr"}) languages.Add(Language(id));
    auto project = std::make_unique<TProject>(name, &languages);
    project->SetPrimaryLanguage(Language(u"en"));
    for (const EntryTexts& texts : entries) {
        auto entry = std::make_unique<TEntry>(texts.source, project.get());
        entry->Translations()->Add(std::make_unique<TTranslation>(Language(u"en"), String()));
        entry->Translations()->Add(std::make_unique<TTranslation>(Language(u"de"), texts.de));
        entry->Translations()->Add(std::make_unique<TTranslation>(Language(u"fr"), texts.fr));
        for (const Occurrence& o : texts.occurrences) {
            entry->Occurences()->Add(std::make_unique<TOccurence>(o.file, o.line, o.component));
        }
        project->Entries()->Add(std::move(entry));
    }
    return project;
}

// Saved(): the project's text with its options and occurrences, as files hold it.
inline std::string Saved(TProject& project) {
    TMemoryStream stream;
    project.Save(stream, true);
    return std::string(reinterpret_cast<const char*>(stream.Memory()),
                       static_cast<size_t>(stream.Size()));
}

inline std::unique_ptr<TProject> ReadProject(const std::string& bytes) {
    TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return std::make_unique<TProject>(stream);
}

// Translation(): the entry's first translation in `id`.
inline String Translation(const TEntry& entry, StringView id) {
    for (const TTranslation* t : *entry.Translations()) {
        if (t->Language()->ID() == id) return t->Translation();
    }
    throw std::runtime_error("the entry lacks a test language");
}

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// RunTool(): the parvox tool with `args` (already quoted for the shell) in `dir`.
inline ToolRun RunTool(const TempDir& dir, const std::string& args) {
    const auto out = dir / "tool.out";
    const auto err = dir / "tool.err";
    const std::string command = "cd '" + dir.Path().string() + "' && '" PARVOX_TOOL "' " + args +
                                " >'" + out.string() + "' 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
}

// Shell(): runs a command line in `dir`; its exit status.
inline int Shell(const TempDir& dir, const std::string& command) {
    const int status = std::system(("cd '" + dir.Path().string() + "' && " + command).c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace parvox::testing
