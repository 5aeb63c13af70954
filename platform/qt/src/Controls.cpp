/*
 * Implements two kinds of control. The base control owns one QWidget and mirrors its bounds,
 * visibility, enabled state, colour, hint and font onto it. The windowed control can hold child
 * controls and orders their keyboard focus. SetParent places a control: it updates the parent's
 * controls_ list, adds a windowed control to tabList_, and reparents the widget. Unplace undoes
 * both lists, and UpdateTabChain turns tabList_ into Qt's focus order. The fields visible_,
 * enabled_, color_ and bounds_ keep the requested state on the control itself.
 */
#include "parvox/qt/Controls.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>

#include "QtText.h"
#include "parvox/Lists.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

PARVOX_CLASS_INFO(TControl, TComponent,
                  .Integer("Color", &TControl::Color, &TControl::SetColor)
                      .Integer("Enabled", &TControl::Enabled, &TControl::SetEnabled, tkEnumeration)
                      .Object("Font", &TControl::Font, &TControl::SetFont)
                      .Integer("Height", &TControl::Height, &TControl::SetHeight)
                      .String("Hint", &TControl::Hint, &TControl::SetHint)
                      .Integer("Left", &TControl::Left, &TControl::SetLeft)
                      .Integer("Top", &TControl::Top, &TControl::SetTop)
                      .Integer("Visible", &TControl::Visible, &TControl::SetVisible, tkEnumeration)
                      .Integer("Width", &TControl::Width, &TControl::SetWidth))

TControl::TControl(TComponent* owner, QWidget* widget)
    : TComponent(owner),
      widget_(widget),
      receiver_(std::make_unique<QObject>()),
      bounds_(widget->geometry()),
      font_(std::make_unique<TFont>()) {
    // Starts from the widget's own font; from then on, a change to font_ is pushed to the widget
    // by ApplyFont and then announced through FontChanged.
    font_->Load(widget->font());
    font_->OnChange = [this] {
        ApplyFont();
        FontChanged();
    };
}

TControl::~TControl() {
    ReleaseSignals();
    // Detached first, so teardown cannot call ApplyFont on this half-destroyed control.
    font_->OnChange = nullptr;
    // Leaves the parent's lists before the widget is deleted, so the parent keeps no pointer to
    // this control.
    Unplace();
    // The widget goes with the control, wherever it sits: deleting a child widget takes it
    // out of its parent. A widget that Qt already deleted (its parent went first) has
    // cleared the QPointer, so nothing is deleted twice.
    delete widget_.data();
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    // Walks up from the new parent; meeting this control there means it would become its own
    // ancestor, as when a panel is placed into a panel it holds.
    for (TControl* p = parent; p != nullptr; p = p->parent_) {
        if (p == this) throw Exception(u"A control cannot be placed inside itself");
    }
    Unplace();
    parent_ = parent;
    if (parent != nullptr) {
        parent->controls_.push_back(this);
        // Only windowed controls take part in tab order; a plain TControl joins controls_ alone.
        if (auto* self = dynamic_cast<TWinControl*>(this)) {
            parent->tabList_.push_back(self);
            parent->UpdateTabChain();
        }
    }
    if (QWidget* w = Widget()) {
        // The geometry is saved and set again, so the control keeps the same coordinates under its
        // new parent.
        const QRect geometry = w->geometry();
        w->setParent(parent != nullptr ? parent->Widget() : nullptr);
        w->setGeometry(geometry);
        // A widget that changes parent is hidden; a placed control shows with its parent.
        if (w->parentWidget() != nullptr) w->setVisible(visible_);
    }
}

void TControl::Unplace() {
    if (parent_ == nullptr) return;
    auto& controls = parent_->controls_;
    controls.erase(std::remove(controls.begin(), controls.end(), this), controls.end());
    auto& tabs = parent_->tabList_;
    auto tab = std::find(tabs.begin(), tabs.end(), this);
    if (tab != tabs.end()) {
        tabs.erase(tab);
        parent_->UpdateTabChain();
    }
    parent_ = nullptr;
}

QRect TControl::Bounds() const {
    // A live widget gives the bounds; bounds_ answers only once the widget is gone.
    if (const QWidget* w = Widget()) return w->geometry();
    return bounds_;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    bounds_ = QRect(left, top, width, height);
    if (QWidget* w = Widget()) w->setGeometry(bounds_);
}

String TControl::Hint() const {
    const QWidget* w = Widget();
    return w != nullptr ? FromQ(w->toolTip()) : String();
}

void TControl::SetHint(const String& hint) {
    if (QWidget* w = Widget()) w->setToolTip(ToQ(hint));
}

// visible_ is kept so that a control hidden before it is placed stays hidden when SetParent shows
// it. An unparented widget is not shown, since it would open as a window of its own.
void TControl::SetVisible(bool visible) {
    visible_ = visible;
    QWidget* w = Widget();
    if (w != nullptr && w->parentWidget() != nullptr) w->setVisible(visible);
}

bool TControl::Enabled() const {
    return enabled_;
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (QWidget* w = Widget()) w->setEnabled(enabled);
}

void TControl::SetColor(TColor color) {
    color_ = color;
    QWidget* w = Widget();
    if (w == nullptr) return;
    QPalette palette = w->palette();
    const QPalette::ColorRole role = w->backgroundRole();
    // clDefault puts back the application palette's colour for the background role and turns
    // filling off, so the style's own background shows. Any other colour fills with that colour.
    if (color == clDefault) {
        palette.setColor(role, QGuiApplication::palette().color(role));
        w->setAutoFillBackground(false);
    } else {
        palette.setColor(role, ColorToQColor(color));
        w->setAutoFillBackground(true);
    }
    w->setPalette(palette);
}

TFont* TControl::Font() const {
    // Qt hands fonts down the widget tree; read back what the widget really uses.
    if (const QWidget* w = Widget()) font_->Load(w->font());
    return font_.get();
}

void TControl::SetFont(TFont* font) {
    // The given font's values are copied into font_, never adopted; a null font, or the control's
    // own font, is ignored.
    if (font != nullptr && font != font_.get()) font_->Assign(*font);
}

void TControl::ApplyFont() {
    QWidget* w = Widget();
    if (w == nullptr) return;
    w->setFont(font_->ToQFont());
    // With clDefault, the foreground role is left as it is.
    if (font_->Color() != clDefault) {
        QPalette palette = w->palette();
        palette.setColor(w->foregroundRole(), ColorToQColor(font_->Color()));
        w->setPalette(palette);
    }
}

// ---- TWinControl ------------------------------------------------------------------------

PARVOX_CLASS_INFO(TWinControl, TControl,
                  .Integer("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder))

TWinControl::TWinControl(TComponent* owner, QWidget* widget) : TControl(owner, widget) {}

TWinControl::~TWinControl() {
    // The placed controls' widgets die with ours (in ~TControl); the controls themselves
    // belong to their owners and merely lose their parent.
    for (TControl* c : controls_) c->parent_ = nullptr;
    controls_.clear();
    tabList_.clear();
}

TControl* TWinControl::Controls(int index) const {
    // An out-of-range index throws through ThrowListIndex instead of reading past controls_.
    if (index < 0 || index >= ControlCount()) detail::ThrowListIndex(index, ControlCount());
    return controls_[static_cast<size_t>(index)];
}

int TWinControl::TabOrder() const {
    // -1 means the control has no parent or is not in the parent's tab list.
    if (Parent() == nullptr) return -1;
    const auto& tabs = Parent()->tabList_;
    auto it = std::find(tabs.begin(), tabs.end(), this);
    return it == tabs.end() ? -1 : static_cast<int>(it - tabs.begin());
}

void TWinControl::SetTabOrder(int order) {
    TWinControl* parent = Parent();
    if (parent == nullptr) return;
    auto& tabs = parent->tabList_;
    tabs.erase(std::remove(tabs.begin(), tabs.end(), this), tabs.end());
    // With this control taken out, order is clamped to the remaining range. With three other
    // siblings, 10 becomes 3 (last) and -2 becomes 0 (first).
    order = std::clamp(order, 0, static_cast<int>(tabs.size()));
    tabs.insert(tabs.begin() + order, this);
    parent->UpdateTabChain();
}

void TWinControl::UpdateTabChain() {
    // Qt keeps one focus chain per window; chaining the siblings in tab order also moves a
    // container's own focusable children along with it.
    QWidget* previous = nullptr;
    for (TWinControl* c : tabList_) {
        QWidget* w = c->Widget();
        if (w == nullptr) continue;
        // A pair of siblings in different windows is not linked, and the chain carries on from the
        // later widget.
        if (previous != nullptr && previous->window() == w->window()) {
            QWidget::setTabOrder(previous, w);
        }
        previous = w;
    }
}

void TWinControl::SetFocus() {
    // OtherFocusReason marks focus set from code, not from a key or a click.
    if (QWidget* w = Widget()) w->setFocus(Qt::OtherFocusReason);
}

bool TWinControl::Focused() const {
    const QWidget* w = Widget();
    return w != nullptr && w->hasFocus();
}

}  // namespace parvox
