// Prints a few texts in the user's interface language (LANGUAGE, LC_ALL, LC_MESSAGES or
// LANG), then switches to each language named on the command line (French, then Polish,
// when none is) and prints them again.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"

namespace {

// WithCount(): `text` with each "%n" replaced by `n`, as Qt's tr() fills in its count.
std::string WithCount(const parvox::String& text, std::int64_t n) {
    std::string result = parvox::ToUtf8(text);
    const std::string count = std::to_string(n);
    for (size_t at = result.find("%n"); at != std::string::npos;
         at = result.find("%n", at + count.size())) {
        result.replace(at, 2, count);
    }
    return result;
}

void PrintTexts() {
    using parvox::LanguageManager;
    using parvox::TranslateString;
    const parvox::TLanguage* language = LanguageManager->CurrentLanguage();
    std::printf("[%s]\n", language ? parvox::ToUtf8(language->ID()).c_str() : "none");
    // Each text is written where it is translated, so that 'parvox extract' finds it.
    for (const parvox::String& text :
         {TranslateString(u"Hello, world!"), TranslateString(u"Good morning"),
          TranslateString(u"The file could not be saved."), TranslateString(u"Not in the project"),
          // One source text, two meanings: a context tells them apart.
          LanguageManager->Get(u"verb", u"Open"),
          LanguageManager->Get(u"state of a door", u"Open")}) {
        std::printf("%s\n", parvox::ToUtf8(text).c_str());
    }
    // A count takes the form that the language's plural rules give it: English and German
    // have two, Polish four ("1 plik", "2 pliki", "5 plików", "22 pliki").
    const char* separator = "";
    for (std::int64_t n : {0, 1, 2, 5, 22, 101}) {
        const parvox::String form = LanguageManager->GetPlural(u"", u"%n file", u"%n files", n);
        std::printf("%s%s", separator, WithCount(form, n).c_str());
        separator = ", ";
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    // The library has loaded the embedded project and chosen the language before main().
    // Loading never throws: when a project fails, the texts stay untranslated and the manager
    // keeps the reasons.
    for (const parvox::String& error : parvox::LanguageManager->StartupErrors()) {
        std::fprintf(stderr, "hello: %s\n", parvox::ToUtf8(error).c_str());
    }
    PrintTexts();
    std::vector<std::string> next(argv + 1, argv + argc);
    if (next.empty()) next = {"fr", "pl"};
    for (const std::string& id : next) {
        parvox::LanguageManager->SetLanguage(parvox::FromUtf8(id));
        PrintTexts();
    }
    return 0;
}
