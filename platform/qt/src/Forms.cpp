/*
 * Implements forms, the top-level windows, and the application object that owns them and runs the
 * Qt event loop. Each form's window is a FormWidget that reports an accepted close back to the
 * form, and closing the main form ends the loop through Terminate. Border style and border icons
 * become Qt window flags, and any border except sizeable pins the window to its bounds. The
 * application registers itself in a global read by Application(), creates a QApplication only if
 * none exists, and deletes its forms before that QApplication.
 */
#include "parvox/qt/Forms.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScreen>

#include "QtText.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

namespace {

// The innermost live TApplication; each constructor saves the previous one so that destruction can
// restore it.
TApplication* gApplication = nullptr;

// The form's top-level widget; tells the form when the window closes.
class FormWidget final : public QWidget {
public:
    std::function<void()> onClose;

protected:
    // onClose runs after Qt's default handling, and only if the event is still accepted.
    void closeEvent(QCloseEvent* event) override {
        QWidget::closeEvent(event);
        if (event->isAccepted() && onClose) onClose();
    }
};

}  // namespace

// ---- TForm ------------------------------------------------------------------------------

PARVOX_CLASS_INFO(TForm, TWinControl,
                  .Object("ActiveControl", &TForm::ActiveControl, &TForm::SetActiveControl)
                      .Integer("BorderIcons", &TForm::BorderIcons, &TForm::SetBorderIcons)
                      .Integer("BorderStyle", &TForm::BorderStyle, &TForm::SetBorderStyle,
                               tkEnumeration)
                      .String("Caption", &TForm::Caption, &TForm::SetCaption)
                      .Integer("ClientHeight", &TForm::ClientHeight, &TForm::SetClientHeight)
                      .Integer("ClientWidth", &TForm::ClientWidth, &TForm::SetClientWidth)
                      .Object("Icon", &TForm::Icon, &TForm::SetIcon)
                      .Integer("Position", &TForm::Position, &TForm::SetPosition, tkEnumeration))

TForm::TForm(TComponent* owner)
    : TWinControl(owner, new FormWidget), icon_(std::make_unique<TIcon>()) {
    // A close of the window reaches Closed(), which ends the application when this is the main
    // form.
    WidgetAs<FormWidget>()->onClose = [this] { Closed(); };
    icon_->OnChange = [this] {
        if (QWidget* w = Widget()) w->setWindowIcon(icon_->ToQIcon());
    };
    // Forms start with the button-face colour, and ApplyWindowFlags sets the first frame from
    // borderStyle_ and borderIcons_.
    SetColor(clBtnFace);
    ApplyWindowFlags();
}

TForm::~TForm() {
    // The controls go while the window still stands, so none of them finds its widget
    // deleted under it; then ~TControl deletes the window.
    DestroyComponents();
    // Disconnects the close callback, so a window closed during deletion no longer calls back into
    // this form.
    if (auto* w = WidgetAs<FormWidget>()) w->onClose = nullptr;
    icon_->OnChange = nullptr;
}

String TForm::Caption() const {
    const QWidget* w = Widget();
    return w != nullptr ? FromQ(w->windowTitle()) : String();
}

void TForm::SetCaption(const String& caption) {
    if (QWidget* w = Widget()) w->setWindowTitle(ToQ(caption));
}

void TForm::SetBounds(int left, int top, int width, int height) {
    QWidget* w = Widget();
    if (w != nullptr) {
        // Limits left by an earlier fixed size are lifted first; otherwise a fixed-size form could
        // not take the new bounds.
        w->setMinimumSize(0, 0);
        w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    TWinControl::SetBounds(left, top, width, height);
    // Any border but bsSizeable pins the minimum and maximum size to the new bounds, so the user
    // cannot resize the form.
    if (w != nullptr && borderStyle_ != bsSizeable) w->setFixedSize(width, height);
}

void TForm::SetBorderStyle(TFormBorderStyle style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    ApplyWindowFlags();
}

void TForm::ApplyWindowFlags() {
    QWidget* w = Widget();
    if (w == nullptr) return;
    // Example: a bsDialog frame with biSystemMenu and biMinimize gets a title, system menu and
    // close button, no minimise button, and the fixed-size hint.
    Qt::WindowFlags flags = Qt::Window;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        // Without biSystemMenu no buttons are added at all, whatever biMinimize or biMaximize say.
        if ((borderIcons_ & biSystemMenu) != 0) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            // A dialog frame never has minimise or maximise buttons.
            if (borderStyle_ != bsDialog && (borderIcons_ & biMinimize) != 0) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (borderStyle_ != bsDialog && (borderIcons_ & biMaximize) != 0) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
        if (borderStyle_ != bsSizeable) flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    const bool shown = w->isVisible();
    w->setWindowFlags(flags);  // hides the window
    // Applies the bounds, and any fixed size, again after the flag change.
    SetBounds(Left(), Top(), Width(), Height());
    // A window that was visible is shown again; a hidden one stays hidden.
    if (shown) w->show();
}

void TForm::SetIcon(TIcon* icon) {
    if (icon != nullptr && icon != icon_.get()) icon_->Assign(*icon);
}

void TForm::SetActiveControl(TWinControl* control) {
    if (control == activeControl_) return;
    // The free notification makes Notification clear activeControl_ when the control is destroyed,
    // so a destroyed control is never focused.
    if (activeControl_ != nullptr) RemoveFreeNotification(activeControl_);
    activeControl_ = control;
    if (control == nullptr) return;
    FreeNotification(control);
    // Focus moves now only if the form is showing; otherwise Show() sets it.
    if (Visible()) control->SetFocus();
}

void TForm::Notification(TComponent* component, TOperation operation) {
    TWinControl::Notification(component, operation);
    if (operation == TOperation::opRemove && component == activeControl_) {
        activeControl_ = nullptr;
    }
}

bool TForm::Visible() const {
    const QWidget* w = Widget();
    return w != nullptr && w->isVisible();
}

void TForm::SetVisible(bool visible) {
    if (visible) {
        Show();
    } else if (QWidget* w = Widget()) {
        w->hide();
    }
}

void TForm::Show() {
    QWidget* w = Widget();
    if (w == nullptr) return;
    // Positioning happens on the first show only, so a window the user has moved stays where it is
    // when shown again.
    if (!shownOnce_) {
        shownOnce_ = true;
        if (position_ == poScreenCenter) {
            QScreen* screen =
                w->screen() != nullptr ? w->screen() : QGuiApplication::primaryScreen();
            if (screen != nullptr) {
                // The frame is known once the platform window exists; centre the frame,
                // which is what the user sees (move() places the frame, too).
                w->winId();
                const QRect area = screen->availableGeometry();
                const QSize frame = w->frameGeometry().size();
                // Example: an available area of 1920x1040 at the origin has centre (959, 519), and
                // a 400x300 frame then lands at (759, 369).
                w->move(area.center() - QPoint(frame.width() / 2, frame.height() / 2));
            }
        }
    }
    w->show();
    // Focus goes to the active control each time the form is shown.
    if (activeControl_ != nullptr) activeControl_->SetFocus();
}

void TForm::Close() {
    if (QWidget* w = Widget()) w->close();
}

void TForm::Closed() {
    // Closing any other form only hides it, and the loop keeps running.
    if (TApplication* app = Application(); app != nullptr && app->MainForm() == this) {
        app->Terminate();
    }
}

void TForm::DoCreate() {
    CallHandler(OnCreate, this);
}

void TForm::DoDestroy() {
    // destroyed_ makes OnDestroy run at most once, however often DoDestroy is called.
    if (destroyed_) return;
    destroyed_ = true;
    CallHandler(OnDestroy, this);
}

// ---- TApplication -----------------------------------------------------------------------

PARVOX_CLASS_INFO(TApplication, TComponent,
                  .String("Title", &TApplication::Title, &TApplication::SetTitle))

TApplication::TApplication(int& argc, char** argv) : TComponent(nullptr) {
    // An existing QCoreApplication is reused and not owned; only one created here is deleted at
    // the end.
    if (QCoreApplication::instance() == nullptr) {
        ownApp_ = std::make_unique<QApplication>(argc, argv);
    }
    // The main form decides when the loop ends, not the last window.
    QApplication::setQuitOnLastWindowClosed(false);
    previous_ = gApplication;
    gApplication = this;
}

TApplication::~TApplication() {
    // The forms need the QApplication; they go first, one at a time and out of the list
    // before they are deleted, each told while it is still whole.
    while (ComponentCount() > 0) {
        // Example: with forms A and B added in that order, B is removed and deleted first, then A.
        TComponent* last = Components(ComponentCount() - 1);
        if (auto* form = dynamic_cast<TForm*>(last)) form->DoDestroy();
        RemoveComponent(last);
        delete last;
    }
    // Restores the global only if no later application has replaced it.
    if (gApplication == this) gApplication = previous_;
    // The QApplication goes last, after every form.
    ownApp_.reset();
}

void TApplication::SetTitle(const String& title) {
    title_ = title;
    QCoreApplication::setApplicationName(ToQ(title));
}

void TApplication::Run() {
    if (mainForm_ == nullptr || terminated_) return;
    mainForm_->Show();
    // exec() is entered only if showing did not already terminate or hide the main form, since
    // closing the main form is what ends the loop.
    if (!terminated_ && mainForm_ != nullptr && mainForm_->Visible()) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    // terminated_ also stops a later Run() from starting the loop again.
    QCoreApplication::quit();
}

void TApplication::HandleException(TObject* sender) {
    Exception e = detail::CurrentException();
    if (OnException) {
        try {
            OnException(sender, e);
        } catch (...) {
            // A failing report must not throw into Qt's event loop; fall back to the box.
            ShowException(detail::CurrentException());
        }
        return;
    }
    ShowException(e);
}

void TApplication::ShowException(const Exception& e) {
    // An empty Title falls back to Qt's application name for the box title.
    detail::ShowErrorBox(title_.empty() ? FromQ(QCoreApplication::applicationName()) : title_, e);
}

void TApplication::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    // Clearing mainForm_ keeps Run from showing a deleted form.
    if (operation == TOperation::opRemove && component == mainForm_) mainForm_ = nullptr;
}

TApplication* Application() {
    return gApplication;
}

}  // namespace parvox
