// The base classes of the Qt controls: a control owns one Qt widget and publishes its
// properties through the component model.
//
// Two trees meet here and stay independent. Ownership (TComponent::Owner) decides who
// destroys the control; placement (Parent) decides which widget the control's widget sits in.
// A form may own a label that sits inside a group box. Destroying either tree in any order is
// safe: a control watches its widget with a QPointer and, once Qt has deleted it (because the
// parent widget went first), reads back defaults and ignores writes.
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/qt/Events.h"
#include "parvox/qt/Graphics.h"

namespace parvox {

class TWinControl;

// A control: a component with a widget, bounds, a hint, a font and a colour.
class TControl : public TComponent {
    PARVOX_DECLARE_CLASS()

    ~TControl() override;

    // Widget(): the Qt widget, or nullptr once Qt has deleted it.
    QWidget* Widget() const { return widget_.data(); }
    // WidgetAs(): the widget as the class the control made it (QLabel for a TLabel), or
    // nullptr once Qt has deleted it. W is that class or one of its bases; every control
    // reaches its own widget this way, and nothing else casts it.
    template <class W>
    W* WidgetAs() const {
        return static_cast<W*>(widget_.data());
    }

    // Parent(): the control whose widget holds this one's widget; nullptr if none. Not
    // published: the walk reaches controls through their owners, not their parents.
    TWinControl* Parent() const { return parent_; }
    // SetParent(): moves the widget into the parent's widget (or out, for nullptr).
    void SetParent(TWinControl* parent);

    int Left() const { return Bounds().x(); }
    int Top() const { return Bounds().y(); }
    int Width() const { return Bounds().width(); }
    int Height() const { return Bounds().height(); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);

    // Hint: the widget's tool tip.
    String Hint() const;
    void SetHint(const String& hint);
    virtual bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    // Font(): the font object, read back from the widget; changes apply to the widget.
    TFont* Font() const;
    // SetFont(): copies `font` into the control's font.
    void SetFont(TFont* font);

protected:
    // Takes over `widget`, which has no parent yet.
    TControl(TComponent* owner, QWidget* widget);

    // Receiver(): the context object of every signal connection this control makes; the
    // connections die with it (ReleaseSignals), before the derived parts they call go.
    QObject* Receiver() const { return receiver_.get(); }
    void ReleaseSignals() { receiver_.reset(); }
    // Called after the font changed through Font().
    virtual void FontChanged() {}
    QRect Bounds() const;

private:
    friend class TWinControl;
    void ApplyFont();
    // Unplace(): leaves the parent's lists; the widget stays where it is.
    void Unplace();

    QPointer<QWidget> widget_;
    std::unique_ptr<QObject> receiver_;
    TWinControl* parent_ = nullptr;
    QRect bounds_;  // last bounds set; read while the widget is gone
    bool visible_ = true;
    bool enabled_ = true;
    TColor color_ = clDefault;
    std::unique_ptr<TFont> font_;
};

// A control that can hold other controls and take the keyboard focus.
class TWinControl : public TControl {
    PARVOX_DECLARE_CLASS()

    ~TWinControl() override;

    // The controls placed in this one, in the order they were placed.
    int ControlCount() const { return static_cast<int>(controls_.size()); }
    // Controls(): the control at `index`; EListError outside 0..ControlCount-1.
    TControl* Controls(int index) const;

    // TabOrder(): the position among the parent's focusable controls; -1 without a parent.
    int TabOrder() const;
    // SetTabOrder(): moves the control to that position (clamped); the others shift.
    void SetTabOrder(int order);
    // SetFocus(): gives the widget the keyboard focus.
    void SetFocus();
    bool Focused() const;

protected:
    TWinControl(TComponent* owner, QWidget* widget);

private:
    friend class TControl;
    void UpdateTabChain();

    std::vector<TControl*> controls_;    // placed here; not owned
    std::vector<TWinControl*> tabList_;  // the focusable ones, in tab order
};

}  // namespace parvox
