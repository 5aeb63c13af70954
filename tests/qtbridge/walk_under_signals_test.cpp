// The walk while the application's slots, run by the texts it writes, delete parts of the tree
// being walked: nothing freed may be touched, and every text that survives must come out
// translated.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <cstring>
#include <functional>
#include <set>
#include <utility>

#include "BridgeTesting.h"
#include "parvox/qtbridge/TreeTranslator.h"
#include "support/CaseName.h"

namespace parvox::qtbridge::testing {
namespace {

// A window whose texts all come from the project:
//   window ("Bridge Test")
//     outer ("Details") > middle > inner ("Settings"), which holds in this order
//       before ("Red"), trigger (an action, "Cancel"), after ("Green"), last ("Blue")
//     tail ("Value"), colors (a list: "Red", "Green")
//     menu ("&File"): open ("&Open..."), save ("&Save"), clearList ("Clear List")
// Every pointer turns null when its object goes.
struct AbusedWindow {
    AbusedWindow() {
        window = new QWidget;
        window->setWindowTitle("Bridge Test");
        outer = new QGroupBox("Details", window);
        middle = new QWidget(outer);
        inner = new QGroupBox("Settings", middle);
        before = new QLabel("Red", inner);
        trigger = new QAction("Cancel", inner);
        after = new QLabel("Green", inner);
        last = new QLabel("Blue", inner);
        tail = new QLabel("Value", window);
        colors = new QListWidget(window);
        colors->addItems({"Red", "Green"});
        menu = new QMenu("&File", window);
        open = menu->addAction("&Open...");
        save = menu->addAction("&Save");
        clearList = menu->addAction("Clear List");
    }
    ~AbusedWindow() { delete window.data(); }

    QPointer<QWidget> window;
    QPointer<QGroupBox> outer;
    QPointer<QWidget> middle;
    QPointer<QGroupBox> inner;
    QPointer<QLabel> before;
    QPointer<QAction> trigger;
    QPointer<QLabel> after;
    QPointer<QLabel> last;
    QPointer<QLabel> tail;
    QPointer<QListWidget> colors;
    QPointer<QMenu> menu;
    QPointer<QAction> open;
    QPointer<QAction> save;
    QPointer<QAction> clearList;
};

// ExpectAllIn(): every text that is left in the window (those of objects made during the pass
// too) reads as one of `texts`.
void ExpectAllIn(const AbusedWindow& w, const std::set<QString>& texts, const char* when) {
    if (w.window.isNull()) return;
    auto expect = [&](const QString& text, const QObject* holder) {
        EXPECT_TRUE(texts.count(text) == 1) << "'" << text.toStdString() << "' of "
                                            << holder->metaObject()->className() << " " << when;
    };
    expect(w.window->windowTitle(), w.window);
    for (const QLabel* label : w.window->findChildren<QLabel*>()) expect(label->text(), label);
    for (const QGroupBox* box : w.window->findChildren<QGroupBox*>()) expect(box->title(), box);
    for (const QAction* action : w.window->findChildren<QAction*>()) {
        if (!action->text().isEmpty()) expect(action->text(), action);
    }
    for (const QMenu* menu : w.window->findChildren<QMenu*>()) expect(menu->title(), menu);
    for (const QListWidget* list : w.window->findChildren<QListWidget*>()) {
        for (int i = 0; i < list->count(); ++i) expect(list->item(i)->text(), list);
    }
}

const std::set<QString> kGerman = {"Brückentest", "Einzelheiten", "Einstellungen", "Rot",
                                   "Abbrechen",   "Grün",         "Blau",          "Wert",
                                   "&Datei",      "Ö&ffnen...",   "&Speichern",    "Liste leeren"};
const std::set<QString> kFrench = {"Test du pont", "Détails",    "Réglages",     "Rouge",
                                   "Annuler",      "Vert",       "Bleu",         "Valeur",
                                   "&Fichier",     "&Ouvrir...", "&Enregistrer", "Vider la liste"};

struct AbuseCase {
    const char* name;
    // Connects `slot` to the change signal that runs it.
    std::function<void(AbusedWindow&, const std::function<void()>& slot)> watch;
    // What the slot does, the first time it runs.
    std::function<void(AbusedWindow&)> abuse;
    // Whether it deletes at once (else through deleteLater(), at the next turn of the loop).
    bool now = true;
};

void OnTrigger(AbusedWindow& w, const std::function<void()>& slot) {
    QObject::connect(w.trigger, &QAction::changed, slot);
}
void OnOpen(AbusedWindow& w, const std::function<void()>& slot) {
    QObject::connect(w.open, &QAction::changed, slot);
}

std::vector<AbuseCase> AbuseCases() {
    return {
        // The object being written, or what holds it.
        {"DeletesTheActionBeingWritten", OnTrigger, [](AbusedWindow& w) { delete w.trigger; }},
        {"DeletesItsParent", OnTrigger, [](AbusedWindow& w) { delete w.inner; }},
        {"DeletesAnAncestorThreeLevelsUp", OnTrigger, [](AbusedWindow& w) { delete w.outer; }},
        {"DeletesTheWholeWindow", OnTrigger, [](AbusedWindow& w) { delete w.window; }},
        {"TitleChangeDeletesTheWindow",
         [](AbusedWindow& w, const std::function<void()>& slot) {
             QObject::connect(w.window, &QWidget::windowTitleChanged, slot);
         },
         [](AbusedWindow& w) { delete w.window; }},
        {"ItemChangeDeletesTheList",
         [](AbusedWindow& w, const std::function<void()>& slot) {
             QObject::connect(w.colors, &QListWidget::itemChanged, slot);
         },
         [](AbusedWindow& w) { delete w.colors; }},
        // Siblings of the object being written.
        {"DeletesAnEarlierSibling", OnTrigger, [](AbusedWindow& w) { delete w.before; }},
        {"DeletesALaterSibling", OnTrigger, [](AbusedWindow& w) { delete w.after; }},
        // A menu rebuilt from the change of one of its actions.
        {"ClearsTheMenu", OnOpen, [](AbusedWindow& w) { w.menu->clear(); }},
        {"ClearsAndRebuildsTheMenu", OnOpen,
         [](AbusedWindow& w) {
             w.menu->clear();
             w.menu->addAction("&Save");
             w.menu->addAction("Clear List");
         }},
        // The same, at the next turn of the event loop.
        {"DeletesTheActionLater", OnTrigger, [](AbusedWindow& w) { w.trigger->deleteLater(); },
         false},
        {"DeletesTheWindowLater", OnTrigger, [](AbusedWindow& w) { w.window->deleteLater(); },
         false},
        {"DeletesTheMenuLater", OnOpen, [](AbusedWindow& w) { w.menu->deleteLater(); }, false},
    };
}

class WalkUnderSignalsTest : public BridgeTest, public ::testing::WithParamInterface<AbuseCase> {};

TEST_P(WalkUnderSignalsTest, TouchesNothingFreedAndTranslatesWhatSurvives) {
    const AbuseCase& c = GetParam();
    AbusedWindow w;
    TreeTranslator walker;
    bool ran = false;
    c.watch(w, [&] {
        if (!std::exchange(ran, true)) c.abuse(w);
    });
    Switch("de");
    walker.Translate(w.window.data());
    EXPECT_TRUE(ran);
    ExpectAllIn(w, kGerman, "after the pass");
    Settle();
    ExpectAllIn(w, kGerman, "after the events");
    // The walker goes on, with what it remembers of the objects that went forgotten.
    for (const char* id : {"fr", "de"}) {
        Switch(id);
        if (!w.window.isNull()) walker.Translate(w.window.data());
        ExpectAllIn(w, std::strcmp(id, "fr") == 0 ? kFrench : kGerman, id);
    }
    if (!c.now) return;
    // Deleted during the pass: the object is gone, not merely hidden.
    EXPECT_TRUE(w.trigger.isNull() || w.before.isNull() || w.after.isNull() || w.colors.isNull() ||
                w.open.isNull());
}

TEST_F(BridgeTest, AWindowAskedForDuringAPassAndDeletedBeforeItIsLeftAlone) {
    AbusedWindow w;
    auto* other = new QLabel("Cancel");
    QPointer<QLabel> survivor = new QLabel("Value");
    TreeTranslator walker;
    bool ran = false;
    QObject::connect(w.trigger, &QAction::changed, [&] {
        if (std::exchange(ran, true)) return;
        walker.Translate(QObjectList{other, survivor.data()});  // deferred to the pass's end
        delete other;
    });
    Switch("de");
    walker.Translate(w.window.data());
    EXPECT_TRUE(ran);
    ExpectAllIn(w, kGerman, "after the pass");
    EXPECT_EQ(survivor->text(), "Wert");
    delete survivor.data();
}

INSTANTIATE_TEST_SUITE_P(Slots, WalkUnderSignalsTest, ::testing::ValuesIn(AbuseCases()),
                         parvox::testing::CaseName());

}  // namespace
}  // namespace parvox::qtbridge::testing
