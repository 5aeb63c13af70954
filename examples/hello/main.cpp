// Prints a few texts in the user's interface language (LANGUAGE, LC_ALL, LC_MESSAGES or
// LANG), then switches to another language (French, or the one named on the command line)
// and prints them again.
#include <cstdio>
#include <string>

#include "parvox/LanguageManager.h"

namespace {

void PrintTexts() {
    using parvox::TranslateString;
    const parvox::TLanguage* language = parvox::LanguageManager->CurrentLanguage();
    std::printf("[%s]\n", language ? parvox::ToUtf8(language->ID()).c_str() : "none");
    // Each text is written where it is translated, so that 'parvox extract' finds it.
    for (const parvox::String& text :
         {TranslateString(u"Hello, world!"), TranslateString(u"Good morning"),
          TranslateString(u"The file could not be saved."),
          TranslateString(u"Not in the project")}) {
        std::printf("%s\n", parvox::ToUtf8(text).c_str());
    }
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
    const std::u16string next = parvox::FromUtf8(argc > 1 ? argv[1] : "fr");
    parvox::LanguageManager->SetLanguage(next);
    PrintTexts();
    return 0;
}
