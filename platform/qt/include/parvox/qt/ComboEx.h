// The extended combo box: items with an image from an image list and a stored reference.
#pragma once

#include <memory>

#include "parvox/Collections.h"
#include "parvox/qt/ImgList.h"
#include "parvox/qt/StdCtrls.h"

namespace parvox {

class TComboBoxEx;

// One item: its shown text, its image and a reference the item hands back unchanged.
class TComboExItem : public TCollectionItem {
    PARVOX_DECLARE_CLASS()

    TComboExItem() = default;

    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    // ImageIndex: the image in the box's Images; -1 for none.
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);
    // Data: not owned, and not published (the walk must not follow it).
    TObject* Data() const { return data_; }
    void SetData(TObject* data) { data_ = data; }

private:
    String caption_;
    int imageIndex_ = -1;
    TObject* data_ = nullptr;
};

// The items of a TComboBoxEx; every change shows in the widget at once.
class TComboExItems : public TCollection {
    PARVOX_DECLARE_CLASS()

    explicit TComboExItems(TComboBoxEx& box);

    // Add(): appends an item at the end and returns it.
    TComboExItem* Add() { return static_cast<TComboExItem*>(TCollection::Add()); }
    TComboExItem* Items(int index) const {
        return static_cast<TComboExItem*>(TCollection::Items(index));
    }

protected:
    void Notify(TCollectionItem& item, TNotification action) override;
    void Update(TCollectionItem* item) override;

private:
    TComboBoxEx& box_;
};

enum TComboBoxExStyle { csExDropDown, csExDropDownList };

class TComboBoxEx : public TCustomComboBox {
    PARVOX_DECLARE_CLASS()

    explicit TComboBoxEx(TComponent* owner);
    ~TComboBoxEx() override;

    TComboExItems* ItemsEx() const { return items_.get(); }
    // Images: the list the items' images come from; nullptr for none. The box forgets the
    // list, and stops drawing images, when the list is destroyed.
    TCustomImageList* Images() const { return images_; }
    void SetImages(TCustomImageList* images);
    TComboBoxExStyle Style() const { return Editable() ? csExDropDown : csExDropDownList; }
    void SetStyle(TComboBoxExStyle style) { SetEditable(style == csExDropDown); }

    // Clear(): removes every item, empties the text and selects nothing.
    void Clear();

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TComboExItems;
    QIcon ImageOf(const TComboExItem& item) const;
    void ShowItem(const TComboExItem& item);
    void RemoveItem(int index);
    void ShowAll();

    std::unique_ptr<TComboExItems> items_;
    TCustomImageList* images_ = nullptr;
};

}  // namespace parvox
