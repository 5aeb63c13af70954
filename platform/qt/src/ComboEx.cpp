/*
 * Keeps a QComboBox in step with a collection of items that each carry a caption and an image
 * index. The collection's Notify hook inserts or removes the matching widget row, and its Update
 * hook repaints one row or, with no item named, all of them. The box takes each row's icon from
 * its optional image list. Rows are addressed by the item's Index(), so the widget rows and the
 * collection have to stay in the same order. Removing the selected row clears the selection
 * instead of moving it to a neighbour.
 */
#include "parvox/qt/ComboEx.h"

#include <QComboBox>

#include "QtText.h"

namespace parvox {

using detail::ToQ;

// ---- TComboExItem -----------------------------------------------------------------------

// Data is left out on purpose: it refers to objects the box does not own, and the walk
// follows every published object reference.
PARVOX_CLASS_INFO(TComboExItem, TCollectionItem,
                  .String("Caption", &TComboExItem::Caption, &TComboExItem::SetCaption)
                      .Integer("ImageIndex", &TComboExItem::ImageIndex,
                               &TComboExItem::SetImageIndex))

void TComboExItem::SetCaption(const String& caption) {
    // The caption lives in the item; the widget row shows it only once ShowItem copies it over.
    caption_ = caption;
    Changed();
}

void TComboExItem::SetImageIndex(int index) {
    // Only stored here; the icon follows when ShowItem next runs ImageOf on this item.
    imageIndex_ = index;
    Changed();
}

// ---- TComboExItems ----------------------------------------------------------------------

PARVOX_CLASS_INFO(TComboExItems, TCollection)

TComboExItems::TComboExItems(TComboBoxEx& box)
    : TCollection(FactoryOf<TComboExItem>()), box_(box) {}

// Only Added inserts a row; any other action removes the row at the item's current Index(). For
// example, adding a third item to a two-row box inserts at 2 with its caption and icon.
void TComboExItems::Notify(TCollectionItem& item, TNotification action) {
    const auto& changed = static_cast<const TComboExItem&>(item);
    if (action == TNotification::Added) {
        box_.InsertItem(changed.Index(), changed.Caption(), box_.ImageOf(changed));
    } else {
        box_.RemoveItem(changed.Index());
    }
}

// A null item means the whole collection changed, so ShowAll either repaints every row or rebuilds
// the widget when the row count differs.
void TComboExItems::Update(TCollectionItem* item) {
    if (item != nullptr) {
        box_.ShowItem(static_cast<const TComboExItem&>(*item));
    } else {
        box_.ShowAll();
    }
}

// ---- TComboBoxEx ------------------------------------------------------------------------

PARVOX_CLASS_INFO(TComboBoxEx, TCustomComboBox,
                  .Object("Images", &TComboBoxEx::Images, &TComboBoxEx::SetImages)
                      .Integer("ItemIndex", &TComboBoxEx::ItemIndex, &TComboBoxEx::SetItemIndex)
                      .Object("ItemsEx", &TComboBoxEx::ItemsEx)
                      .Integer("Style", &TComboBoxEx::Style, &TComboBoxEx::SetStyle, tkEnumeration)
                      .String("Text", &TComboBoxEx::Text, &TComboBoxEx::SetText))

TComboBoxEx::TComboBoxEx(TComponent* owner)
    : TCustomComboBox(owner), items_(std::make_unique<TComboExItems>(*this)) {
    // Editable by default, so the user can type text that matches no item.
    SetEditable(true);
    // 16x16 is the icon size until an image list sets its own size in SetImages.
    ComboBox()->setIconSize(QSize(16, 16));
}

TComboBoxEx::~TComboBoxEx() {
    ReleaseSignals();
    // The items go before the widget; they must not reach back into a half-destroyed box.
    items_.reset();
}

void TComboBoxEx::SetImages(TCustomImageList* images) {
    if (images == images_) return;
    // The old list stops reporting to this box, and the new one reports its destruction through
    // Notification, which clears images_.
    if (images_ != nullptr) images_->RemoveFreeNotification(this);
    images_ = images;
    if (images_ != nullptr) {
        images_->FreeNotification(this);
        if (QComboBox* box = ComboBox())
            box->setIconSize(QSize(images_->Width(), images_->Height()));
    }
    // Every row's icon is read again from the new list, or cleared when the list is null.
    for (int i = 0; i < items_->Count(); ++i) ShowItem(*items_->Items(i));
}

void TComboBoxEx::Clear() {
    items_->Clear();
    if (QComboBox* box = ComboBox()) {
        box->clear();
        // The selection and typed text are reset explicitly, so after Clear the box shows neither
        // an item nor old text.
        box->setCurrentIndex(-1);
        box->clearEditText();
    }
}

void TComboBoxEx::Notification(TComponent* component, TOperation operation) {
    TCustomComboBox::Notification(component, operation);
    if (operation == TOperation::opRemove && component == images_) {
        images_ = nullptr;
        // items_ is null once the destructor has reset it, and then there are no rows to repaint.
        if (items_ == nullptr) return;
        for (int i = 0; i < items_->Count(); ++i) ShowItem(*items_->Items(i));
    }
}

QIcon TComboBoxEx::ImageOf(const TComboExItem& item) const {
    // Without an image list, every row gets an empty icon.
    if (images_ == nullptr) return QIcon();
    return images_->QIconAt(item.ImageIndex());
}

void TComboBoxEx::ShowItem(const TComboExItem& item) {
    QComboBox* box = ComboBox();
    const int index = item.Index();
    // An item without a widget row yet, or a box without a widget, is skipped.
    if (box == nullptr || index < 0 || index >= box->count()) return;
    box->setItemText(index, ToQ(item.Caption()));
    box->setItemIcon(index, ImageOf(item));
}

void TComboBoxEx::RemoveItem(int index) {
    QComboBox* box = ComboBox();
    if (box == nullptr || index < 0 || index >= box->count()) return;
    // Qt moves the selection to a neighbour of a removed current item; ours selects none.
    const bool wasSelected = box->currentIndex() == index;
    box->removeItem(index);
    if (wasSelected) box->setCurrentIndex(-1);
}

void TComboBoxEx::ShowAll() {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    // With the same count, rows are taken to match items one to one and are only repainted, which
    // leaves the selection as it is.
    if (box->count() == items_->Count()) {
        for (int i = 0; i < items_->Count(); ++i) ShowItem(*items_->Items(i));
        return;
    }
    // A different count rebuilds the widget from the items, so the selection and typed text are
    // saved first because clear() drops them.
    const int selected = box->currentIndex();
    const QString editText = box->currentText();
    box->clear();
    for (int i = 0; i < items_->Count(); ++i) {
        const TComboExItem& item = *items_->Items(i);
        InsertItem(i, item.Caption(), ImageOf(item));
    }
    // The old selection comes back only if that position still exists. Selected 5 with three rows
    // left becomes -1, and -1 stays -1.
    box->setCurrentIndex(selected < box->count() ? selected : -1);
    // With nothing selected, an editable box gets back the text the user had typed.
    if (box->isEditable() && selected < 0) box->setEditText(editText);
}

}  // namespace parvox
