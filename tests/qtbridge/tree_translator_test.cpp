// The walk over Qt object trees: switching back and forth, texts the application or the user
// changed, widgets added and deleted between passes, exclusions.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>
#include <memory>
#include <set>

#include "BridgeTesting.h"
#include "parvox/qtbridge/TreeTranslator.h"

namespace parvox::qtbridge::testing {
namespace {

using TreeTranslatorTest = BridgeTest;

// After every switch in twenty rounds, the pass must give the expected texts and keep the combo
// box's current index at 1. From round two on, the counts of tracked objects and texts must equal
// those recorded for the same language.
TEST_F(TreeTranslatorTest, SwitchesBackAndForthTwentyTimes) {
    BridgeForm form;
    TreeTranslator walker;
    walker.Translate(&form);
    ExpectTexts(form, "en", "at start");
    // Memory per text is that of one pass, whatever the number of passes. (An object is
    // remembered from the first pass that wrote one of its texts on: "Name:" only in French.)
    std::map<std::string, std::pair<std::size_t, std::size_t>> firstRound;
    for (int round = 0; round < 20; ++round) {
        for (const char* id : kCycle) {
            Switch(id);
            walker.Translate(&form);
            const std::string when = "in round " + std::to_string(round);
            ExpectTexts(form, id, when.c_str());
            // Rewriting the combo box's item texts must not reset its selection.
            EXPECT_EQ(form.colors->currentIndex(), 1) << when;
            const auto tracked = std::make_pair(walker.TrackedObjects(), walker.TrackedTexts());
            // Round zero's entry is overwritten by round one's, so the baseline is taken after
            // every language has had a pass.
            if (round <= 1) {
                firstRound[id] = tracked;
            } else {
                EXPECT_EQ(tracked, firstRound[id]) << id << " " << when;
            }
        }
    }
    // More than 40 texts are tracked while German shows.
    EXPECT_GT(firstRound["de"].second, 40u);
    EXPECT_EQ(firstRound["en"].second, 0u);  // every text is its own source again
    EXPECT_EQ(firstRound["en"].first, 0u);   // so nothing is kept of any object
}

// Typed text, a suffix set by code and an editable combo box's edit text must survive every pass,
// even though the project translates Red and Green. Only the combo box's items are rewritten.
TEST_F(TreeTranslatorTest, TextTheUserTypedSurvives) {
    BridgeForm form;
    auto* notes = new QTextEdit(form.centralWidget());
    auto* count = new QSpinBox(form.centralWidget());
    count->setSuffix(" Red");
    auto* editable = new QComboBox(form.centralWidget());
    editable->setEditable(true);
    editable->addItems({"Red", "Green"});
    TreeTranslator walker;
    walker.Translate(&form);
    // Typed texts that the project could translate.
    QTest::keyClicks(form.nameEdit, "Red");
    QTest::keyClicks(notes, "Green");
    // Clearing first, so the typed text replaces the shown item text instead of adding to it.
    editable->lineEdit()->clear();
    QTest::keyClicks(editable->lineEdit(), "Blue");
    for (const char* id : {"de", "fr", "en", "de"}) {
        Switch(id);
        walker.Translate(&form);
        EXPECT_EQ(form.nameEdit->text(), "Red") << id;
        EXPECT_EQ(notes->toPlainText(), "Green") << id;
        EXPECT_EQ(editable->currentText(), "Blue") << id;
        EXPECT_EQ(count->text(), "0 Red") << id;
        ExpectTexts(form, id);
    }
    // Index 0 held Red, and the last switch was to German.
    EXPECT_EQ(editable->itemText(0), "Rot");  // its items are still translated
}

// Texts set by the application between passes, and what they must read afterwards.
struct Change {
    // Names the kind of text, for failure messages.
    const char* what;
    // set writes a text to one fixed place in the form, and read reads the same place back.
    std::function<void(BridgeForm&, const QString&)> set;
    std::function<QString(const BridgeForm&)> read;
};

// The indices assume the form's own layout: combo item 2, list item 1, tab 1, tool box item 1 and
// header column 0 must exist.
std::vector<Change> Changes() {
    using F = BridgeForm&;
    using C = const BridgeForm&;
    return {
        {"label", [](F f, const QString& t) { f.nameLabel->setText(t); },
         [](C f) { return f.nameLabel->text(); }},
        {"window title", [](F f, const QString& t) { f.setWindowTitle(t); },
         [](C f) { return f.windowTitle(); }},
        {"action", [](F f, const QString& t) { f.save->setText(t); },
         [](C f) { return f.save->text(); }},
        {"menu title", [](F f, const QString& t) { f.editMenu->setTitle(t); },
         [](C f) { return f.editMenu->title(); }},
        {"combo item", [](F f, const QString& t) { f.colors->setItemText(2, t); },
         [](C f) { return f.colors->itemText(2); }},
        {"list item", [](F f, const QString& t) { f.list->item(1)->setText(t); },
         [](C f) { return f.list->item(1)->text(); }},
        {"tree cell", [](F f, const QString& t) { f.redItem->setText(1, t); },
         [](C f) { return f.redItem->text(1); }},
        {"tab", [](F f, const QString& t) { f.tabs->setTabText(1, t); },
         [](C f) { return f.tabs->tabText(1); }},
        {"tool box item", [](F f, const QString& t) { f.toolBox->setItemText(1, t); },
         [](C f) { return f.toolBox->itemText(1); }},
        {"table header",
         [](F f, const QString& t) { f.table->horizontalHeaderItem(0)->setText(t); },
         [](C f) { return f.table->horizontalHeaderItem(0)->text(); }},
    };
}

// For each kind of text, with a fresh form and walker, a text the application writes after a pass
// replaces the remembered source. The test tries, in turn, an English source, an already
// translated text, a text no entry has, and an empty text.
TEST_F(TreeTranslatorTest, ATextTheApplicationSetIsANewSource) {
    for (const Change& change : Changes()) {
        BridgeForm form;
        TreeTranslator walker;
        Switch("de");
        walker.Translate(&form);
        // An English source, a German one, and an emptied text, each set while German shows.
        change.set(form, "Cancel");
        Switch("fr");
        walker.Translate(&form);
        EXPECT_EQ(change.read(form), "Annuler") << change.what;
        Switch("en");
        walker.Translate(&form);
        EXPECT_EQ(change.read(form), "Cancel") << change.what;
        Switch("de");
        walker.Translate(&form);
        EXPECT_EQ(change.read(form), "Abbrechen") << change.what;
        // Set already translated (German for "Row"): the entry's text in each language.
        change.set(form, "Zeile");
        for (const auto& [id, expected] : {std::pair{"fr", "Ligne"}, std::pair{"en", "Row"},
                                           std::pair{"de", "Zeile"}, std::pair{"fr", "Ligne"}}) {
            Switch(id);
            walker.Translate(&form);
            EXPECT_EQ(change.read(form), expected) << change.what << " in " << id;
        }
        change.set(form, "Zeilenabstand");  // no entry has this text: it stays
        Switch("de");
        walker.Translate(&form);
        EXPECT_EQ(change.read(form), "Zeilenabstand") << change.what;
        // An emptied text must not get the old source back on the next pass.
        change.set(form, "");
        Switch("de");
        walker.Translate(&form);
        EXPECT_EQ(change.read(form), "") << change.what;
        // Back to English, so the next kind of text starts from the primary language.
        Switch("en");
    }
}

// Everything added after a German pass, whether in English or already in German, must be
// translated in each later language. The inserts in front shift existing tabs, items and the combo
// box's selection, and these must keep their own texts.
TEST_F(TreeTranslatorTest, WidgetsAndItemsAddedAfterAPassAreTranslatedByTheNext) {
    BridgeForm form;
    TreeTranslator walker;
    Switch("de");
    walker.Translate(&form);
    // Added in German or in English: the next pass finds their sources either way.
    auto* cancel = new QPushButton("Cancel", form.centralWidget());
    auto* later = new QGroupBox("Details", form.centralWidget());
    auto* inner = new QCheckBox("Show details", later);
    QAction* added = form.fileMenu->addAction("Clear List");
    // In front, so the others move; in German, as the last pass wrote "Advanced".
    form.tabs->insertTab(0, new QWidget, "Erweitert");
    form.list->insertItem(0, "Second");
    form.colors->insertItem(0, "Blue");
    new QTreeWidgetItem(form.tree, QStringList{"Value"});
    form.toolBox->insertItem(0, new QWidget, "Page two");
    // Inserting Blue in front moved the selected entry from index 1 to index 2, and the passes
    // must keep it there.
    EXPECT_EQ(form.colors->currentIndex(), 2);
    for (const char* id : {"fr", "en", "de", "fr"}) {
        Switch(id);
        walker.Translate(&form);
        const bool de = std::strcmp(id, "de") == 0;
        const bool fr = std::strcmp(id, "fr") == 0;
        EXPECT_EQ(cancel->text(), de ? "Abbrechen" : fr ? "Annuler" : "Cancel") << id;
        EXPECT_EQ(later->title(), de ? "Einzelheiten" : fr ? "Détails" : "Details") << id;
        EXPECT_EQ(inner->text(), QString::fromUtf8(de   ? "Details anzeigen"
                                                   : fr ? "Afficher les détails"
                                                        : "Show details"))
            << id;
        EXPECT_EQ(added->text(), de ? "Liste leeren" : fr ? "Vider la liste" : "Clear List") << id;
        // Tab 0 is the inserted Erweitert, and tab 2 is the form's Advanced after it moved right,
        // so both read the same.
        for (int tab : {0, 2}) {
            EXPECT_EQ(form.tabs->tabText(tab), QString::fromUtf8(de   ? "Erweitert"
                                                                 : fr ? "Avancé"
                                                                      : "Advanced"))
                << id;
        }
        EXPECT_EQ(form.tabs->tabText(1), QString::fromUtf8(de   ? "Allgemein"
                                                           : fr ? "Général"
                                                                : "General"))
            << id;
        EXPECT_EQ(form.list->item(0)->text(), QString::fromUtf8(de   ? "Zweiter"
                                                                : fr ? "Deuxième"
                                                                     : "Second"))
            << id;
        EXPECT_EQ(form.list->item(1)->text(), de ? "Erster" : fr ? "Premier" : "First") << id;
        EXPECT_EQ(form.colors->itemText(0), de ? "Blau" : fr ? "Bleu" : "Blue") << id;
        EXPECT_EQ(form.colors->currentIndex(), 2) << id;
        // The new tree item is appended, so it sits at index 1, behind the form's first top-level
        // item.
        EXPECT_EQ(form.tree->topLevelItem(1)->text(0), de ? "Wert" : fr ? "Valeur" : "Value") << id;
        EXPECT_EQ(form.toolBox->itemText(0), de   ? "Seite zwei"
                                             : fr ? "Page deux"
                                                  : "Page two")
            << id;
        EXPECT_EQ(form.toolBox->itemText(1), de ? "Seite eins" : fr ? "Page un" : "Page one") << id;
        EXPECT_EQ(form.windowTitle(), QString::fromUtf8(de   ? "Brückentest"
                                                        : fr ? "Test du pont"
                                                             : "Bridge Test"))
            << id;
    }
}

// Each round passes over the tab widget, the menu, a list of two roots and then the whole form, in
// every language.
TEST_F(TreeTranslatorTest, APassOverAPartLeavesTheWholeRightForTheNextPass) {
    // A part translated on its own (a widget added later, say) is met again by the next pass
    // over the whole window: its items and actions must not count as seen, nor its texts lose
    // their sources.
    BridgeForm form;
    TreeTranslator walker;
    for (int round = 0; round < 3; ++round) {
        for (const char* id : kCycle) {
            Switch(id);
            walker.Translate(form.tabs);
            walker.Translate(form.fileMenu);
            // The QObjectList overload takes several roots in one pass.
            walker.Translate(QObjectList{form.tree, form.toolBar});
            walker.Translate(&form);
            ExpectTexts(form, id, ("in round " + std::to_string(round)).c_str());
        }
    }
}

// After each pass, a sorted list and tree must hold their items in the current language's order.
// For example, fr gives Bleu, Rouge, Vert where en gives Blue, Green, Red, so red comes before
// green only in French.
TEST_F(TreeTranslatorTest, SortedViewsStaySortedAndRight) {
    QListWidget list;
    list.addItems({"Red", "Green", "Blue"});
    list.setSortingEnabled(true);
    list.sortItems();
    QTreeWidget tree;
    for (const char* text : {"Red", "Green", "Blue"}) new QTreeWidgetItem(&tree, QStringList{text});
    tree.setSortingEnabled(true);
    tree.sortByColumn(0, Qt::AscendingOrder);
    TreeTranslator walker;
    const std::map<std::string, QStringList> sorted = {{"de", {"Blau", "Grün", "Rot"}},
                                                       {"fr", {"Bleu", "Rouge", "Vert"}},
                                                       {"en", {"Blue", "Green", "Red"}}};
    for (int round = 0; round < 3; ++round) {
        for (const char* id : kCycle) {
            Switch(id);
            // One pass covers both views.
            walker.Translate(QObjectList{&list, &tree});
            QStringList inList, inTree;
            for (int i = 0; i < 3; ++i) {
                inList << list.item(i)->text();
                inTree << tree.topLevelItem(i)->text(0);
            }
            EXPECT_EQ(inList, sorted.at(id)) << id;
            EXPECT_EQ(inTree, sorted.at(id)) << id;
        }
    }
}

// Objects and items deleted after a German pass must leave what the walker tracks, and objects
// created afterwards must not inherit remembered sources.
TEST_F(TreeTranslatorTest, WidgetsDeletedBetweenPassesAreForgotten) {
    BridgeForm form;
    TreeTranslator walker;
    Switch("de");
    walker.Translate(&form);
    const std::size_t objects = walker.TrackedObjects();
    // Objects, a subtree, a menu, an action shared by a menu and a tool bar, and items.
    delete form.group;
    delete form.recent;
    delete form.open;
    delete form.tabs->widget(0);
    delete form.list->takeItem(0);
    delete form.redItem;
    form.colors->removeItem(0);
    delete form.toolBox->widget(1);
    // The count falls before any new pass, so the deletions themselves are noticed.
    EXPECT_LT(walker.TrackedObjects(), objects);
    // New objects may now take the addresses of the deleted ones; their text is no entry's.
    std::vector<std::unique_ptr<QGroupBox>> fresh;
    // Fifty allocations make it likely that some reuse a freed address.
    for (int i = 0; i < 50; ++i) fresh.push_back(std::make_unique<QGroupBox>("Einzelheit"));
    for (const char* id : {"fr", "en", "de"}) {
        Switch(id);
        walker.Translate(&form);
        for (const auto& label : fresh) walker.Translate(label.get());
        const bool de = std::strcmp(id, "de") == 0;
        const bool fr = std::strcmp(id, "fr") == 0;
        // Name: is the same in German, so only French differs.
        EXPECT_EQ(form.nameLabel->text(), fr ? "Nom :" : "Name:") << id;
        EXPECT_EQ(form.tabs->tabText(0), QString::fromUtf8(de   ? "Erweitert"
                                                           : fr ? "Avancé"
                                                                : "Advanced"))
            << id;
        EXPECT_EQ(form.list->item(0)->text(), QString::fromUtf8(de   ? "Zweiter"
                                                                : fr ? "Deuxième"
                                                                     : "Second"))
            << id;
        // With Red removed, Green is item 0 and the selection has moved from 1 to 0.
        EXPECT_EQ(form.colors->itemText(0), QString::fromUtf8(de   ? "Grün"
                                                              : fr ? "Vert"
                                                                   : "Green"))
            << id;
        EXPECT_EQ(form.colors->currentIndex(), 0) << id;
        EXPECT_EQ(form.toolBox->itemText(0), de ? "Seite eins" : fr ? "Page un" : "Page one") << id;
        // Whatever was remembered at that address is gone.
        for (const auto& box : fresh) EXPECT_EQ(box->title(), "Einzelheit") << id;
    }
    // A pass after the boxes are freed must not touch them.
    fresh.clear();
    walker.Translate(&form);
}

TEST_F(TreeTranslatorTest, ExcludedClassesAndObjectsKeepTheirTexts) {
    struct Case {
        const char* name;
        std::function<void(TreeTranslator&, BridgeForm&)> exclude;
        std::vector<std::function<QString(const BridgeForm&)>> untouched;
    };
    using F = const BridgeForm&;
    // The class cases configure the walker, while the object and property cases only mark the
    // form's objects. IgnoreClass<QAbstractButton> must also cover subclasses, and excluding
    // QGroupBox must spare the widgets inside the group.
    const std::vector<Case> cases = {
        {"a class and its subclasses",
         [](TreeTranslator& w, BridgeForm&) { w.IgnoreClass<QAbstractButton>(); },
         {[](F f) { return f.details->text(); }, [](F f) { return f.apply->text(); },
          [](F f) { return f.apply->toolTip(); }}},
        {"a class with what is under it",
         [](TreeTranslator& w, BridgeForm&) { w.IgnoreClass(QGroupBox::staticMetaObject); },
         {[](F f) { return f.group->title(); }, [](F f) { return f.details->text(); }}},
        {"one object",
         [](TreeTranslator&, BridgeForm& f) { TreeTranslator::SetIgnored(f.nameLabel); },
         {[](F f) { return f.nameLabel->text(); }}},
        {"a menu, by its property",
         [](TreeTranslator&, BridgeForm& f) { f.recent->setProperty("parvoxIgnore", true); },
         {[](F f) { return f.recent->title(); }, [](F f) { return f.clear->text(); }}},
    };
    for (const Case& c : cases) {
        BridgeForm form;
        TreeTranslator walker;
        // Excluded before the first pass, so that pass already respects it.
        c.exclude(walker, form);
        Switch("fr");
        walker.Translate(&form);
        // A form built while English shows and never walked gives the source texts to compare
        // with.
        BridgeForm english;
        for (const auto& read : c.untouched) EXPECT_EQ(read(form), read(english)) << c.name;
        EXPECT_EQ(form.windowTitle(), "Test du pont") << c.name;  // the rest is translated
        EXPECT_EQ(form.toolBox->itemText(0), "Page un") << c.name;
        // Back to English, so the next case's English form reads its sources.
        Switch("en");
    }
    // Opting back in, and forgetting the classes.
    BridgeForm form;
    TreeTranslator walker;
    // Adding then clearing the ignored classes, and marking then unmarking the group, must leave
    // nothing excluded, so the German pass translates everything.
    walker.IgnoreClass<QLabel>();
    TreeTranslator::SetIgnored(form.group);
    TreeTranslator::SetIgnored(form.group, false);
    walker.ClearIgnoredClasses();
    Switch("de");
    walker.Translate(&form);
    ExpectTexts(form, "de");
}

// Changing the action's text during the form's pass fires the slot, which asks the same walker to
// translate another window. By the time the outer call returns, both the form and other must be
// translated.
TEST_F(TreeTranslatorTest, APassAskedForDuringAPassFollowsIt) {
    BridgeForm form;
    // Cancel is a source the project translates, so the result shows whether the requested pass
    // ran.
    QLabel other("Cancel");
    TreeTranslator walker;
    // An application that translates another window whenever an action changes.
    QObject::connect(form.open, &QAction::changed, &other, [&] { walker.Translate(&other); });
    Switch("de");
    walker.Translate(&form);
    ExpectTexts(form, "de");
    EXPECT_EQ(other.text(), "Abbrechen");
}

TEST_F(TreeTranslatorTest, ADeepTreeNeedsNoDeepStack) {
    // Deeper than a walk by recursion could go on the test's stack, with sanitizers' frames.
    constexpr int kDepth = 200'000;
    std::vector<QObject*> chain;
    chain.reserve(kDepth);
    chain.push_back(new QObject);
    // Each object is the parent of the next, giving one chain 200,000 deep with the action at its
    // end.
    for (int i = 1; i < kDepth; ++i) chain.push_back(new QObject(chain.back()));
    auto* leaf = new QAction("Settings", chain.back());
    TreeTranslator walker;
    Switch("de");
    // A pass from the root must reach the action at the bottom.
    walker.Translate(chain.front());
    EXPECT_EQ(leaf->text(), "Einstellungen");
    // Freed from the bottom up: Qt itself deletes children by recursion.
    delete leaf;
    // Going from the deepest object up, each delete finds no children left, so Qt's recursion
    // stays one level deep.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) delete *it;
}

}  // namespace
}  // namespace parvox::qtbridge::testing
