/*
 * Implements `parvox dump`. It reads the options and one file argument, loads the file into a
 * memory stream, builds a TProject from it, and writes the project's values as JSON through
 * JsonWriter into a string. That string is printed only when it is complete. If the project does
 * not read, the partial text is thrown away and replaced by an {"ok": false} object that carries
 * the nested error chain, with kExitFailure. A file that cannot be loaded gives kExitUsage before
 * any JSON is written.
 */
#include <ostream>

#include "Command.h"
#include "Errors.h"
#include "Json.h"
#include "Printable.h"
#include "ProjectFiles.h"
#include "parvox/LanguageObjects.h"

namespace parvox::tool {

namespace {

// Keys come out in a fixed order, with "ok" first, as the failure object in RunDump also has it.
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
        // The entry's hash is written as a JSON number.
        json.Number(entry->Hash());
        // Only an entry that has them: a project without them dumps as it always did.
        if (!entry->Context().empty()) {
            json.Key("context");
            json.String(entry->Context());
        }
        if (entry->IsPlural()) {
            json.Key("plural");
            json.String(entry->PluralSource());
        }
        json.Key("occurrences");
        json.BeginArray();
        // Each occurrence is a three-element array: file name, line number, component.
        for (const TOccurence* occurrence : *entry->Occurences()) {
            json.BeginArray();
            json.String(occurrence->Filename());
            json.Number(occurrence->Line());
            json.String(occurrence->Component());
            json.EndArray();
        }
        json.EndArray();
        json.Key("translations");
        json.BeginArray();
        for (const TTranslation* translation : *entry->Translations()) {
            json.BeginArray();
            json.String(translation->Language()->ID());
            json.String(translation->Translation());
            // A third element for a translation with plural forms: its forms but "other" (the
            // second element), by CLDR's keyword.
            if (translation->HasPluralForms()) {
                json.BeginObject();
                // Stopping one short of kPluralCategoryCount leaves out the last category. Empty
                // forms are skipped, so the object may be {}. For example, with six categories c
                // runs from 0 to 4.
                for (int c = 0; c + 1 < kPluralCategoryCount; ++c) {
                    const auto category = static_cast<TPluralCategory>(c);
                    if (translation->PluralForm(category).empty()) continue;
                    json.Key(ToUtf8(PluralCategoryName(category)));
                    json.String(translation->PluralForm(category));
                }
                json.EndObject();
            }
            json.EndArray();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    json.EndObject();
}

// What `parvox dump --help` prints, beside the options it describes.
constexpr std::string_view kHelp =
    "usage: parvox dump [--pretty] FILE\n"
    "\n"
    "Reads the project text in FILE (\"-\": standard input) and prints it as one\n"
    "JSON object (ASCII only).\n"
    "On success the object has \"ok\": true and the project's values; when the file\n"
    "does not read as a project, {\"ok\": false, \"error\": MESSAGE} and exit status 1.\n"
    "\n"
    "options:\n"
    "  --pretty   indent the JSON by two spaces per level\n"
    "  -h, --help show this help\n";

int RunDump(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool pretty = false;
    std::vector<std::string> files;
    // FileArguments hands this the arguments it does not know. Returning true claims the argument.
    // The second parameter is not used here.
    auto option = [&](const std::string& arg, std::string&) {
        if (arg != "--pretty") return false;
        pretty = true;
        return true;
    };
    if (int status = FileArguments("dump", args, files, err, option); status != kExitOk) {
        return status;
    }
    // Only the second file is named in the message, so `dump a b c` complains about 'b'.
    if (files.size() > 1)
        return UsageError("dump", "only one FILE, got '" + PrintableUtf8(files[1]) + "' too", err);

    TMemoryStream stream;
    // A file that cannot be loaded is a usage failure (kExitUsage), unlike a file that loads but
    // does not parse (kExitFailure).
    if (!LoadProjectFile("dump", files[0], stream, err)) return kExitUsage;

    std::string text;
    // Writing into `text` rather than `out` means a parse failure part-way through WriteProject
    // leaves nothing half-printed.
    JsonWriter json(text, pretty);
    int status = kExitOk;
    try {
        TProject project(stream);
        WriteProject(project, json);
    } catch (const std::exception& e) {
        // The encoding hint goes only to `err`. The JSON error object is still printed on `out`.
        if (std::string_view encoding = ForeignEncoding(stream); !encoding.empty()) {
            err << "parvox dump: " << DisplayName(files[0]) << ": not UTF-16LE text: it looks like "
                << encoding << "\n";
        }
        // Whatever WriteProject had written is dropped, and a fresh writer starts the error object
        // from the beginning.
        text.clear();
        JsonWriter error(text, pretty);
        error.BeginObject();
        error.Key("ok");
        error.Bool(false);
        error.Key("error");
        // ErrorChain gives UTF-8, and FromUtf8 turns it into the String that JsonWriter takes.
        error.String(FromUtf8(ErrorChain(e)));
        error.EndObject();
        status = kExitFailure;
    }
    // Both outcomes end with a single newline after the JSON.
    out << text << "\n";
    return status;
}

}  // namespace

extern const Command kDumpCommand{"dump", "print a project file as JSON", kHelp, RunDump};

}  // namespace parvox::tool
