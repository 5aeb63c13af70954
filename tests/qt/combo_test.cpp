/*
 * Drives TComboBoxEx and TComboBox through their wrappers and checks what the underlying QComboBox
 * shows. PickerTest puts a list-only extended combo box on a form, adds items through ItemsEx and
 * counts OnChange calls, so tests can tell changes made by code, which stay silent, from a key
 * press, which fires once. The image tests load a one-image icon built by IcoBytes into an image
 * list, check which items receive an icon, and check that the link between picker and list holds
 * up when either side is destroyed first. ReplaceItemsTest replaces a combo box's whole item list
 * and checks which selection and text remain.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "parvox/qt/ComboEx.h"
#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"
#include "qt/IcoBytes.h"

namespace parvox {
namespace {

// A picker as the demo builds it: a list-only extended combo box on a form, with a change
// handler that counts its calls.
class PickerTest : public ::testing::Test {
protected:
    // The form is passed as owner when the picker is created and is made its parent here, before
    // any test adds items.
    PickerTest() {
        picker->SetParent(&form);
        picker->SetStyle(csExDropDownList);
        // Counts the calls and checks that the sender is the picker itself.
        picker->OnChange = [this](TObject* sender) {
            EXPECT_EQ(sender, picker);
            ++changes;
        };
    }

    // An image index of -1 means no image.
    TComboExItem* AddItem(const String& caption, int imageIndex = -1) {
        TComboExItem* item = picker->ItemsEx()->Add();
        item->SetCaption(caption);
        item->SetImageIndex(imageIndex);
        return item;
    }

    std::unique_ptr<TIcon> Flag() {
        auto icon = std::make_unique<TIcon>();
        // One 16 by 16 bitmap image, which LoadFromBytes reads from memory as an icon file.
        const QByteArray bytes = testing::IcoBytes({{16, 16}});
        icon->LoadFromBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        return icon;
    }

    // form is declared before picker, so it exists when picker's initialiser passes its address as
    // owner.
    TForm form{nullptr};
    TComboBoxEx* picker = new TComboBoxEx(&form);
    int changes = 0;
};

TEST_F(PickerTest, ItemsShowInTheWidgetInTheOrderAdded) {
    TComponent english(nullptr), german(nullptr);
    // Data keeps the pointer it is given and hands it back unchanged, as the check on Items(1)
    // shows.
    AddItem(u"English")->SetData(&english);
    TComboExItem* de = AddItem(u"German");
    de->SetData(&german);
    QComboBox& box = *picker->ComboBox();
    ASSERT_EQ(box.count(), 2);
    EXPECT_EQ(box.itemText(1), QStringLiteral("German"));
    EXPECT_EQ(de->Index(), 1);
    EXPECT_EQ(picker->ItemsEx()->Items(1)->Data(), &german);
    EXPECT_EQ(picker->ItemIndex(), -1) << "adding items selects nothing";

    // Renaming an item updates the widget's text at the same index.
    de->SetCaption(u"Deutsch");
    EXPECT_EQ(box.itemText(1), QStringLiteral("Deutsch"));
    picker->SetItemIndex(de->Index());
    EXPECT_EQ(picker->Text(), u"Deutsch");
    // Deleting the item before the selection shifts it: German moves from index 1 to 0 and stays
    // selected.
    picker->ItemsEx()->Delete(0);
    EXPECT_EQ(box.count(), 1);
    EXPECT_EQ(box.itemText(0), QStringLiteral("Deutsch"));
    EXPECT_EQ(picker->ItemIndex(), 0);

    // Clear empties both the item collection and the widget, and resets the selection and the
    // text.
    picker->Clear();
    EXPECT_EQ(picker->ItemsEx()->Count(), 0);
    EXPECT_EQ(box.count(), 0);
    EXPECT_EQ(picker->ItemIndex(), -1);
    EXPECT_EQ(picker->Text(), u"");
}

TEST_F(PickerTest, OnChangeIsSilentForSelectionsMadeByCode) {
    AddItem(u"English");
    AddItem(u"German");
    // SetItemIndex, SetText, Clear, adding and renaming are all changes made by code, and none of
    // them may reach OnChange.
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
    // Selecting by code gives the key press its starting point without adding to the count.
    picker->SetItemIndex(0);
    // A Down key on the widget moves from item 0 to item 1, a change by the user that is counted
    // once.
    QTest::keyClick(picker->ComboBox(), Qt::Key_Down);
    EXPECT_EQ(picker->ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(PickerTest, ItemsDrawTheirImageFromTheImageList) {
    auto images = std::make_unique<TCustomImageList>(nullptr);
    images->AddIcon(*Flag());
    // Against a one-image list, indices 0, -1 and 5 are a valid index, no image and an index past
    // the end.
    AddItem(u"German", 0);
    AddItem(u"Klingon", -1);
    AddItem(u"Beyond", 5);
    // The list is set after the items exist, so the existing items must take their icons at this
    // point.
    picker->SetImages(images.get());
    QComboBox& box = *picker->ComboBox();
    EXPECT_FALSE(box.itemIcon(0).isNull());
    EXPECT_TRUE(box.itemIcon(1).isNull());
    EXPECT_TRUE(box.itemIcon(2).isNull());
    // Images is also published as an object property.
    EXPECT_EQ(GetObjectProp(*picker, u"Images"), images.get());
}

TEST_F(PickerTest, DestroyingTheImageListClearsImagesAndIcons) {
    auto images = std::make_unique<TCustomImageList>(nullptr);
    images->AddIcon(*Flag());
    picker->SetImages(images.get());
    AddItem(u"German", 0);
    // The list is freed while the picker still refers to it, and the picker must drop both the
    // pointer and the icons.
    images.reset();
    EXPECT_EQ(picker->Images(), nullptr);
    EXPECT_TRUE(picker->ComboBox()->itemIcon(0).isNull());
    AddItem(u"English", 0);  // draws nothing, touches nothing freed
    EXPECT_TRUE(picker->ComboBox()->itemIcon(1).isNull());
}

TEST_F(PickerTest, DestroyingThePickerFirstLeavesTheImageListAlone) {
    TCustomImageList images(nullptr);
    picker->SetImages(&images);
    // The picker is freed first; the list must still accept an icon afterwards and give it index
    // 0.
    delete picker;
    EXPECT_EQ(images.AddIcon(*Flag()), 0);
}

TEST_F(PickerTest, ReplacedImageListNoLongerNotifies) {
    auto first = std::make_unique<TCustomImageList>(nullptr);
    TCustomImageList second(nullptr);
    second.AddIcon(*Flag());
    picker->SetImages(first.get());
    // Replacing the list detaches the picker from the first one, so freeing that one later leaves
    // the second in place.
    picker->SetImages(&second);
    first.reset();
    EXPECT_EQ(picker->Images(), &second);
}

// ---- a combo box whose items are replaced ------------------------------------------------

struct ReplaceCase {
    const char* name;
    TComboBoxStyle style;
    int selected;           // chosen before the items are replaced; -1 for none
    const char16_t* typed;  // typed into the edit field instead, or nullptr
    const char16_t* replacement;
    int index;  // ItemIndex afterwards
    const char16_t* text;
};

class ReplaceItemsTest : public ::testing::TestWithParam<ReplaceCase> {};

// A translation pass assigns the items' text as one; the user's choice must survive it.
TEST_P(ReplaceItemsTest, AsManyNewItemsKeepTheSelection) {
    const ReplaceCase& c = GetParam();
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetStyle(c.style);
    int changes = 0;
    box->OnChange = [&changes](TObject*) { ++changes; };
    // Three items, given as text separated by CRLF.
    box->Items()->SetText(u"one\r\ntwo\r\nthree\r\n");
    box->SetItemIndex(c.selected);
    if (c.typed != nullptr) box->SetText(c.typed);

    // Replacing every item in one batch: with the same count the index is kept and the text
    // follows the new item; with a different count nothing stays selected; typed text in an
    // editable box is left as it was.
    box->Items()->SetText(c.replacement);
    EXPECT_EQ(box->ItemIndex(), c.index);
    EXPECT_EQ(box->Text(), c.text);
    EXPECT_EQ(changes, 0) << "a change made by code fires no event";

    // Assigning another list is the same kind of batch.
    TStringList again;
    // Built separately, then assigned, so every item changes in one call.
    again.SetText(c.replacement);
    box->Items()->Assign(again);
    EXPECT_EQ(box->ItemIndex(), c.index);
    EXPECT_EQ(box->Text(), c.text);
}

// Each case is named after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReplaceItemsTest,
    ::testing::Values(ReplaceCase{"ListOnlyKeepsTheIndex", csDropDownList, 1, nullptr,
                                  u"eins\r\nzwei\r\ndrei\r\n", 1, u"zwei"},
                      ReplaceCase{"ListOnlyWithNothingSelected", csDropDownList, -1, nullptr,
                                  u"eins\r\nzwei\r\ndrei\r\n", -1, u""},
                      // Other items altogether: no position in them is the user's choice.
                      ReplaceCase{"FewerItemsSelectNone", csDropDownList, 1, nullptr,
                                  u"eins\r\nzwei\r\n", -1, u""},
                      ReplaceCase{"MoreItemsSelectNone", csDropDownList, 0, nullptr,
                                  u"eins\r\nzwei\r\ndrei\r\nvier\r\n", -1, u""},
                      ReplaceCase{"EditableKeepsTheIndex", csDropDown, 2, nullptr,
                                  u"eins\r\nzwei\r\ndrei\r\n", 2, u"drei"},
                      ReplaceCase{"EditableKeepsTypedText", csDropDown, -1, u"my own",
                                  u"eins\r\nzwei\r\ndrei\r\n", -1, u"my own"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvox
