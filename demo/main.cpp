// The demo's main block: the application, its title, the one dialog and the event loop. The
// library's start-up has already loaded the embedded project and chosen the language.
#include "DemoForm.h"
#include "parvox/qt/Forms.h"

int main(int argc, char** argv) {
    parvox::TApplication application(argc, argv);
    parvox::TfrmMain* frmMain = nullptr;
    application.Initialize();
    application.SetTitle(u"Parvox Demo");
    application.CreateForm(frmMain);
    application.Run();
    return 0;
}
