#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Json.h"
#include "ProjectFiles.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

void WriteProject(const TProject& project, JsonWriter& json) {
    json.BeginObject();
    json.Key("ok");
    json.Bool(true);
    json.Key("name");
    json.String(project.Name());
    json.Key("primary");
    json.String(project.PrimaryLanguage()->ID());
    json.Key("languages");
    json.BeginArray();
    for (const TLanguage* language : *project.Languages()) json.String(language->ID());
    json.EndArray();
    json.Key("importdir");
    json.String(project.ImportDir());
    json.Key("importopts");
    json.Number(project.ImportOpts());
    json.Key("ignorestrings");
    json.BeginArray();
    for (int i = 0; i < project.IgnoreStrings()->Count(); ++i) {
        json.String(project.IgnoreStrings()->Strings(i));
    }
    json.EndArray();
    json.Key("ignorefiles");
    json.BeginArray();
    for (int i = 0; i < project.IgnoreFiles()->Count(); ++i) {
        json.String(project.IgnoreFiles()->Strings(i));
    }
    json.EndArray();
    json.Key("entries");
    json.BeginArray();
    for (const TEntry* entry : *project.Entries()) {
        json.BeginObject();
        json.Key("name");
        json.String(entry->Name());
        json.Key("hash");
        json.Number(entry->Hash());
        json.Key("occurrences");
        json.BeginArray();
        for (const TOccurence* occurence : *entry->Occurences()) {
            json.BeginArray();
            json.String(occurence->Filename());
            json.Number(occurence->Line());
            json.String(occurence->Component());
            json.EndArray();
        }
        json.EndArray();
        json.Key("translations");
        json.BeginArray();
        for (const TTranslation* translation : *entry->Translations()) {
            json.BeginArray();
            json.String(translation->Language()->ID());
            json.String(translation->Translation());
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool pretty = false;
    bool options = true;
    std::vector<std::string> files;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && arg == "--pretty") {
            pretty = true;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            return UsageError("dump", "unknown option '" + arg + "'", err);
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return UsageError("dump", "missing FILE", err);
    if (files.size() > 1)
        return UsageError("dump", "only one FILE, got '" + files[1] + "' too", err);

    TMemoryStream stream;
    try {
        stream.LoadFromFile(files[0]);
    } catch (const Exception& e) {
        err << "parvox dump: " << PrintableError(e) << "\n";
        return kExitUsage;
    }

    std::string text;
    JsonWriter json(text, pretty);
    int status = kExitOk;
    try {
        TProject project(stream);
        WriteProject(project, json);
    } catch (const std::exception& e) {
        if (std::string_view encoding = ForeignEncoding(stream); !encoding.empty()) {
            err << "parvox dump: " << files[0] << ": not UTF-16LE text: it looks like " << encoding
                << "\n";
        }
        text.clear();
        JsonWriter error(text, pretty);
        error.BeginObject();
        error.Key("ok");
        error.Bool(false);
        error.Key("error");
        error.String(FromUtf8(ErrorChain(e)));
        error.EndObject();
        status = kExitFailure;
    }
    out << text << "\n";
    return status;
}

}  // namespace parvox::tool
