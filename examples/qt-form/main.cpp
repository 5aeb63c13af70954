// A small form of the application's own: a group box with a label, an edit, a combo box and
// a button that switches to the next language the embedded project provides. The form is
// written in English; LanguageManager->Translate() puts it into the current language, and
// again after every switch. The window icon is the current language's flag.
//
//   qt_form                      shows the form
//   qt_form --screenshot FILE    switches once, saves the form as PNG and exits
//                                (QT_QPA_PLATFORM=offscreen works without a display)
#include <QPixmap>
#include <QString>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "parvox/LanguageIcons.h"
#include "parvox/LanguageManager.h"
#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"

namespace {

using namespace parvox;

class TfrmGreeting : public TForm {
    PARVOX_DECLARE_CLASS()

    explicit TfrmGreeting(TComponent* owner) : TForm(owner) {
        SetName(u"frmGreeting");
        SetCaption(u"Parvox form");
        SetClientWidth(300);
        SetClientHeight(170);

        grpGreeting = new TGroupBox(this);
        grpGreeting->SetParent(this);
        grpGreeting->SetCaption(u" Greeting ");
        grpGreeting->SetBounds(8, 8, 284, 114);

        lblName = new TLabel(this);
        lblName->SetParent(grpGreeting);
        lblName->SetCaption(u"Your name:");
        lblName->SetBounds(12, 24, 120, 16);

        txtName = new TEdit(this);
        txtName->SetParent(grpGreeting);
        txtName->SetBounds(12, 44, 260, 22);
        // A hint is translated; what the user types (Text) is left alone.
        txtName->SetHint(u"Type your name here");

        lstTime = new TComboBox(this);
        lstTime->SetParent(grpGreeting);
        lstTime->SetStyle(csDropDownList);
        lstTime->SetBounds(12, 76, 260, 22);
        lstTime->Items()->Add(u"Morning");
        lstTime->Items()->Add(u"Evening");
        lstTime->SetItemIndex(0);

        btnSwitch = new TBitBtn(this);
        btnSwitch->SetParent(this);
        btnSwitch->SetCaption(u"Switch language");
        btnSwitch->SetBounds(152, 132, 140, 28);
        btnSwitch->OnClick = [this](TObject*) { SwitchLanguage(); };

        Translate();
    }

    // SwitchLanguage(): the next language the projects provide, in catalogue order, becomes
    // current, and the form follows.
    void SwitchLanguage() {
        TLanguage* current = LanguageManager->CurrentLanguage();
        TLanguage* first = nullptr;
        TLanguage* next = nullptr;
        bool passed = false;
        for (TLanguage* language : *LanguageList) {
            if (!language->Available()) continue;
            if (first == nullptr) first = language;
            if (passed && next == nullptr) next = language;
            if (language == current) passed = true;
        }
        LanguageManager->SetCurrentLanguage(next != nullptr ? next : first);
        Translate();
    }

    TGroupBox* grpGreeting;
    TLabel* lblName;
    TEdit* txtName;
    TComboBox* lstTime;
    TBitBtn* btnSwitch;

private:
    void Translate() {
        // Replacing the items' text clears the selection; the choice stays the same.
        const int choice = lstTime->ItemIndex();
        LanguageManager->Translate(this);
        lstTime->SetItemIndex(choice);
        const TLanguage* language = LanguageManager->CurrentLanguage();
        if (language == nullptr) return;
        std::unique_ptr<TIcon> flag(icons_.CreateIcon(language->ID()));
        if (flag) SetIcon(flag.get());
    }

    TLanguageIcons icons_;
};

PARVOX_CLASS_INFO(TfrmGreeting, TForm)

}  // namespace

int main(int argc, char** argv) {
    const char* screenshot = nullptr;
    if (argc == 3 && std::strcmp(argv[1], "--screenshot") == 0) {
        screenshot = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: qt_form [--screenshot FILE]\n");
        return 2;
    }
    // The embedded project was loaded before main(). Loading never throws: when a project
    // fails, the form stays in English and the manager keeps the reasons.
    for (const String& error : LanguageManager->StartupErrors()) {
        std::fprintf(stderr, "qt_form: %s\n", ToUtf8(error).c_str());
    }
    int qtArgc = 1;
    TApplication application(qtArgc, argv);
    application.SetTitle(u"Parvox form");
    TfrmGreeting* form = nullptr;
    application.CreateForm(form);
    if (screenshot != nullptr) {
        form->btnSwitch->Click();
        form->Show();
        if (!form->Widget()->grab().save(QString::fromLocal8Bit(screenshot), "PNG")) {
            std::fprintf(stderr, "qt_form: cannot write %s\n", screenshot);
            return 1;
        }
        return 0;
    }
    application.Run();
    return 0;
}
