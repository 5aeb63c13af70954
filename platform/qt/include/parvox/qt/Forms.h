// Forms and the application object.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "parvox/qt/Controls.h"

class QApplication;

namespace parvox {

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
// Title-bar buttons, a set of bits. The close button comes with the system menu.
enum TBorderIcon : int { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = int;
enum TPosition { poDesigned, poScreenCenter };

class TApplication;

// A top-level window. Its create event runs once the derived constructor has built the
// layout (TApplication::CreateForm, or DoCreate() for a form made by hand). Its destroy event
// must run while the derived form is still whole, which no destructor of ours can promise:
// the application runs it (DoDestroy) before it deletes a form it owns; whoever deletes a
// form by hand calls DoDestroy() first.
class TForm : public TWinControl {
    PARVOX_DECLARE_CLASS()

    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Caption: the window title.
    String Caption() const;
    void SetCaption(const String& caption);
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    void SetBounds(int left, int top, int width, int height) override;

    // BorderStyle: bsSingle and bsDialog fix the size; bsSizeable lets the user resize.
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons icons);
    // Position: poScreenCenter centres the window on its screen when it is first shown.
    TPosition Position() const { return position_; }
    void SetPosition(TPosition position) { position_ = position; }

    // Icon: the window icon; assigning copies the image.
    TIcon* Icon() const { return icon_.get(); }
    void SetIcon(TIcon* icon);

    // ActiveControl: the control that gets the focus when the form is shown; nullptr for
    // none. Cleared when that control is destroyed.
    TWinControl* ActiveControl() const { return activeControl_; }
    void SetActiveControl(TWinControl* control);

    bool Visible() const override;
    void SetVisible(bool visible) override;
    void Show();
    // Close(): hides the form; closing the main form ends the application's Run.
    void Close();
    // DoCreate(): runs OnCreate, reporting an exception through the application.
    void DoCreate();
    // DoDestroy(): runs OnDestroy once, reporting an exception; later calls do nothing.
    void DoDestroy();

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    void ApplyWindowFlags();
    void Closed();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    bool shownOnce_ = false;
    bool destroyed_ = false;
    std::unique_ptr<TIcon> icon_;
    TWinControl* activeControl_ = nullptr;
};

// The application object: owns the QApplication (unless one exists already, which it then
// uses) and the forms made with CreateForm.
class TApplication : public TComponent {
    PARVOX_DECLARE_CLASS()

    // `argc` and `argv` must outlive the object, as QApplication requires.
    TApplication(int& argc, char** argv);
    // Destroys the forms, last first, each after its destroy event, then the QApplication
    // it made.
    ~TApplication() override;

    // Initialize(): the platform's start-up hooks; nothing is left to do on Qt.
    void Initialize() {}
    String Title() const { return title_; }
    // SetTitle(): the application's name, as the desktop shows it.
    void SetTitle(const String& title);

    // CreateForm(): makes a form of class F owned by the application, stores it in `ref`,
    // makes it the main form if it is the first, and runs its create event.
    template <class F>
    void CreateForm(F*& ref) {
        F* form = new F(this);
        ref = form;
        if (mainForm_ == nullptr) mainForm_ = form;
        form->DoCreate();
    }
    TForm* MainForm() const { return mainForm_; }

    // Run(): shows the main form and processes events until it is closed. The forms live on
    // until the application object is destroyed.
    void Run();
    // Terminate(): ends Run.
    void Terminate();
    bool Terminated() const { return terminated_; }

    // HandleException(): reports the exception in flight: through OnException if it is set,
    // else in a message box (ShowException). Call only from inside a catch block.
    void HandleException(TObject* sender);
    void ShowException(const Exception& e);
    // OnException: replaces the message box (tests install one here).
    std::function<void(TObject* sender, const Exception& e)> OnException;

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::unique_ptr<QApplication> ownApp_;
    TApplication* previous_ = nullptr;
    String title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
};

// Application(): the application object alive now (the latest made); nullptr if none.
TApplication* Application();

}  // namespace parvox
