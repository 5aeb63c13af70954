/*
 * Checks that a Qt Designer main window shows every text in the language chosen from its Language
 * menu, at start and after repeated switches. Expect fills a Table with rows, each a place, its
 * text in English, German and French, and a reader that fetches what the window shows when called.
 * Checker switches by triggering a menu action and running the event loop, then Verify compares
 * every row, sweeps all texts the window shows against the texts of that language, and checks the
 * plural forms of the selection count. RunTextCheck first does what a user would (types a name,
 * picks a choice, adds a document), then verifies English, then each round German, French and
 * English. It returns 1 on any wrong text or any exception, 0 otherwise.
 */
#include "TextCheck.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVariant>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Index 0, 1, 2 means en, de, fr everywhere: these arrays, the fields of Texts and
// Expectation::text must keep that order.
constexpr int kLanguages = 3;  // the columns of an expectation
const char* const kLanguageIds[kLanguages] = {"en", "de", "fr"};
// Object names of the Language menu's actions; Switch triggers them by language index.
const char* const kLanguageActions[kLanguages] = {"actionEnglish", "actionGerman", "actionFrench"};

// A text in the three languages.
struct Texts {
    // Table::Add copies these in field order into Expectation::text, so en, de, fr become columns
    // 0, 1, 2.
    const char16_t* en;
    const char16_t* de;
    const char16_t* fr;
};

// One text of the window and what it must read in each language.
struct Expectation {
    // where names the text in failure messages.
    std::string where;
    QString text[kLanguages];
    // shown is called at every Verify, not when the row is added, so it must read live objects and
    // capture only what outlives the Checker.
    std::function<QString()> shown;
};

// Find(): the object of the .ui file with this name; the check cannot go on without it.
template <class T>
T* Find(QObject& root, const char* name) {
    const QString wanted = QString::fromLatin1(name);
    // The root is matched by name first because findChild searches only descendants; this is how
    // "MainWindow" finds the window itself. A name that exists with another type also yields null
    // here.
    T* object = root.objectName() == wanted ? qobject_cast<T*>(&root) : root.findChild<T*>(wanted);
    // The exception ends RunTextCheck through its catch block, which reports it and returns 1.
    if (object == nullptr) throw std::runtime_error(std::string("no object named ") + name);
    return object;
}

class Table {
public:
    // window_ is a reference, so the Table must not outlive the window.
    explicit Table(QMainWindow& window) : window_(window) {}

    template <class T>
    T* Find(const char* name) const {
        return ::Find<T>(window_, name);
    }
    QMainWindow& Window() const { return window_; }

    void Add(std::string where, Texts texts, std::function<QString()> shown) {
        rows_.push_back({std::move(where),
                         {QString::fromUtf16(texts.en), QString::fromUtf16(texts.de),
                          QString::fromUtf16(texts.fr)},
                         std::move(shown)});
    }
    // Property(): a string property of the object with this name.
    void Property(const char* name, const char* property, Texts texts) {
        // The object is looked up while the table is built, so a missing name throws before any
        // switch; the reader captures the object and the property name, both string literals here.
        QObject* object = Find<QObject>(name);
        Add(std::string(name) + "." + property, texts,
            [object, property] { return object->property(property).toString(); });
    }

    const std::vector<Expectation>& Rows() const { return rows_; }

private:
    QMainWindow& window_;
    std::vector<Expectation> rows_;
};

// Besides texts the walk must translate, the table holds texts that must stay the same in all
// three languages: the language names, the typed author, the chosen index.
void Expect(Table& t) {
    t.Property("MainWindow", "windowTitle",
               {u"Document manager", u"Dokumentverwaltung", u"Gestionnaire de documents"});
    t.Property("menuFile", "title", {u"&File", u"&Datei", u"&Fichier"});
    t.Property("menuLanguage", "title", {u"&Language", u"&Sprache", u"&Langue"});
    t.Property("menuHelp", "title", {u"&Help", u"&Hilfe", u"&Aide"});
    t.Property("actionNew", "text", {u"&New", u"&Neu", u"&Nouveau"});
    t.Property("actionOpen", "text", {u"&Open…", u"Ö&ffnen…", u"&Ouvrir…"});
    t.Property("actionSave", "text", {u"&Save", u"&Speichern", u"&Enregistrer"});
    // toolTip and statusTip share one text per action, giving six rows from this loop.
    for (const char* tip : {"toolTip", "statusTip"}) {
        t.Property("actionNew", tip,
                   {u"Create a new document", u"Ein neues Dokument anlegen",
                    u"Créer un nouveau document"});
        t.Property("actionOpen", tip,
                   {u"Open an existing document", u"Ein vorhandenes Dokument öffnen",
                    u"Ouvrir un document existant"});
        t.Property("actionSave", tip,
                   {u"Save the current document", u"Das aktuelle Dokument speichern",
                    u"Enregistrer le document actuel"});
    }
    t.Property("actionQuit", "text", {u"&Quit", u"&Beenden", u"&Quitter"});
    t.Property("actionAbout", "text", {u"&About", u"Ü&ber", u"À &propos"});
    // Opted out of the walk in the .ui file, although the project translates "English".
    t.Property("actionEnglish", "text", {u"English", u"English", u"English"});
    t.Property("actionGerman", "text", {u"Deutsch", u"Deutsch", u"Deutsch"});
    t.Property("actionFrench", "text", {u"Français", u"Français", u"Français"});
    t.Property("toolBar", "windowTitle",
               {u"Main tool bar", u"Hauptsymbolleiste", u"Barre d’outils principale"});

    auto* tabs = t.Find<QTabWidget>("tabs");
    // tabTexts[i][0] is tab i's text and tabTexts[i][1] its tool tip.
    const Texts tabTexts[][2] = {
        {{u"Files", u"Dateien", u"Fichiers"},
         {u"The documents of this project", u"Die Dokumente dieses Projekts",
          u"Les documents de ce projet"}},
        {{u"Settings", u"Einstellungen", u"Paramètres"},
         {u"How the documents are edited", u"Wie die Dokumente bearbeitet werden",
          u"Comment les documents sont modifiés"}},
    };
    for (int i = 0; i < 2; ++i) {
        const std::string tab = "tab " + std::to_string(i);
        t.Add(tab, tabTexts[i][0], [tabs, i] { return tabs->tabText(i); });
        t.Add(tab + " tool tip", tabTexts[i][1], [tabs, i] { return tabs->tabToolTip(i); });
    }

    auto* tree = t.Find<QTreeWidget>("treeDocuments");
    const Texts header[] = {
        {u"Title", u"Titel", u"Titre"},
        {u"Language", u"Sprache", u"Langue"},
        {u"State", u"Zustand", u"État"},
    };
    for (int c = 0; c < 3; ++c) {
        t.Add("tree header " + std::to_string(c), header[c],
              [tree, c] { return tree->headerItem()->text(c); });
    }
    // Items by path: top-level index, then child index (-1: the top-level item itself).
    struct Item {
        // A child of -1 stands for the top-level item itself.
        int top;
        int child;
        Texts columns[3];
    };
    // Columns that stay empty in every language; "Manuals" has text only in column 0.
    const Texts none = {u"", u"", u""};
    const Item items[] = {
        {0, -1, {{u"Manuals", u"Handbücher", u"Manuels"}, none, none}},
        {0,
         0,
         {{u"User guide", u"Benutzerhandbuch", u"Guide de l’utilisateur"},
          {u"English", u"Englisch", u"Anglais"},
          {u"Translated", u"Übersetzt", u"Traduit"}}},
        {0,
         1,
         {{u"Installation guide", u"Installationsanleitung", u"Guide d’installation"},
          {u"German", u"Deutsch", u"Allemand"},
          {u"Needs review", u"Zu prüfen", u"À relire"}}},
        {1,
         -1,
         {{u"Release notes", u"Versionshinweise", u"Notes de version"},
          {u"French", u"Französisch", u"Français"},
          {u"Draft", u"Entwurf", u"Brouillon"}}},
        // Added with the Add button before the first switch.
        {2,
         -1,
         {{u"Untitled", u"Unbenannt", u"Sans titre"},
          {u"English", u"Englisch", u"Anglais"},
          {u"Draft", u"Entwurf", u"Brouillon"}}},
    };
    for (const Item& item : items) {
        // find runs at each reading, so the item is looked up in the tree as it is then; it
        // captures item by value because items ends with Expect.
        const auto find = [tree, item]() -> QTreeWidgetItem* {
            QTreeWidgetItem* top = tree->topLevelItem(item.top);
            return top == nullptr || item.child < 0 ? top : top->child(item.child);
        };
        // For example {0, 1} gives "tree item 0/1" and {2, -1} gives "tree item 2".
        const std::string path = "tree item " + std::to_string(item.top) +
                                 (item.child < 0 ? "" : "/" + std::to_string(item.child));
        for (int c = 0; c < 3; ++c) {
            t.Add(path + " column " + std::to_string(c), item.columns[c], [find, c] {
                QTreeWidgetItem* found = find();
                // A missing item reads as "<no item>", which matches no expected text, so it is
                // reported as a failure.
                return found != nullptr ? found->text(c) : QStringLiteral("<no item>");
            });
        }
    }
    // Only column 0 of top-level item 1 has a tool tip row.
    t.Add("tree item 1 tool tip",
          {u"Not published yet", u"Noch nicht veröffentlicht", u"Pas encore publié"},
          [tree] { return tree->topLevelItem(1)->toolTip(0); });

    t.Property("btnAdd", "text", {u"&Add", u"Hin&zufügen", u"A&jouter"});
    t.Property("btnAdd", "toolTip",
               {u"Add a document to the list", u"Ein Dokument zur Liste hinzufügen",
                u"Ajouter un document à la liste"});
    t.Property("btnRemove", "text", {u"&Remove", u"&Entfernen", u"&Supprimer"});
    t.Property("btnRemove", "toolTip",
               {u"Remove the selected document", u"Das ausgewählte Dokument entfernen",
                u"Supprimer le document sélectionné"});
    t.Property("lblAuthor", "text", {u"&Author:", u"&Autor:", u"A&uteur :"});
    t.Property("txtAuthor", "placeholderText",
               {u"First and last name", u"Vor- und Nachname", u"Prénom et nom"});
    // What the user typed stays as typed.
    t.Property("txtAuthor", "text", {u"Ada Lovelace", u"Ada Lovelace", u"Ada Lovelace"});
    t.Property("lblSpelling", "text",
               {u"&Spell checking:", u"&Rechtschreibprüfung:", u"&Vérification orthographique :"});
    // The three item texts are read by index, so the combo's item order must stay as the .ui file
    // sets it.
    auto* spelling = t.Find<QComboBox>("cmbSpelling");
    const Texts choices[] = {
        {u"Off", u"Aus", u"Désactivée"},
        {u"While typing", u"Beim Tippen", u"Pendant la saisie"},
        {u"Before saving", u"Vor dem Speichern", u"Avant l’enregistrement"},
    };
    for (int i = 0; i < 3; ++i) {
        t.Add("cmbSpelling item " + std::to_string(i), choices[i],
              [spelling, i] { return spelling->itemText(i); });
    }
    // The user's choice survives the new item texts.
    t.Add("cmbSpelling current index", {u"2", u"2", u"2"},
          [spelling] { return QString::number(spelling->currentIndex()); });
    t.Property("chkReopen", "text",
               {u"Open the last document at start-up", u"Beim Start das letzte Dokument öffnen",
                u"Ouvrir le dernier document au démarrage"});
    t.Property("btnApply", "text", {u"A&pply", u"Ü&bernehmen", u"A&ppliquer"});
    t.Property(
        "btnApply", "toolTip",
        {u"Apply these settings", u"Diese Einstellungen übernehmen", u"Appliquer ces paramètres"});

    // The status message is not a property of any object, so it is read through currentMessage().
    QStatusBar* status = t.Window().statusBar();
    t.Add("status bar message", {u"Ready", u"Bereit", u"Prêt"},
          [status] { return status->currentMessage(); });
    // The document added before the first switch is the one selected.
    t.Property("lblSelection", "text",
               {u"1 item selected", u"1 Eintrag ausgewählt", u"1 élément sélectionné"});
    auto* menu = t.Find<QMenu>("menuLanguage");
    t.Add("checked language", {u"English", u"Deutsch", u"Français"}, [menu] {
        for (QAction* action : menu->actions()) {
            if (action->isChecked()) return action->text();
        }
        return QStringLiteral("<none>");
    });
}

// A count of selected items and its text in each language, in the form of the plural category
// that CLDR gives the count: French takes the singular for 0 as for 1.
struct CountCase {
    // Count 1 is covered by the lblSelection row of the table; these cases add 0 and two plural
    // counts.
    int selected;
    Texts texts;
};
const CountCase kCountCases[] = {
    {0, {u"0 items selected", u"0 Einträge ausgewählt", u"0 élément sélectionné"}},
    {2, {u"2 items selected", u"2 Einträge ausgewählt", u"2 éléments sélectionnés"}},
    {5, {u"5 items selected", u"5 Einträge ausgewählt", u"5 éléments sélectionnés"}},
};

// Derived(): a text as Qt derives it from an action's text when the action has no icon text
// or tool tip of its own: without mnemonics and without "...".
QString Derived(QString text) {
    // "..." is removed before '&', then the ends are trimmed: "Ö&ffnen" gives "Öffnen" and
    // "A&uteur :" gives "Auteur :".
    text.remove(QStringLiteral("..."));
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

// Sweep(): every text the window shows, found without the table: the text properties of all
// its objects, and the items of trees, combo boxes and tab bars, each with where it was found.
void Sweep(QMainWindow& window, const std::function<void(const QString&, const QString&)>& seen) {
    // Each property is read only when the object's class declares it, checked with indexOfProperty
    // below.
    static const char* const kProperties[] = {
        "windowTitle", "text", "title", "iconText", "toolTip", "statusTip", "placeholderText"};
    // The window first, then all its descendants, since findChildren searches recursively by
    // default.
    QObjectList objects{&window};
    objects.append(window.findChildren<QObject*>());
    for (QObject* object : objects) {
        // Unnamed objects are reported by class name, such as "QTabBar".
        const QString name = object->objectName().isEmpty()
                                 ? QString::fromLatin1(object->metaObject()->className())
                                 : object->objectName();
        for (const char* property : kProperties) {
            if (object->metaObject()->indexOfProperty(property) < 0) continue;
            seen(object->property(property).toString(),
                 name + QLatin1Char('.') + QLatin1String(property));
        }
        if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
            // A work list that grows while it is walked: the index loop reaches each child pushed
            // here; the header item sits at index 0.
            std::vector<QTreeWidgetItem*> items{tree->headerItem()};
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                items.push_back(tree->topLevelItem(i));
            }
            for (std::size_t i = 0; i < items.size(); ++i) {
                for (int c = 0; c < tree->columnCount(); ++c) {
                    seen(items[i]->text(c), name + QStringLiteral(" item"));
                    seen(items[i]->toolTip(c), name + QStringLiteral(" item tool tip"));
                }
                // Skipping the header's children keeps the header from adding entries to the list.
                if (i == 0) continue;  // the header's children are no items
                for (int k = 0; k < items[i]->childCount(); ++k)
                    items.push_back(items[i]->child(k));
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(object)) {
            for (int i = 0; i < combo->count(); ++i) {
                seen(combo->itemText(i), name + QStringLiteral(" item"));
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(object)) {
            for (int i = 0; i < bar->count(); ++i) {
                seen(bar->tabText(i), name + QStringLiteral(" tab"));
                seen(bar->tabToolTip(i), name + QStringLiteral(" tab tool tip"));
            }
        } else if (auto* status = qobject_cast<QStatusBar*>(object)) {
            seen(status->currentMessage(), name + QStringLiteral(" message"));
        }
    }
}

class Checker {
public:
    // Expect runs here, so every name lookup of the table happens at construction and a missing
    // object throws before any switch.
    explicit Checker(QMainWindow& window) : table_(window) { Expect(table_); }

    // Switch(): chooses the language from the menu, as a user does, and lets the event loop
    // run the retranslator's pass.
    void Switch(int language) {
        // trigger() emits triggered as a menu click would; processEvents then runs the events the
        // switch posted before Verify reads anything.
        table_.Find<QAction>(kLanguageActions[language])->trigger();
        QCoreApplication::processEvents();
    }

    void Verify(int language, const std::string& when) {
        // Built fresh for each Verify from this language's expected texts and their Derived forms,
        // so a text equal in several languages, such as "Deutsch", is accepted in all of them.
        QSet<QString> accepted;
        for (const Expectation& row : table_.Rows()) {
            const QString& expected = row.text[language];
            accepted.insert(expected);
            accepted.insert(Derived(expected));
            const QString shown = row.shown();
            // An exact comparison: case, spaces and mnemonic ampersands all count.
            if (shown != expected) {
                Fail(language, when, row.where,
                     QStringLiteral("\"%1\" instead of \"%2\"").arg(shown, expected));
            }
        }
        // Whatever else the window shows must be a text of this language too: this finds a
        // text left in another language that the table does not list.
        Sweep(table_.Window(), [&](const QString& text, const QString& where) {
            // Empty texts are skipped; in German, a label still reading "Files" is reported
            // because "Files" is no German row.
            if (text.isEmpty() || accepted.contains(text)) return;
            Fail(language, when, where.toStdString(),
                 QStringLiteral("\"%1\" is not a text of this language").arg(text));
        });
        // Runs after the sweep because it changes the selection and the label text.
        VerifyCounts(language, when);
        // Counts the check at start too, so RunTextCheck subtracts one to report switches.
        ++verified_;
    }

    int Failures() const { return failures_; }
    int Verified() const { return verified_; }
    // The number of rows in the table, not of comparisons made.
    std::size_t Texts() const { return table_.Rows().size(); }

private:
    // VerifyCounts(): selects items of the document tree as a user does and checks the count
    // that the status bar shows, then selects the current document alone again.
    void VerifyCounts(int language, const std::string& when) {
        auto* tree = table_.Find<QTreeWidget>("treeDocuments");
        auto* label = table_.Find<QLabel>("lblSelection");
        for (const CountCase& count : kCountCases) {
            int index = 0;
            // The iterator walks all items in pre-order, so the first `selected` items in that
            // order are selected: 2 selects "Manuals" and "User guide", 5 selects all five.
            for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it, ++index) {
                (*it)->setSelected(index < count.selected);
            }
            const char16_t* const texts[kLanguages] = {count.texts.en, count.texts.de,
                                                       count.texts.fr};
            const QString expected = QString::fromUtf16(texts[language]);
            if (label->text() != expected) {
                Fail(language, when,
                     std::to_string(count.selected) + " items selected, lblSelection.text",
                     QStringLiteral("\"%1\" instead of \"%2\"").arg(label->text(), expected));
            }
        }
        // Restores the single selection of the current item, which the lblSelection row expects at
        // the next Verify.
        tree->clearSelection();
        tree->currentItem()->setSelected(true);
    }

    void Fail(int language, const std::string& when, const std::string& where,
              const QString& what) {
        // Every failure is counted, but only the first 40 are printed.
        if (++failures_ <= 40) {
            std::fprintf(stderr, "designer_form: %s, in %s: %s: %s\n", when.c_str(),
                         kLanguageIds[language], where.c_str(), what.toUtf8().constData());
        }
    }

    Table table_;
    int failures_ = 0;
    int verified_ = 0;
};

}  // namespace

// Each round makes three switches, so Verify runs 1 + 3 × rounds times; with rounds = 2 that is 7
// checks, reported as "6 switches".
int RunTextCheck(QMainWindow& window, int rounds) {
    try {
        window.show();
        Checker checker(window);
        // What a user does before switching: type a name, pick a choice, add a document.
        Find<QLineEdit>(window, "txtAuthor")->setText(QStringLiteral("Ada Lovelace"));
        Find<QComboBox>(window, "cmbSpelling")->setCurrentIndex(2);
        // Clicking Add runs the window's AddDocument, which adds the third top-level item and
        // makes it current; the "tree item 2" rows and the selection count depend on it.
        Find<QPushButton>(window, "btnAdd")->click();

        // English is chosen through the menu as well, so the first check also reads the checked
        // action and status texts that a switch sets.
        checker.Switch(0);
        checker.Verify(0, "at start");
        for (int round = 1; round <= rounds; ++round) {
            for (int language : {1, 2, 0}) {
                checker.Switch(language);
                checker.Verify(language, "round " + std::to_string(round));
            }
        }
        if (checker.Failures() > 0) {
            std::fprintf(stderr, "designer_form: %d wrong texts\n", checker.Failures());
            return 1;
        }
        std::printf("designer_form: %zu texts right at start and after each of %d switches\n",
                    checker.Texts(), checker.Verified() - 1);
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "designer_form: %s\n", e.what());
        return 1;
    }
}
