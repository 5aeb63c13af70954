// The demo's main block: the application, its title, the one dialog and the event loop. The
// library's start-up has already loaded the embedded project and chosen the language.
//
//   parvox_demo --collect OUT.lng   writes the dialog's texts as a translation project instead
//                                   of showing it (no display needed)
//
// Without a display (and no platform chosen) it says so and exits with kNoDisplayExitCode.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "DemoForm.h"
#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/qt/Display.h"
#include "parvox/qt/Forms.h"

namespace {

// Every text the translation walk looks up in `form`, as a project in English (the dialog's
// source language) and the languages the embedded projects provide, each text with the
// controls that show it.
int WriteTexts(parvox::TComponent* form, const char* path) {
    using namespace parvox;
    try {
        TLanguage* english = LanguageList->FindLanguage(u"en");
        TLanguageList languages(false);
        languages.Add(english);
        for (TLanguage* language : *LanguageList) {
            if (language->Available() && language != english) languages.Add(language);
        }
        TProject project(u"ParvoxDemo", &languages);
        project.SetPrimaryLanguage(english);
        LanguageManager->CollectTexts(form, project);
        TMemoryStream text;
        project.Save(text, true);
        text.SaveToFile(path);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "parvox_demo: %s\n", e.what());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const char* collect = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--collect") == 0) {
        collect = argv[2];
        // The dialog is built but never shown.
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    } else if (const std::string reason = parvox::NoDisplayReason(argc, argv); !reason.empty()) {
        std::fprintf(stderr, "parvox_demo: %s\n", reason.c_str());
        return parvox::kNoDisplayExitCode;
    }
    parvox::TApplication application(argc, argv);
    parvox::TfrmMain* frmMain = nullptr;
    application.Initialize();
    application.SetTitle(u"Parvox Demo");
    application.CreateForm(frmMain);
    if (collect != nullptr) return WriteTexts(frmMain, collect);
    application.Run();
    return 0;
}
