// The memo and the keyboard: Tab moves the focus on unless the memo asks for tab characters.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <string>

#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"

namespace parvox {
namespace {

// The controls are parented in the order edit, memo, button, and the cases expect Tab and
// Shift+Tab from the memo to follow that order.
enum class Focus { Edit, Memo, Button };

struct TabCase {
    const char* name;
    bool wantTabs;
    Qt::KeyboardModifiers modifiers;
    Focus focus;       // where the focus is after the key
    const char* text;  // the memo's text afterwards
};

class MemoTabTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(MemoTabTest, TabMovesTheFocusUnlessTheMemoWantsTabs) {
    const TabCase& c = GetParam();
    TForm form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    auto* memo = new TMemo(&form);
    memo->SetParent(&form);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    EXPECT_FALSE(memo->WantTabs());
    if (c.wantTabs) memo->SetWantTabs(true);  // else the default holds
    // GetOrdProp reads the published WantTabs property as an integer, 1 or 0, which must agree
    // with the setter.
    EXPECT_EQ(GetOrdProp(*memo, u"WantTabs"), c.wantTabs ? 1 : 0);

    form.Show();
    QWidget* window = form.Widget();
    window->activateWindow();
    // Key clicks and SetFocus need an active window, so the test waits for activation before it
    // focuses the memo.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    memo->SetFocus();
    ASSERT_TRUE(memo->Focused());
    // The key goes to the memo's inner QPlainTextEdit, the widget that holds Qt's focus.
    QTest::keyClick(memo->TextEdit(), Qt::Key_Tab, c.modifiers);

    const TWinControl* expected = c.focus == Focus::Edit   ? static_cast<TWinControl*>(edit)
                                  : c.focus == Focus::Memo ? static_cast<TWinControl*>(memo)
                                                           : static_cast<TWinControl*>(button);
    // Compared with each control's Widget(), because QApplication::focusWidget() reports Qt
    // widgets, not controls.
    EXPECT_EQ(QApplication::focusWidget(), expected->Widget());
    EXPECT_EQ(memo->TextEdit()->toPlainText(), QString::fromUtf8(c.text));
    form.Close();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MemoTabTest,
    ::testing::Values(TabCase{"TabMovesOn", false, Qt::NoModifier, Focus::Button, ""},
                      TabCase{"ShiftTabMovesBack", false, Qt::ShiftModifier, Focus::Edit, ""},
                      TabCase{"WantTabsTypesATab", true, Qt::NoModifier, Focus::Memo, "\t"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace parvox
