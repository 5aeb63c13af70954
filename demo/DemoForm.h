// The demo's one dialog: a language picker with flags, a few controls to translate, and an
// Exit button. Picking a language makes it current and translates the dialog again.
#pragma once

#include <memory>

#include "parvox/LanguageIcons.h"
#include "parvox/qt/ComboEx.h"
#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"

namespace parvox {

class TfrmMain : public TForm {
    PARVOX_DECLARE_CLASS()

    // Builds the layout; the create event (FormCreate) runs afterwards, from
    // TApplication::CreateForm or DoCreate().
    explicit TfrmMain(TComponent* owner);
    ~TfrmMain() override;

    // The layout's controls, owned by the form.
    TGroupBox* grpMain = nullptr;
    TLabel* lblEdit = nullptr;
    TEdit* txtEdit = nullptr;
    TComboBox* lstZaveriza = nullptr;
    TBitBtn* btnExit = nullptr;
    TComboBoxEx* lstLanguages = nullptr;
    TLabel* lblZaveriza = nullptr;
    TLabel* lblLanguages = nullptr;
    TLabel* lblMemo = nullptr;
    TMemo* txtMemo = nullptr;

    // FormCreate(): makes the flag list and translates the dialog into the current language.
    void FormCreate(TObject* sender);
    // FormDestroy(): frees the flag list; the picker stops drawing from it.
    void FormDestroy(TObject* sender);
    // lstLanguagesChange(): makes the picked language current and translates the dialog again;
    // nothing when no item is selected.
    void lstLanguagesChange(TObject* sender);
    // btnExitClick(): closes the dialog, which ends the application.
    void btnExitClick(TObject* sender);

private:
    void BeforeTranslate();
    // AfterTranslate(): refills the picker with the available languages, selects the current
    // one, and puts the translated "Include Test" into the memo.
    void AfterTranslate();
    void TranslateForm();

    std::unique_ptr<TLanguageIcons> LanguageIcons;
};

}  // namespace parvox
