#include "parvox/qt/StdCtrls.h"

#include <QComboBox>
#include <QLineEdit>

#include "QtText.h"
#include "parvox/Lists.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

// ---- TCustomComboBox --------------------------------------------------------------------

PARVOX_CLASS_INFO(TCustomComboBox, TWinControl)

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner, new QComboBox) {
    // activated() comes only from the user's choices (mouse, keys); setCurrentIndex() from
    // code emits currentIndexChanged() alone. That keeps a handler that refills the box from
    // firing itself.
    QObject::connect(ComboBox(), &QComboBox::activated, Receiver(),
                     [this](int) { CallHandler(OnChange, this); });
}

TCustomComboBox::~TCustomComboBox() {
    ReleaseSignals();
}

QComboBox* TCustomComboBox::ComboBox() const {
    return WidgetAs<QComboBox>();
}

bool TCustomComboBox::Editable() const {
    return ComboBox() != nullptr && ComboBox()->isEditable();
}

void TCustomComboBox::SetEditable(bool editable) {
    QComboBox* box = ComboBox();
    if (box == nullptr || box->isEditable() == editable) return;
    const int index = box->currentIndex();
    box->setEditable(editable);
    box->setCurrentIndex(index);
    if (editable) {
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, Receiver(),
                         [this](const QString&) { CallHandler(OnChange, this); });
    }
}

int TCustomComboBox::ItemIndex() const {
    return ComboBox() != nullptr ? ComboBox()->currentIndex() : -1;
}

void TCustomComboBox::SetItemIndex(int index) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

String TCustomComboBox::Text() const {
    return ComboBox() != nullptr ? FromQ(ComboBox()->currentText()) : String();
}

void TCustomComboBox::SetText(const String& text) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    if (box->isEditable()) {
        box->setEditText(ToQ(text));
    } else {
        box->setCurrentIndex(box->findText(ToQ(text), Qt::MatchExactly));
    }
}

void TCustomComboBox::InsertItem(int index, const String& text, const QIcon& icon) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    // QComboBox selects the first item put into an empty box; our boxes select nothing
    // until told to.
    const int selected = box->currentIndex();
    const QString editText = box->currentText();
    box->insertItem(index, icon, ToQ(text));
    if (selected < 0 && box->currentIndex() >= 0) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(editText);
    }
}

// ---- TComboBoxStrings -------------------------------------------------------------------

// The items of a TComboBox: no copy of its own, every call goes to the widget, so the list
// and the widget cannot drift apart whichever side changes them.
//
// A batch of changes (BeginUpdate ... EndUpdate, as SetText and Assign make) that ends with as
// many items as it began with keeps the selected position, and a typed text when nothing was
// selected: the items were replaced, as a translation pass does, and the user's choice stands.
class TComboBoxStrings final : public TStrings {
    PARVOX_DECLARE_CLASS()

    explicit TComboBoxStrings(TComboBox& box) : box_(box) {}

    int Count() const override { return Box() != nullptr ? Box()->count() : 0; }
    void Insert(int index, const String& text) override {
        if (index < 0 || index > Count()) detail::ThrowListIndex(index, Count());
        box_.InsertItem(index, text);
    }
    void Delete(int index) override {
        if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
        Box()->removeItem(index);
    }
    void Clear() override {
        if (QComboBox* box = Box()) box->clear();
    }

protected:
    String Get(int index) const override {
        if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
        return FromQ(Box()->itemText(index));
    }
    void Put(int index, const String& text) override {
        if (index < 0 || index >= Count()) detail::ThrowListIndex(index, Count());
        Box()->setItemText(index, ToQ(text));
    }
    void SetUpdateState(bool updating) override {
        QComboBox* box = Box();
        if (box == nullptr) return;
        if (updating) {
            countBefore_ = box->count();
            selectedBefore_ = box->currentIndex();
            editTextBefore_ = box->currentText();
            return;
        }
        if (box->count() != countBefore_) return;
        box->setCurrentIndex(selectedBefore_);
        if (selectedBefore_ < 0 && box->isEditable()) box->setEditText(editTextBefore_);
    }

private:
    QComboBox* Box() const { return box_.ComboBox(); }

    TComboBox& box_;
    // What the outermost batch began with.
    int countBefore_ = 0;
    int selectedBefore_ = -1;
    QString editTextBefore_;
};
PARVOX_CLASS_INFO(TComboBoxStrings, TStrings)

// ---- TComboBox --------------------------------------------------------------------------

PARVOX_CLASS_INFO(TComboBox, TCustomComboBox,
                  .Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex)
                      .Object("Items", &TComboBox::Items)
                      .Integer("Style", &TComboBox::Style, &TComboBox::SetStyle, tkEnumeration)
                      .String("Text", &TComboBox::Text, &TComboBox::SetText))

TComboBox::TComboBox(TComponent* owner)
    : TCustomComboBox(owner), items_(std::make_unique<TComboBoxStrings>(*this)) {
    SetEditable(true);
}

TComboBox::~TComboBox() = default;

}  // namespace parvox
