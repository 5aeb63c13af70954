// Collecting a Qt widget tree's texts into a project: the source texts the walk would look up,
// whatever language shows, each with the object that holds it; nothing in the window changes.
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QDoubleSpinBox>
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
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/Project.h"
#include "parvox/qtbridge/TreeTranslator.h"
#include "support/CaseName.h"
#include "support/ProjectLines.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::EntryLines;
using parvox::testing::EntryParts;
using parvox::testing::ReadProjectFile;

using parvox::testing::CaseName;

// Names the objects of the form as a .ui file would, but for a few left unnamed on purpose.
void NameObjects(BridgeForm& f) {
    f.setObjectName("bridgeForm");
    f.fileMenu->setObjectName("menuFile");
    f.open->setObjectName("actionOpen");
    f.save->setObjectName("actionSave");
    f.recent->setObjectName("menuRecent");
    // f.clear: unnamed, in the menu that made it (menuRecent).
    f.editMenu->setObjectName("menuEdit");
    f.toolBar->setObjectName("toolBar");
    f.more->setObjectName("btnMore");
    // f.settings: unnamed, in an unnamed menu of btnMore.
    f.nameLabel->setObjectName("lblName");
    f.nameEdit->setObjectName("editName");
    f.colors->setObjectName("cmbColors");
    f.details->setObjectName("chkDetails");
    f.group->setObjectName("grpDetails");
    f.tabs->setObjectName("tabs");  // the texts are in its tab bar, which Qt names qt_...
    f.tree->setObjectName("treeColors");
    f.list->setObjectName("lstItems");
    f.table->setObjectName("tblValues");
    f.toolBox->setObjectName("toolBox");
    f.apply->setObjectName("btnApply");
    // f.rich: unnamed, in the unnamed central widget of bridgeForm.
    f.count->setObjectName("spnCount");
    f.rate->setObjectName("spnRate");
}

// A named form with a dock widget, and two excluded widgets whose texts the project
// translates.
struct NamedForm {
    NamedForm() {
        NameObjects(form);
        auto* dock = new QDockWidget("Details", &form);
        dock->setObjectName("dockDetails");
        form.addDockWidget(Qt::LeftDockWidgetArea, dock);
        auto* ignored = new QLabel("Cancel", form.centralWidget());
        ignored->setObjectName("lblIgnored");
        new QPushButton("Cancel", ignored);
        TreeTranslator::SetIgnored(ignored);
        auto* notes = new QTextEdit(form.centralWidget());
        notes->setPlaceholderText("Cancel");
        walker.IgnoreClass<QTextEdit>();
    }
    BridgeForm form;
    TreeTranslator walker;
};

// A project with the test project's languages and no entries.
std::unique_ptr<TProject> EmptyProject() {
    auto project = ReadProjectFile(PARVOX_BRIDGE_DATA "/bridge.lng");
    project->Entries()->Clear();
    return project;
}

// An entry as the tests compare it: source text, then "@file:line:component" per occurrence.
std::vector<std::string> Occurrences(const TProject& project) {
    return EntryLines(project, EntryParts::Occurrences);
}

// The translations of each entry: "text en=... de=... fr=...".
std::vector<std::string> Translations(const TProject& project) {
    return EntryLines(project, EntryParts::Translations);
}

// What NamedForm gives, in the order of the walk: every text of bridge.lng but "Cancel",
// which only the excluded widgets hold, and the texts that Qt itself gives the parts of a tab
// bar and a dock widget, which the walk looks up as well. Not in it: texts that Qt derives or
// copies (the actions' icon texts and Save's tool tip, the tool bar's button for Open, a
// menu's action, the actions that show and hide the tool bar and the dock widget), and what
// the user typed.
const std::vector<std::string> kCollected = {
    "Bridge Test @bridgeForm:0:bridgeForm",
    "&File @bridgeForm:0:menuFile",
    "&Open... @bridgeForm:0:actionOpen",
    "Open a file @bridgeForm:0:actionOpen",
    "Opens a file from disk @bridgeForm:0:actionOpen",
    "&Save @bridgeForm:0:actionSave",
    "Recent &Files @bridgeForm:0:menuRecent",
    "Clear List @bridgeForm:0:menuRecent",
    "&Edit @bridgeForm:0:menuEdit",
    "Main Toolbar @bridgeForm:0:toolBar",
    "More @bridgeForm:0:btnMore",  // also Settings' icon text: the same place
    "More actions @bridgeForm:0:btnMore",
    "Settings @bridgeForm:0:btnMore",
    "Name: @bridgeForm:0:lblName",
    "Type your name @bridgeForm:0:editName",
    "Red @bridgeForm:0:cmbColors @bridgeForm:0:treeColors",
    "Green @bridgeForm:0:cmbColors",
    "Blue @bridgeForm:0:cmbColors",
    "Details @bridgeForm:0:grpDetails @bridgeForm:0:dockDetails",
    "Show details @bridgeForm:0:chkDetails",
    "Shows more @bridgeForm:0:chkDetails",
    "General @bridgeForm:0:tabs",
    "General settings @bridgeForm:0:tabs",
    "Advanced @bridgeForm:0:tabs",
    "Settings for experts @bridgeForm:0:tabs",
    "Scroll Left @bridgeForm:0:ScrollLeftButton",  // Qt's, as it names them
    "Scroll Right @bridgeForm:0:ScrollRightButton",
    "Column @bridgeForm:0:treeColors",
    "Value @bridgeForm:0:treeColors @bridgeForm:0:tblValues",
    "Colors @bridgeForm:0:treeColors",
    "Warm @bridgeForm:0:treeColors",
    "A warm color @bridgeForm:0:treeColors",
    "Warm colors come first @bridgeForm:0:treeColors",
    "First @bridgeForm:0:lstItems",
    "The first entry @bridgeForm:0:lstItems",
    "Second @bridgeForm:0:lstItems",
    "Picks the second entry @bridgeForm:0:lstItems",
    "Key @bridgeForm:0:tblValues",
    "Row @bridgeForm:0:tblValues",
    "Yes @bridgeForm:0:tblValues",
    "Answers the question @bridgeForm:0:tblValues",
    "Page one @bridgeForm:0:toolBox",
    "The first page @bridgeForm:0:toolBox",
    "Page two @bridgeForm:0:toolBox",
    "&Apply @bridgeForm:0:btnApply",
    "Apply the changes @bridgeForm:0:btnApply",
    "Applies every change @bridgeForm:0:btnApply",
    "Apply button @bridgeForm:0:btnApply",
    "<b>Bold</b> text @bridgeForm:0:bridgeForm",
    "Up to  @bridgeForm:0:spnCount",
    " files @bridgeForm:0:spnCount",
    "Rate:  @bridgeForm:0:spnRate",
    " per hour @bridgeForm:0:spnRate",
    // The dock widget's title buttons (Qt's, named qt_...).
    "Float @bridgeForm:0:dockDetails",
    "Undocks and re-attaches the dock widget @bridgeForm:0:dockDetails",
    "Close @bridgeForm:0:dockDetails",
    "Closes the dock widget @bridgeForm:0:dockDetails",
};

struct CollectCase {
    const char* name;
    std::vector<const char*> passes;  // the languages translated into before collecting
};

std::vector<CollectCase> CollectCases() {
    return {
        {"BeforeAnyPass", {}},
        {"InGerman", {"de"}},
        {"InFrenchAfterGerman", {"de", "fr"}},
        {"BackInEnglish", {"de", "en"}},
    };
}

class CollectTest : public BridgeTest, public ::testing::WithParamInterface<CollectCase> {};

TEST_P(CollectTest, GivesTheSourceTextsAndChangesNothing) {
    NamedForm named;
    const char* shown = "en";
    for (const char* id : GetParam().passes) {
        Switch(id);
        named.walker.Translate(&named.form);
        shown = id;
    }
    QTest::keyClicks(named.form.nameEdit, "Red");  // typed: no text of the program
    const std::size_t objects = named.walker.TrackedObjects();
    const std::size_t texts = named.walker.TrackedTexts();

    auto project = EmptyProject();
    named.walker.CollectTexts(&named.form, *project);
    EXPECT_EQ(Occurrences(*project), kCollected);
    for (const TEntry* entry : *project->Entries()) {
        ASSERT_EQ(entry->Translations()->Count(), 3);
        for (const TTranslation* translation : *entry->Translations()) {
            EXPECT_EQ(translation->Translation(), u"") << ToUtf8(entry->Name());
        }
    }

    // The window and the walker's memory are as they were: the next pass is right.
    ExpectTexts(named.form, shown, "after collecting");
    EXPECT_EQ(named.form.nameEdit->text(), "Red");
    EXPECT_EQ(named.walker.TrackedObjects(), objects);
    EXPECT_EQ(named.walker.TrackedTexts(), texts);
    Switch("fr");
    named.walker.Translate(&named.form);
    ExpectTexts(named.form, "fr", "in the pass after collecting");
}

INSTANTIATE_TEST_SUITE_P(Languages, CollectTest, ::testing::ValuesIn(CollectCases()), CaseName());

using CollectIntoTest = BridgeTest;

TEST_F(CollectIntoTest, EntriesKeepTheirTranslationsAndGainEachOccurrenceOnce) {
    NamedForm named;
    Switch("de");
    named.walker.Translate(&named.form);
    new QLabel("Not in the project", named.form.centralWidget());
    auto project = ReadProjectFile(PARVOX_BRIDGE_DATA "/bridge.lng");
    TEntry* apply = nullptr;
    for (TEntry* entry : *project->Entries()) {
        if (entry->Name() == u"&Apply") apply = entry;
    }
    ASSERT_NE(apply, nullptr);
    apply->Occurences()->Add(std::make_unique<TOccurence>(u"MainWindow.ui", 12, u"btnApply"));
    const std::vector<std::string> translations = Translations(*project);

    named.walker.CollectTexts(&named.form, *project);
    named.walker.CollectTexts(&named.form, *project);  // the same places again add nothing

    // Appended in the order of the walk: the label comes before the dock widget.
    std::vector<std::string> expected = translations;
    for (const char* text :
         {"Scroll Left", "Scroll Right", "Not in the project", "Float",
          "Undocks and re-attaches the dock widget", "Close", "Closes the dock widget"}) {
        expected.push_back(std::string(text) + " en= de= fr=");
    }
    EXPECT_EQ(Translations(*project), expected);
    for (const std::string& line : Occurrences(*project)) {
        if (line.rfind("&Apply ", 0) == 0) {
            EXPECT_EQ(line, "&Apply @MainWindow.ui:12:btnApply @bridgeForm:0:btnApply");
        } else if (line.rfind("Cancel", 0) == 0) {
            EXPECT_EQ(line, "Cancel");
        } else if (line.rfind("Not in the project", 0) == 0) {
            EXPECT_EQ(line, "Not in the project @bridgeForm:0:bridgeForm");
        } else {
            EXPECT_NE(std::find(kCollected.begin(), kCollected.end(), line), kCollected.end())
                << line;
        }
    }
}

TEST_F(CollectIntoTest, ATextTheApplicationSetSinceThePassIsItsOwnSource) {
    NamedForm named;
    Switch("de");
    named.walker.Translate(&named.form);
    // Set while German shows: in English, in German (an entry's translation, and a text no
    // entry has), emptied.
    named.form.nameLabel->setText("Cancel");
    named.form.colors->setItemText(0, "Zeile");
    named.form.colors->setItemText(1, "Zeilenabstand");
    named.form.apply->setToolTip("");
    auto project = EmptyProject();
    named.walker.CollectTexts(&named.form, *project);
    const std::vector<std::string> collected = Occurrences(*project);
    for (const char* line :
         {"Cancel @bridgeForm:0:lblName", "Zeilenabstand @bridgeForm:0:cmbColors",
          "Red @bridgeForm:0:treeColors"}) {
        EXPECT_NE(std::find(collected.begin(), collected.end(), line), collected.end()) << line;
    }
    // "Row" is also the table's row header: one entry with both places.
    EXPECT_NE(std::find(collected.begin(), collected.end(),
                        "Row @bridgeForm:0:cmbColors @bridgeForm:0:tblValues"),
              collected.end());
    for (const char* text : {"Name:", "Apply the changes"}) {
        for (const std::string& line : collected) EXPECT_NE(line.rfind(text, 0), 0u) << line;
    }
}

TEST_F(CollectIntoTest, FileAndComponentOfObjectsWithoutNames) {
    // No object up to the top has a name: the class names stand for them.
    QWidget window;
    new QLabel("Name:", &window);
    auto* tabs = new QTabWidget(&window);
    tabs->addTab(new QWidget, "General");
    auto project = EmptyProject();
    TreeTranslator walker;
    walker.CollectTexts(&window, *project);
    EXPECT_EQ(Occurrences(*project),
              (std::vector<std::string>{"Name: @QWidget:0:QLabel", "General @QWidget:0:QTabBar",
                                        "Scroll Left @QWidget:0:ScrollLeftButton",
                                        "Scroll Right @QWidget:0:ScrollRightButton"}));
    walker.CollectTexts(nullptr, *project);
    EXPECT_EQ(project->Entries()->Count(), 4);
}

TEST_F(CollectIntoTest, RunsWhileAPassIsUnderWay) {
    NamedForm named;
    QLabel other("Cancel");
    other.setObjectName("lblOther");
    auto project = EmptyProject();
    // An application that collects another window's texts whenever an action changes.
    QObject::connect(named.form.open, &QAction::changed, &other,
                     [&] { named.walker.CollectTexts(&other, *project); });
    Switch("de");
    named.walker.Translate(&named.form);
    ExpectTexts(named.form, "de");
    EXPECT_EQ(Occurrences(*project), (std::vector<std::string>{"Cancel @lblOther:0:lblOther"}));
}

}  // namespace
}  // namespace parvox::qtbridge::testing
