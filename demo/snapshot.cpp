// Renders the demo's dialog without a display, once in English and once in German, to
// DIR/parvox-demo-en.png and DIR/parvox-demo-de.png. Run it on the offscreen platform
// (QT_QPA_PLATFORM=offscreen); it carries the same resources as the demo.
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>

#include "DemoForm.h"
#include "parvox/LanguageManager.h"
#include "parvox/qt/Forms.h"

namespace {

// Picks `id` in the language picker as the user would, which sets it as the current language
// and translates the dialog, then saves what the window shows.
bool Render(parvox::TfrmMain& form, const char16_t* id, const QString& path) {
    parvox::TComboExItems& items = *form.lstLanguages->ItemsEx();
    int index = -1;
    for (int i = 0; i < items.Count() && index < 0; ++i) {
        const auto* language = static_cast<const parvox::TLanguage*>(items.Items(i)->Data());
        if (language->ID() == id) index = i;
    }
    if (index < 0) {
        std::fprintf(stderr, "parvox_demo_snapshot: the picker offers no '%s'\n",
                     qPrintable(QString::fromUtf16(id)));
        return false;
    }
    form.lstLanguages->SetItemIndex(index);
    // Through the picker's change event, as a user's pick runs it.
    parvox::CallHandler(form.lstLanguages->OnChange, form.lstLanguages);
    QWidget* window = form.Widget();
    if (!window->grab().save(path, "PNG")) {
        std::fprintf(stderr, "parvox_demo_snapshot: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: parvox_demo_snapshot DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    int qtArgc = 1;
    parvox::TApplication application(qtArgc, argv);
    application.SetTitle(u"Parvox Demo");
    // A failing handler must fail the run, not wait for a click on a message box.
    bool failed = false;
    application.OnException = [&failed](parvox::TObject*, const parvox::Exception& e) {
        std::fprintf(stderr, "parvox_demo_snapshot: %s\n", e.what());
        failed = true;
    };
    if (!QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "parvox_demo_snapshot: cannot create %s\n", argv[1]);
        return 1;
    }
    parvox::TfrmMain* form = nullptr;
    application.CreateForm(form);
    form->Show();
    const bool ok = Render(*form, u"en", dir.filePath(QStringLiteral("parvox-demo-en.png"))) &&
                    Render(*form, u"de", dir.filePath(QStringLiteral("parvox-demo-de.png")));
    return ok && !failed ? 0 : 1;
}
