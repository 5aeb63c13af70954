// tr() and the walk in one application: texts a window got already translated, from tr() in a
// constructor or from a uic form built later, follow every switch that comes after.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/Translator.h"
#include "support/ProjectText.h"
#include "support/TempDir.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::TempDir;

// What an application's class calls tr() with: the class as context.
QString Tr(const char* source, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("InvoiceEditor", source, disambiguation);
}

// A main window that sets its texts once, through tr(), in its constructor.
class InvoiceEditor : public QMainWindow {
public:
    InvoiceEditor() {
        setWindowTitle(Tr("Invoice editor"));
        auto* central = new QWidget(this);
        auto* layout = new QVBoxLayout(central);
        openVerb = new QPushButton(Tr("Open", "verb"), central);
        openDoor = new QLabel(Tr("Open", "door"), central);
        save = new QPushButton(Tr("Save"), central);  // a class context from Qt's own files
        kinds = new QComboBox(central);
        kinds->addItems({Tr("Invoice"), Tr("Credit note")});
        for (QWidget* w : {static_cast<QWidget*>(openVerb), static_cast<QWidget*>(openDoor),
                           static_cast<QWidget*>(save), static_cast<QWidget*>(kinds)}) {
            layout->addWidget(w);
        }
        setCentralWidget(central);
    }
    QPushButton* openVerb;
    QLabel* openDoor;
    QPushButton* save;
    QComboBox* kinds;
};

const std::string kProject = parvox::testing::ProjectText({
    "[settings]",
    "version=1",
    "name=Invoices",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "id=fr",
    "[entries]",
    "text_id=Invoice editor",
    "text_de=Rechnungseditor",
    "text_fr=Éditeur de factures",
    "text_id=Open",
    "text_de=Öffnen",
    "text_fr=Ouvrir",
    "context=verb",
    "text_id=Open",
    "text_de=Offen",
    "text_fr=Ouvert",
    "context=door",
    "text_id=Save",
    "text_de=Sichern",
    "text_fr=Enregistrer",
    "context=InvoiceEditor|",
    "text_id=Invoice",
    "text_de=Rechnung",
    "text_fr=Facture",
    "text_id=Credit note",
    "text_de=Gutschrift",
    "text_fr=Avoir",
    "text_id=Settings",
    "text_de=Einstellungen",
    "text_fr=Paramètres",
});

struct Shown {
    const char* what;
    std::function<QString(const InvoiceEditor&)> read;
    const char* en;
    const char* de;
    const char* fr;
};

const std::vector<Shown> kShown = {
    {"window title", [](const InvoiceEditor& w) { return w.windowTitle(); }, "Invoice editor",
     "Rechnungseditor", "Éditeur de factures"},
    {"verb", [](const InvoiceEditor& w) { return w.openVerb->text(); }, "Open", "Öffnen", "Ouvrir"},
    {"door", [](const InvoiceEditor& w) { return w.openDoor->text(); }, "Open", "Offen", "Ouvert"},
    {"class context", [](const InvoiceEditor& w) { return w.save->text(); }, "Save", "Sichern",
     "Enregistrer"},
    {"combo item", [](const InvoiceEditor& w) { return w.kinds->itemText(1); }, "Credit note",
     "Gutschrift", "Avoir"},
};

const char* In(const Shown& s, const std::string& id) {
    return id == "de" ? s.de : id == "fr" ? s.fr : s.en;
}

class TrAndWalkTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Load(manager, dir.Write("invoices.lng", kProject)));
        ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    }
    void TearDown() override { QCoreApplication::removeTranslator(&translator); }

    TempDir dir;
    TLanguageManager manager;
    Translator translator{nullptr, &manager};
};

// Built while German shows: every text was German before the walk first saw it.
TEST_F(TrAndWalkTest, TextsSetThroughTrFollowEachSwitch) {
    manager.SetLanguage(u"de");
    Settle();
    InvoiceEditor window;
    for (const Shown& s : kShown) ASSERT_EQ(s.read(window), QString::fromUtf8(s.de)) << s.what;
    AutoRetranslator retranslator(nullptr, AutoRetranslator::Scope::WatchedWindows, &manager);
    retranslator.Watch(&window);
    // Through the source language and back: an entry's context is kept while its source shows.
    for (const std::string id : {"fr", "en", "de", "en", "fr", "de"}) {
        manager.SetLanguage(FromUtf8(id));
        Settle();
        for (const Shown& s : kShown) {
            EXPECT_EQ(s.read(window), QString::fromUtf8(In(s, id))) << s.what << " in " << id;
        }
    }
}

// A dialog made later by uic's setupUi() (tr() again) while French shows, found by a
// retranslator that passes over every window.
TEST_F(TrAndWalkTest, ADialogBuiltLaterFollowsToo) {
    AutoRetranslator retranslator(nullptr, AutoRetranslator::Scope::AllTopLevelWidgets, &manager);
    manager.SetLanguage(u"fr");
    Settle();
    QDialog dialog;
    dialog.setWindowTitle(QCoreApplication::translate("SettingsDialog", "Settings"));
    ASSERT_EQ(dialog.windowTitle(), QString::fromUtf8("Paramètres"));
    for (const auto& [id, title] : {std::pair{"de", "Einstellungen"}, std::pair{"en", "Settings"},
                                    std::pair{"fr", "Paramètres"}}) {
        manager.SetLanguage(FromUtf8(id));
        Settle();
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(title)) << id;
    }
}

}  // namespace
}  // namespace parvox::qtbridge::testing
