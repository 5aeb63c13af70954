#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "parvox/qt/ComboEx.h"
#include "parvox/qt/Forms.h"
#include "qt/IcoBytes.h"

namespace parvox {
namespace {

// A picker as the demo builds it: a list-only extended combo box on a form, with a change
// handler that counts its calls.
class PickerTest : public ::testing::Test {
protected:
    PickerTest() {
        picker->SetParent(&form);
        picker->SetStyle(csExDropDownList);
        picker->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, picker);
            ++changes;
        };
    }

    TComboExItem* AddItem(const String& caption, int imageIndex = -1) {
        TComboExItem* item = picker->ItemsEx()->Add();
        item->SetCaption(caption);
        item->SetImageIndex(imageIndex);
        return item;
    }

    std::unique_ptr<TIcon> Flag() {
        auto icon = std::make_unique<TIcon>();
        const QByteArray bytes = testing::IcoBytes({{16, 16}});
        icon->LoadFromBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return icon;
    }

    TForm form{nullptr};
    TComboBoxEx* picker = new TComboBoxEx(&form);
    int changes = 0;
};

TEST_F(PickerTest, ItemsShowInTheWidgetInTheOrderAdded) {
    TComponent english(nullptr), german(nullptr);
    AddItem(u"English")->SetData(&english);
    TComboExItem* de = AddItem(u"German");
    de->SetData(&german);
    QComboBox& box = *picker->ComboBox();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), QStringLiteral("German"));
    EXPECT_EQ(de->Index(), 1);
    EXPECT_EQ(picker->ItemsEx()->Items(1)->Data(), &german);
    EXPECT_EQ(picker->ItemIndex(), -1) << "adding items selects nothing";

    de->SetCaption(u"Deutsch");
    EXPECT_EQ(box.itemText(1), QStringLiteral("Deutsch"));
    picker->SetItemIndex(de->Index());
    EXPECT_EQ(picker->Text(), u"Deutsch");
    picker->ItemsEx()->Delete(0);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(picker->ItemIndex(), 0);

    picker->Clear();
    EXPECT_EQ(picker->ItemsEx()->Count(), 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_EQ(picker->Text(), u"");
}

TEST_F(PickerTest, OnChangeIsSilentForSelectionsMadeByCode) {
    AddItem(u"English");
    AddItem(u"German");
    picker->SetItemIndex(1);
    picker->SetItemIndex(-1);
    picker->SetText(u"English");
    picker->Clear();
    AddItem(u"French");
    picker->ItemsEx()->Items(0)->SetCaption(u"Fran\u00e7ais");
    EXPECT_EQ(changes, 0);
}

TEST_F(PickerTest, OnChangeFiresForTheUsersSelection) {
    AddItem(u"English");
    AddItem(u"German");
    picker->SetItemIndex(0);
    QTest::keyClick(picker->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(picker->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(PickerTest, ItemsDrawTheirImageFromTheImageList) {
    auto images = std::make_unique<TCustomImageList>(nullptr);
    images->AddIcon(*Flag());
    AddItem(u"German", 0);
    AddItem(u"Klingon", -1);
    AddItem(u"Beyond", 5);
    picker->SetImages(images.get());
    QComboBox& box = *picker->ComboBox();
    EXPECT_FALSE(box.itemIcon(0).isNull());
    EXPECT_TRUE(box.itemIcon(1).isNull());
    EXPECT_TRUE(box.itemIcon(2).isNull());
    EXPECT_EQ(GetObjectProp(*picker, u"Images"), images.get());
}

TEST_F(PickerTest, DestroyingTheImageListClearsImagesAndIcons) {
    auto images = std::make_unique<TCustomImageList>(nullptr);
    images->AddIcon(*Flag());
    picker->SetImages(images.get());
    AddItem(u"German", 0);
    images.reset();
    EXPECT_EQ(picker->Images(), nullptr);
    EXPECT_TRUE(picker->ComboBox()->itemIcon(0).isNull());
    AddItem(u"English", 0);  // draws nothing, touches nothing freed
    EXPECT_TRUE(picker->ComboBox()->itemIcon(1).isNull());
}

TEST_F(PickerTest, DestroyingThePickerFirstLeavesTheImageListAlone) {
    TCustomImageList images(nullptr);
    picker->SetImages(&images);
    delete picker;
    EXPECT_EQ(images.AddIcon(*Flag()), 0);
}

TEST_F(PickerTest, ReplacedImageListNoLongerNotifies) {
    auto first = std::make_unique<TCustomImageList>(nullptr);
    TCustomImageList second(nullptr);
    second.AddIcon(*Flag());
    picker->SetImages(first.get());
    picker->SetImages(&second);
    first.reset();
    EXPECT_EQ(picker->Images(), &second);
}

}  // namespace
}  // namespace parvox
