// Mnemonic clashes as the layout check finds them: only between items a user reaches with the
// same Alt+letter at the same time.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <set>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/qtbridge/LayoutCheck.h"
#include "support/CaseName.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::CaseName;

// One item of the window: `where` is "button", "label" (no buddy), "buddy" (a label with a
// buddy), "menubar" (an entry of the menu bar), "menu:NAME" (an entry of the menu NAME),
// "tab" (a tab's text), "page1" or "page2" (a button on the first, shown, or second, hidden,
// tab page). Items are named c0, c1... in order.
struct Item {
    std::string where;
    // Qt's mnemonic markup: '&' marks the next letter as the Alt+letter, and "&&" shows one
    // ampersand without marking anything, so "Save && &Close" is reached by C alone.
    const char* text;
};

// One test instance; `name` labels it and `items` are built, in order, into a single window.
struct ClashCase {
    const char* name;
    std::vector<Item> items;
    // "path property ← the other's path" of each clash found.
    std::set<std::string> expected;
};

std::vector<ClashCase> ClashCases() {
    // Each expected string starts with the path built from the object names set below and ends
    // with the other item's path; in two_buttons, "&Apply" (c0) and "&Abort" (c1) share A and are
    // reported on c1 against c0. Tab texts get no object name, so their clash lands on the tab bar
    // with property "tab 2". A menu bar entry is reported under "menu", with its path directly
    // under Win.
    return {
        {"two_entries_of_a_menu",
         {{"menu:mEdit", "&Copy"}, {"menu:mEdit", "&Cut"}, {"menu:mEdit", "&Paste"}},
         {"Win/mEdit/c1 text <- Win/mEdit/c0"}},
        {"entries_of_two_menus", {{"menu:mEdit", "&Copy"}, {"menu:mView", "&Cut"}}, {}},
        {"two_buttons",
         {{"button", "&Apply"}, {"button", "&Abort"}},
         {"Win/central/c1 text <- Win/central/c0"}},
        {"letters_differ_in_case_only",
         {{"button", "&apply"}, {"button", "&Abort"}},
         {"Win/central/c1 text <- Win/central/c0"}},
        {"an_escaped_ampersand_is_no_mnemonic",
         {{"button", "Save && &Close"}, {"button", "&Save"}, {"button", "&&Close"}},
         {}},
        {"a_label_without_buddy_has_none", {{"label", "&Name"}, {"button", "&New"}}, {}},
        {"a_label_with_buddy",
         {{"buddy", "&Name"}, {"button", "&New"}},
         {"Win/central/c1 text <- Win/central/c0"}},
        {"menu_bar_entry_and_button",
         {{"menubar", "&Hilfe"}, {"button", "&Hinzufügen"}},
         {"Win/c0 menu <- Win/central/c1"}},
        {"two_tabs",
         {{"tab", "&General"}, {"tab", "&Graphics"}},
         {"Win/central/tabs/QTabBar tab 2 <- Win/central/tabs/QTabBar"}},
        {"buttons_on_a_hidden_tab_page", {{"page1", "&Apply"}, {"page2", "&Abort"}}, {}},
        {"menu_entry_and_button_reach_different_places",
         {{"menu:mEdit", "&Copy"}, {"button", "&Cancel"}},
         {}},
    };
}

// Parameterised over ClashCases(); it holds no state of its own.
class MnemonicClashTest : public ::testing::TestWithParam<ClashCase> {};

TEST_P(MnemonicClashTest, FindsItemsWithTheSameLetterReachedTogether) {
    const ClashCase& c = GetParam();
    // The object names "Win", "central" and "tabs" become the path segments that the expected
    // strings spell out.
    QMainWindow window;
    window.setObjectName(QStringLiteral("Win"));
    auto* central = new QWidget(&window);
    central->setObjectName(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    window.setCentralWidget(central);
    QTabWidget* tabs = nullptr;
    // Made on the first tab or page item only, so cases without one have no tab widget and all tab
    // items share one.
    auto tabWidget = [&] {
        if (tabs == nullptr) {
            tabs = new QTabWidget(central);
            tabs->setObjectName(QStringLiteral("tabs"));
            layout->addWidget(tabs);
        }
        return tabs;
    };
    for (std::size_t i = 0; i < c.items.size(); ++i) {
        const Item& item = c.items[i];
        // Numbered by position among all items, so a tab item uses up its index even though
        // nothing gets that name.
        const QString name = QStringLiteral("c%1").arg(i);
        const QString text = QString::fromUtf8(item.text);
        QObject* made = nullptr;
        if (item.where == "button") {
            made = new QPushButton(text, central);
            layout->addWidget(static_cast<QWidget*>(made));
        } else if (item.where == "label" || item.where == "buddy") {
            auto* label = new QLabel(text, central);
            layout->addWidget(label);
            if (item.where == "buddy") {
                auto* edit = new QLineEdit(central);
                layout->addWidget(edit);
                label->setBuddy(edit);
            }
            made = label;
        } else if (item.where == "menubar") {
            made = window.menuBar()->addMenu(text);
        } else if (item.where.starts_with("menu:")) {
            const QString menuName = QString::fromStdString(item.where.substr(5));
            // Looked up by object name, so every "menu:NAME" item lands in one menu; the menu's
            // own title has no '&', so it adds no letter of its own.
            auto* menu = window.menuBar()->findChild<QMenu*>(menuName);
            if (menu == nullptr) {
                menu = window.menuBar()->addMenu(menuName);
                menu->setObjectName(menuName);
            }
            made = menu->addAction(text);
        } else if (item.where == "tab") {
            tabWidget()->addTab(new QWidget, text);
        } else if (item.where == "page1" || item.where == "page2") {
            QTabWidget* t = tabWidget();
            // Both pages are added on the first page item, whatever its number, so "page1" is
            // always index 0, the current and shown page, and "page2" stays hidden; their "Page"
            // titles carry no mnemonic.
            while (t->count() < 2) {
                auto* page = new QWidget;
                page->setObjectName(QStringLiteral("page%1").arg(t->count() + 1));
                new QVBoxLayout(page);
                t->addTab(page, QStringLiteral("Page"));
            }
            QWidget* page = t->widget(item.where == "page1" ? 0 : 1);
            made = new QPushButton(text, page);
            page->layout()->addWidget(static_cast<QWidget*>(made));
        }
        if (made != nullptr) made->setObjectName(name);
    }
    // Shown before the check, so what counts as hidden (the second tab page) matches what a user
    // sees.
    window.show();
    Settle();
    const std::vector<LayoutFinding> findings = LayoutCheck().Check(&window);
    std::set<std::string> found;
    for (const LayoutFinding& f : findings) {
        if (f.kind != LayoutFinding::Kind::MnemonicClash) continue;
        // The other item is named with its property and text after its path.
        const QString other = f.other.section(QLatin1Char(' '), 0, 0);
        found.insert(f.path.toStdString() + " " + f.property.toStdString() + " <- " +
                     other.toStdString());
    }
    // On a mismatch the text of every finding is printed, not only the clashes.
    EXPECT_EQ(found, c.expected) << LayoutCheck::Text(findings).toStdString();
}

// One test instance per entry of ClashCases().
INSTANTIATE_TEST_SUITE_P(Mnemonics, MnemonicClashTest, ::testing::ValuesIn(ClashCases()),
                         CaseName());

}  // namespace
}  // namespace parvox::qtbridge::testing
