/*
 * Checks the Qt-backed controls against the property model and against their widgets. The table
 * tests walk each class's published properties and compare the string and object ones, and the
 * ordinal ones of an edit, with fixed lists. The write tests set a string property by name and
 * read the result back from the widget. Further tests keep string lists, fonts, label size and tab
 * order in step with Qt. The ownership cases tear a small tree of form, group box and controls
 * down in several orders, including orders where Qt deletes widgets first.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "parvox/qt/ComboEx.h"
#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

// Converts to QString so the value can be compared with what a widget shows.
QString Q(const String& s) {
    return QString::fromStdU16String(s);
}

// ---- the property tables as the walk sees them ------------------------------------------

// "Name:kind:rw" for every property of a string kind or tkClass, in the table's order.
std::vector<std::string> WalkView(const TObject& obj) {
    std::vector<std::string> out;
    for (const TPropInfo* p : obj.ClassType()->Properties()) {
        // Ordinal and other kinds are left out here; a separate test lists those of an edit.
        if (!IsStringKind(p->Kind) && p->Kind != tkClass) continue;
        std::string line = ToUtf8(p->Name);
        // Every string kind other than tkUString shows as other, so a label's Caption appears as
        // "Caption:ustring:rw".
        line += p->Kind == tkClass ? ":class" : p->Kind == tkUString ? ":ustring" : ":other";
        line += p->HasWriteAccess() ? ":rw" : ":ro";
        out.push_back(line);
    }
    return out;
}

struct TableCase {
    const char* name;                                 // the class
    std::function<TObject*(TComponent* owner)> make;  // owned by `owner` unless not a component
    std::vector<std::string> expected;
};

class PropertyTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(PropertyTableTest, PublishesWhatTheWalkNeedsInNameOrder) {
    const TableCase& c = GetParam();
    TForm owner(nullptr);
    // When the factory makes a component, the form owns it.
    TObject* obj = c.make(&owner);
    // Objects that are not components have no owner, so the test frees them itself; components are
    // left to the form.
    std::unique_ptr<TObject> loose(dynamic_cast<TComponent*>(obj) == nullptr ? obj : nullptr);
    // The run-time class name must match the case's name.
    EXPECT_EQ(obj->ClassName(), FromUtf8(c.name));
    EXPECT_EQ(WalkView(*obj), c.expected);
    // Placement is C++ only: publishing it would let the walk reach controls through their
    // parents instead of their owners.
    EXPECT_EQ(obj->ClassType()->FindProperty(u"Parent"), nullptr);
}

std::vector<TableCase> TableCases() {
    // Items, ItemsEx and Lines are read-only object properties, so their contents change but the
    // reference does not; Font and Images can be replaced.
    return {
        // controls with a caption
        {"TLabel",
         [](TComponent* o) { return new TLabel(o); },
         {"Caption:ustring:rw", "Font:class:rw", "Hint:ustring:rw", "Name:ustring:rw"}},
        {"TGroupBox",
         [](TComponent* o) { return new TGroupBox(o); },
         {"Caption:ustring:rw", "Font:class:rw", "Hint:ustring:rw", "Name:ustring:rw"}},
        {"TBitBtn",
         [](TComponent* o) { return new TBitBtn(o); },
         {"Caption:ustring:rw", "Font:class:rw", "Hint:ustring:rw", "Name:ustring:rw"}},
        {"TForm",
         [](TComponent* o) { return new TForm(o); },
         {"ActiveControl:class:rw", "Caption:ustring:rw", "Font:class:rw", "Hint:ustring:rw",
          "Icon:class:rw", "Name:ustring:rw"}},
        // controls whose text is data (Text, TextHint are not Caption or Hint)
        {"TEdit",
         [](TComponent* o) { return new TEdit(o); },
         {"Font:class:rw", "Hint:ustring:rw", "Name:ustring:rw", "Text:ustring:rw",
          "TextHint:ustring:rw"}},
        // string lists and collections reached through object-valued properties
        {"TComboBox",
         [](TComponent* o) { return new TComboBox(o); },
         {"Font:class:rw", "Hint:ustring:rw", "Items:class:ro", "Name:ustring:rw",
          "Text:ustring:rw"}},
        {"TComboBoxEx",
         [](TComponent* o) { return new TComboBoxEx(o); },
         {"Font:class:rw", "Hint:ustring:rw", "Images:class:rw", "ItemsEx:class:ro",
          "Name:ustring:rw", "Text:ustring:rw"}},
        {"TMemo",
         [](TComponent* o) { return new TMemo(o); },
         {"Font:class:rw", "Hint:ustring:rw", "Lines:class:ro", "Name:ustring:rw"}},
        // nested objects: an item's Data is deliberately absent
        {"TComboExItem", [](TComponent*) { return new TComboExItem; }, {"Caption:ustring:rw"}},
        {"TFont", [](TComponent*) { return new TFont; }, {"Name:ustring:rw"}},
        {"TCustomImageList",
         [](TComponent* o) { return new TCustomImageList(o); },
         {"Name:ustring:rw"}},
    };
}

INSTANTIATE_TEST_SUITE_P(Controls, PropertyTableTest, ::testing::ValuesIn(TableCases()),
                         testing::CaseName());

TEST(PropertyTableTest, OrdinalPropertiesOfAControl) {
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    std::vector<std::string> names;
    for (const TPropInfo* p : edit->ClassType()->Properties()) {
        // Only integer and enumeration kinds, in the same name order the table gives.
        if (p->Kind == tkInteger || p->Kind == tkEnumeration) names.push_back(ToUtf8(p->Name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Color", "Enabled", "Height", "Left", "TabOrder",
                                               "Tag", "Top", "Visible", "Width"}));
}

// ---- writing through the component model reaches the widget -----------------------------

struct WriteCase {
    const char* name;
    const char16_t* property;
    std::function<TControl*(TComponent* owner)> make;
    std::function<QString(QWidget*)> shown;  // what the widget shows afterwards
};

class PropertyWriteTest : public ::testing::TestWithParam<WriteCase> {};

TEST_P(PropertyWriteTest, SetStrPropShowsInTheWidgetAndReadsBack) {
    const WriteCase& c = GetParam();
    TForm owner(nullptr);
    TControl* control = c.make(&owner);
    // Non-ASCII letters and a character outside Latin-1 check that conversion to QString and back
    // loses nothing.
    const String text = u"Gr\u00fc\u00dfe \u20ac";
    SetStrProp(*control, c.property, text);
    // The widget must show exactly the text that was set.
    EXPECT_EQ(c.shown(control->Widget()), Q(text));
    // Reading the property back must give the same text.
    EXPECT_EQ(GetStrProp(*control, c.property), text);
}

std::vector<WriteCase> WriteCases() {
    // Each case pairs a property with the widget getter that shows it, cast to the widget class
    // that control uses; Hint is read from the tool tip.
    return {
        {"LabelCaption", u"Caption", [](TComponent* o) { return new TLabel(o); },
         [](QWidget* w) { return static_cast<QLabel*>(w)->text(); }},
        {"GroupBoxCaption", u"Caption", [](TComponent* o) { return new TGroupBox(o); },
         [](QWidget* w) { return static_cast<QGroupBox*>(w)->title(); }},
        {"ButtonCaption", u"Caption", [](TComponent* o) { return new TBitBtn(o); },
         [](QWidget* w) { return static_cast<QPushButton*>(w)->text(); }},
        {"FormCaption", u"Caption", [](TComponent* o) { return new TForm(o); },
         [](QWidget* w) { return w->windowTitle(); }},
        {"EditText", u"Text", [](TComponent* o) { return new TEdit(o); },
         [](QWidget* w) { return static_cast<QLineEdit*>(w)->text(); }},
        {"HintIsTheToolTip", u"Hint", [](TComponent* o) { return new TMemo(o); },
         [](QWidget* w) { return w->toolTip(); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Controls, PropertyWriteTest, ::testing::ValuesIn(WriteCases()),
                         testing::CaseName());

TEST(FontTest, IsAnObjectPropertyThatChangesTheWidget) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    // Font is reached by name as an object property, and dynamic_cast checks that it really is a
    // TFont.
    auto* font = dynamic_cast<TFont*>(GetObjectProp(*label, u"Font"));
    ASSERT_NE(font, nullptr);
    font->SetName(u"DejaVu Sans");
    font->SetSize(14);
    font->SetStyle(fsBold | fsItalic);
    font->SetColor(0x0000FF);  // red, as 0x00BBGGRR
    const QFont shown = label->Widget()->font();
    EXPECT_EQ(shown.family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(shown.pointSize(), 14);
    EXPECT_TRUE(shown.bold());
    EXPECT_TRUE(shown.italic());
    // The font colour goes to the palette's WindowText role, not into the QFont.
    EXPECT_EQ(label->Widget()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The style reads back as the same combined flags.
    EXPECT_EQ(label->Font()->Style(), fsBold | fsItalic);
}

TEST(LabelTest, AutoSizeFollowsTheText) {
    TForm form(nullptr);
    auto* label = new TLabel(&form);
    // The width of 10 set here is replaced from the caption while auto-size is on.
    label->SetBounds(8, 24, 10, 10);
    label->SetCaption(u"Hi");
    const int narrow = label->Width();
    label->SetCaption(u"Select your language, please:");
    // A longer caption widens the label, while Left and Top stay where SetBounds put them.
    EXPECT_GT(label->Width(), narrow);
    EXPECT_EQ(label->Left(), 8);
    EXPECT_EQ(label->Top(), 24);
    // With auto-size off, a width set by SetWidth holds, and later captions leave it alone.
    label->SetAutoSize(false);
    label->SetWidth(5);
    label->SetCaption(u"Longer still, and it keeps its width");
    EXPECT_EQ(label->Width(), 5);
}

// ---- string lists in step with their widgets ---------------------------------------------

TEST(ComboBoxTest, ItemsAndWidgetStayInStepBothWays) {
    TForm form(nullptr);
    auto* box = new TComboBox(&form);
    box->SetStyle(csDropDownList);
    TStrings& items = *box->Items();
    QComboBox& widget = *box->ComboBox();

    items.SetText(u"The first choice\r\nThe second choice\r\nThe third choice\r\n");
    ASSERT_EQ(widget.count(), 3);
    EXPECT_EQ(widget.itemText(1), QStringLiteral("The second choice"));
    // The streamed message explains a failure: filling the list must leave ItemIndex at -1.
    EXPECT_EQ(box->ItemIndex(), -1) << "filling the list selects nothing";

    // Changes made directly on the Qt widget reach the string list too: one item added at the end,
    // then the first removed.
    widget.addItem(QStringLiteral("added by Qt"));
    widget.removeItem(0);
    EXPECT_EQ(items.Text(), u"The second choice\r\nThe third choice\r\nadded by Qt\r\n");

    // SetStrings and Delete carry changes the other way, from the list to the widget.
    items.SetStrings(0, u"Zweite");
    items.Delete(2);
    EXPECT_EQ(widget.itemText(0), QStringLiteral("Zweite"));
    EXPECT_EQ(widget.count(), 2);
    // With two items, index 2 is out of range for Strings and position 3 is past the end for
    // Insert; both throw EListError.
    EXPECT_THROW(items.Strings(2), EListError);
    EXPECT_THROW(items.Insert(3, u"x"), EListError);

    box->SetItemIndex(1);
    EXPECT_EQ(box->Text(), u"The third choice");
    // SetText on a list-only box selects the matching item, and Zweite is item 0.
    box->SetText(u"Zweite");
    EXPECT_EQ(box->ItemIndex(), 0);
    // An index out of range selects nothing instead of throwing.
    box->SetItemIndex(7);
    EXPECT_EQ(box->ItemIndex(), -1);
}

struct MemoCase {
    const char* name;
    const char16_t* assigned;  // assigned to Lines.Text
    std::vector<String> lines;
    const char16_t* text;  // Lines.Text afterwards
    const char* shown;     // the widget's text: one line per line of the list, no more
};

class MemoLinesTest : public ::testing::TestWithParam<MemoCase> {};

TEST_P(MemoLinesTest, LinesTextSplitsAndJoinsWithCrLf) {
    const MemoCase& c = GetParam();
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    memo->Lines()->SetText(c.assigned);
    std::vector<String> lines;
    for (int i = 0; i < memo->Lines()->Count(); ++i) lines.push_back(memo->Lines()->Strings(i));
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(memo->Lines()->Text(), c.text);
    // The widget separates lines with a plain line feed and adds none after a non-empty last line.
    EXPECT_EQ(memo->TextEdit()->toPlainText(), QString::fromUtf8(c.shown));
}

// Each case reads as: the text assigned, the lines expected, Text afterwards with a CRLF after
// every line, and the widget's text.
std::vector<MemoCase> MemoCases() {
    return {
        {"Empty", u"", {}, u"", ""},
        {"OneLineNoBreak", u"-", {u"-"}, u"-\r\n", "-"},
        // A list's text, as a translation pass assigns it: the final break ends the last line
        // and leaves no empty line behind it in the widget.
        {"CrLfBreaks", u"a\r\nb\r\n", {u"a", u"b"}, u"a\r\nb\r\n", "a\nb"},
        {"LfAndCrBreak", u"a\nb\rc", {u"a", u"b", u"c"}, u"a\r\nb\r\nc\r\n", "a\nb\nc"},
        {"InnerEmptyLineKept", u"a\r\n\r\nb", {u"a", u"", u"b"}, u"a\r\n\r\nb\r\n", "a\n\nb"},
        // An empty last line takes a break of its own, as a last line never ends in one.
        {"FinalEmptyLineKept", u"a\r\n\r\n", {u"a", u""}, u"a\r\n\r\n", "a\n\n"},
        {"OneEmptyLine", u"\r\n", {u""}, u"\r\n", "\n"},
    };
}

INSTANTIATE_TEST_SUITE_P(Memo, MemoLinesTest, ::testing::ValuesIn(MemoCases()),
                         testing::CaseName());

TEST(MemoTest, LinesAndWidgetStayInStepBothWays) {
    TForm form(nullptr);
    auto* memo = new TMemo(&form);
    QPlainTextEdit& widget = *memo->TextEdit();
    memo->Lines()->Add(u"one");
    memo->Lines()->Add(u"two");
    // Added lines appear in the widget joined by a line feed, with none after the last one.
    EXPECT_EQ(widget.toPlainText(), QStringLiteral("one\ntwo"));
    // A line appended in the widget shows up as a third line in Lines.
    widget.appendPlainText(QStringLiteral("typed"));
    ASSERT_EQ(memo->Lines()->Count(), 3);
    EXPECT_EQ(memo->Lines()->Strings(2), u"typed");
    memo->Lines()->Insert(0, u"zero");
    // Inserting at 0 shifts the lines down to zero, one, two, typed, so Delete(2) removes two.
    memo->Lines()->Delete(2);
    // The memo's own Text ends without a break after the last line, unlike Lines()->Text().
    EXPECT_EQ(memo->Text(), u"zero\r\none\r\ntyped");
    // An empty line counts as a line and ends the list's text with a second CRLF.
    memo->Lines()->Add(u"");
    EXPECT_EQ(memo->Lines()->Count(), 4);
    EXPECT_EQ(memo->Lines()->Text(), u"zero\r\none\r\ntyped\r\n\r\n");
    // Setting the memo's Text replaces every line.
    memo->SetText(u"Include Test");
    EXPECT_EQ(memo->Lines()->Count(), 1);
    EXPECT_EQ(widget.toPlainText(), QStringLiteral("Include Test"));
}

// ---- placement and tab order -------------------------------------------------------------

TEST(TabOrderTest, FollowsTabOrderWithinTheParent) {
    TForm form(nullptr);
    auto* group = new TGroupBox(&form);
    group->SetParent(&form);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    auto* memo = new TMemo(&form);
    memo->SetParent(group);
    auto* edit = new TEdit(&form);
    edit->SetParent(group);
    auto* combo = new TComboBox(&form);
    combo->SetParent(group);

    // Tab order is a control's position among the controls of the same parent, in the order they
    // were parented, so the memo, parented first in the group, starts at 0.
    EXPECT_EQ(memo->TabOrder(), 0);
    edit->SetTabOrder(0);
    combo->SetTabOrder(1);
    // Moving edit to 0 and combo to 1 pushes memo to 2.
    EXPECT_EQ(memo->TabOrder(), 2);
    // The button is counted under the form, after the group box, so it has order 1 there, apart
    // from the group's controls.
    EXPECT_EQ(button->TabOrder(), 1);
    // A control without a parent has tab order -1.
    EXPECT_EQ(TEdit(nullptr).TabOrder(), -1);
    // Qt's focus chain follows the tab order set here, going from edit to combo.
    EXPECT_EQ(edit->Widget()->nextInFocusChain(), combo->Widget());
    ASSERT_EQ(group->ControlCount(), 3);
    // Controls() keeps the order in which controls were parented, not the tab order, so the memo
    // is still first.
    EXPECT_EQ(group->Controls(0), memo);
}

// ---- ownership and placement are independent ---------------------------------------------

// The form owns a label and an edit that sit in a group box it also owns; a second owner,
// not the form, owns a memo in the same group box.
struct Tree {
    // Members are built in declaration order, so form and other exist before the controls that
    // name them as owners.
    std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
    std::unique_ptr<TComponent> other = std::make_unique<TComponent>(nullptr);
    TGroupBox* group = new TGroupBox(form.get());
    TLabel* label = new TLabel(form.get());
    TEdit* edit = new TEdit(form.get());
    // The memo's owner is other, but its parent is the form's group box.
    TMemo* memo = new TMemo(other.get());

    Tree() {
        group->SetParent(form.get());
        label->SetParent(group);
        edit->SetParent(group);
        memo->SetParent(group);
        label->SetCaption(u"Enter some text:");
        memo->SetText(u"-");
        // The edit becomes the form's active control, which the teardown cases then check.
        form->SetActiveControl(edit);
    }
};

struct TeardownCase {
    const char* name;
    std::function<void(Tree&)> run;  // ASan watches every step
};

class OwnershipTest : public ::testing::TestWithParam<TeardownCase> {};

// Each case destroys parts in its own order; whatever is left is freed when tree goes out of scope
// at the end of the test.
TEST_P(OwnershipTest, AnyDestructionOrderIsSafe) {
    Tree tree;
    GetParam().run(tree);
}

std::vector<TeardownCase> TeardownCases() {
    return {
        {"FormFirstThenOtherOwner",
         [](Tree& t) {
             t.form.reset();  // the group box's widget takes the memo's widget along
             // With its widget gone, the memo is left without a parent, and its Text reads as
             // empty.
             EXPECT_EQ(t.memo->Widget(), nullptr);
             EXPECT_EQ(t.memo->Parent(), nullptr);
             EXPECT_EQ(t.memo->Text(), u"");
             // Writes to a control whose widget is gone are dropped, so the line count stays 0.
             t.memo->SetText(u"ignored");
             t.memo->Lines()->Add(u"ignored");
             EXPECT_EQ(t.memo->Lines()->Count(), 0);
             t.other.reset();
         }},
        {"OtherOwnerFirstThenForm",
         [](Tree& t) {
             // Freeing the memo's owner takes the memo out of the group box, leaving the label and
             // the edit.
             t.other.reset();
             EXPECT_EQ(t.group->ControlCount(), 2);
             t.form.reset();
         }},
        {"GroupBoxFirstKeepsTheFormsOtherControls",
         [](Tree& t) {
             delete t.group;
             // The form owned the group box, the label and the edit, so 2 remain after the group
             // box is deleted.
             EXPECT_EQ(t.form->ComponentCount(), 2);
             // The group box's widget took the label's widget with it; the label object remains,
             // with an empty caption.
             EXPECT_EQ(t.label->Widget(), nullptr);
             EXPECT_EQ(t.label->Caption(), u"");
             t.label->SetCaption(u"ignored");
             EXPECT_EQ(t.edit->Parent(), nullptr);
             // The edit stays the active control even though it now has no parent.
             EXPECT_EQ(t.form->ActiveControl(), t.edit);
             t.form.reset();
             t.other.reset();
         }},
        {"ControlFirstLeavesParentAndActiveControl",
         [](Tree& t) {
             // Deleting a control clears the form's ActiveControl and removes the control from its
             // parent, taking the count from 3 to 2.
             delete t.edit;
             EXPECT_EQ(t.form->ActiveControl(), nullptr);
             EXPECT_EQ(t.group->ControlCount(), 2);
             t.form.reset();
             t.other.reset();
         }},
        {"QtDeletesTheGroupBoxWidgetFirst",
         [](Tree& t) {
             // Qt frees the group box's widget directly, without going through the component, and
             // both the group box and the edit inside it must drop their widget pointers.
             delete t.group->Widget();
             EXPECT_EQ(t.group->Widget(), nullptr);
             EXPECT_EQ(t.edit->Widget(), nullptr);
             t.group->SetCaption(u"ignored");
             // Re-parenting a control whose widget is gone must not fail.
             t.edit->SetParent(t.form.get());
             t.other.reset();
             t.form.reset();
         }},
        {"QtDeletesTheWindowFirst",
         [](Tree& t) {
             // Deleting the window widget takes every child widget with it.
             delete t.form->Widget();
             EXPECT_EQ(t.label->Widget(), nullptr);
             t.form.reset();
             t.other.reset();
         }},
    };
}

// Each teardown case is named after its name field.
INSTANTIATE_TEST_SUITE_P(Trees, OwnershipTest, ::testing::ValuesIn(TeardownCases()),
                         testing::CaseName());

}  // namespace
}  // namespace parvox
