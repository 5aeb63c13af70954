/*
 * Builds a main window holding one of each kind of text the Qt bridge translates, together with
 * the table that says how each text reads in English, German and French. The constructor makes
 * every menu, widget and item with empty strings, then fills all texts through SetTexts. SetTexts
 * takes a Tr, so the same code sets either plain English or translated text. changeEvent hands
 * each language change to an optional callback, which can call SetTexts again. Rows() pairs each
 * text with a reader lambda and its three expected values, and Expected() picks the column for a
 * language id.
 */
#include "BridgeForm.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstring>

namespace parvox::qtbridge::testing {

// The callback is moved in and kept for changeEvent; an empty one makes language changes do
// nothing beyond Qt's own handling.
BridgeForm::BridgeForm(std::function<void(BridgeForm&)> onLanguageChange)
    : onLanguageChange_(std::move(onLanguageChange)) {
    // Every text starts empty here; SetTexts at the end of the constructor is the one place that
    // gives them values.
    fileMenu = menuBar()->addMenu(QString());
    open = fileMenu->addAction(QString());
    save = fileMenu->addAction(QString());
    // recent is a submenu of File that holds the clear action, so the table covers texts two menus
    // deep.
    recent = fileMenu->addMenu(QString());
    clear = recent->addAction(QString());
    editMenu = menuBar()->addMenu(QString());

    // Adding open to the tool bar makes Qt create a tool button for it, whose text and tool tip
    // follow the action; ToolBarButton reads them.
    toolBar = addToolBar(QString());
    toolBar->addAction(open);
    // more is a tool button with its own popup menu; settings sits only in that menu, not in the
    // menu bar.
    more = new QToolButton(toolBar);
    auto* moreMenu = new QMenu(more);
    settings = moreMenu->addAction(QString());
    more->setMenu(moreMenu);
    toolBar->addWidget(more);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    nameLabel = new QLabel(central);
    nameEdit = new QLineEdit(central);
    colors = new QComboBox(central);
    // Three empty items must exist before SetTexts, because setItemText only renames existing
    // entries. Index 1 is made current, so the combo current row expects Green.
    colors->addItems({QString(), QString(), QString()});
    colors->setCurrentIndex(1);
    group = new QGroupBox(central);
    auto* groupLayout = new QVBoxLayout(group);
    details = new QCheckBox(group);
    groupLayout->addWidget(details);
    tabs = new QTabWidget(central);
    // The page widgets are created without a parent; addTab takes them over.
    tabs->addTab(new QWidget, QString());
    tabs->addTab(new QWidget, QString());
    tree = new QTreeWidget(central);
    // Two columns, so the header and redItem can carry texts in columns 0 and 1.
    tree->setColumnCount(2);
    colorsItem = new QTreeWidgetItem(tree);
    // redItem is a child of colorsItem, which puts texts below the top level of the tree.
    redItem = new QTreeWidgetItem(colorsItem);
    list = new QListWidget(central);
    list->addItem(QString());
    list->addItem(QString());
    // One row and two columns. The header items and the cell item are made here because
    // QTableWidget returns null for items never set, and SetTexts writes into them.
    table = new QTableWidget(1, 2, central);
    table->setHorizontalHeaderItem(0, new QTableWidgetItem);
    table->setHorizontalHeaderItem(1, new QTableWidgetItem);
    table->setVerticalHeaderItem(0, new QTableWidgetItem);
    table->setItem(0, 0, new QTableWidgetItem);
    auto* number = new QTableWidgetItem;
    // Stored as a number under DisplayRole, so SetTexts never touches it and the table expects 42
    // in every language.
    number->setData(Qt::DisplayRole, 42);  // data, not text
    table->setItem(0, 1, number);
    toolBox = new QToolBox(central);
    toolBox->addItem(new QWidget, QString());
    toolBox->addItem(new QWidget, QString());
    apply = new QPushButton(central);
    rich = new QLabel(central);
    count = new QSpinBox(central);
    rate = new QDoubleSpinBox(central);
    // Puts each widget into the central layout, top to bottom.
    for (QWidget* w :
         std::initializer_list<QWidget*>{nameLabel, nameEdit, colors, group, tabs, tree, list,
                                         table, toolBox, apply, rich, count, rate}) {
        layout->addWidget(w);
    }
    setCentralWidget(central);
    // Passes each source text through unchanged, so the window starts out with the English column
    // of the table.
    SetTexts([](const char* source) { return QString::fromUtf8(source); });
}

// Each call overwrites every text of the table, so calling it with a translating Tr after a
// language change, as the callback may do, replaces all texts at once.
void BridgeForm::SetTexts(const Tr& tr) {
    setWindowTitle(tr("Bridge Test"));
    fileMenu->setTitle(tr("&File"));
    open->setText(tr("&Open..."));
    open->setToolTip(tr("Open a file"));
    // Status tips go through tr like tool tips; the apply button's statusTip is never set, and the
    // table expects it empty.
    open->setStatusTip(tr("Opens a file from disk"));
    // save gets no tool tip; Qt derives one from the text without the ampersand, giving Save,
    // Speichern or Enregistrer.
    save->setText(tr("&Save"));
    recent->setTitle(tr("Recent &Files"));
    clear->setText(tr("Clear List"));
    clear->setIconText(tr("Clear List"));  // set, though equal to what Qt would derive
    editMenu->setTitle(tr("&Edit"));
    toolBar->setWindowTitle(tr("Main Toolbar"));
    more->setText(tr("More"));
    more->setToolTip(tr("More actions"));
    settings->setText(tr("Settings"));
    // settings gets an icon text unlike its text, so the table can tell a set icon text from a
    // derived one.
    settings->setIconText(tr("More"));
    nameLabel->setText(tr("Name:"));
    nameEdit->setPlaceholderText(tr("Type your name"));
    colors->setItemText(0, tr("Red"));
    colors->setItemText(1, tr("Green"));
    colors->setItemText(2, tr("Blue"));
    details->setText(tr("Show details"));
    details->setToolTip(tr("Shows more"));
    group->setTitle(tr("Details"));
    tabs->setTabText(0, tr("General"));
    tabs->setTabText(1, tr("Advanced"));
    tabs->setTabToolTip(0, tr("General settings"));
    tabs->setTabWhatsThis(1, tr("Settings for experts"));
    // A QTreeWidget always has a header item, so the constructor makes none.
    tree->headerItem()->setText(0, tr("Column"));
    tree->headerItem()->setText(1, tr("Value"));
    colorsItem->setText(0, tr("Colors"));
    redItem->setText(0, tr("Red"));
    redItem->setText(1, tr("Warm"));
    redItem->setToolTip(1, tr("A warm color"));
    redItem->setWhatsThis(1, tr("Warm colors come first"));
    // item(0) and item(1) exist because the constructor added two entries.
    list->item(0)->setText(tr("First"));
    list->item(0)->setStatusTip(tr("The first entry"));
    list->item(1)->setText(tr("Second"));
    list->item(1)->setWhatsThis(tr("Picks the second entry"));
    table->horizontalHeaderItem(0)->setText(tr("Key"));
    table->horizontalHeaderItem(1)->setText(tr("Value"));
    table->verticalHeaderItem(0)->setText(tr("Row"));
    table->item(0, 0)->setText(tr("Yes"));
    table->item(0, 0)->setWhatsThis(tr("Answers the question"));
    toolBox->setItemText(0, tr("Page one"));
    toolBox->setItemText(1, tr("Page two"));
    toolBox->setItemToolTip(0, tr("The first page"));
    apply->setText(tr("&Apply"));
    apply->setToolTip(tr("Apply the changes"));
    apply->setWhatsThis(tr("Applies every change"));
    apply->setAccessibleName(tr("Apply button"));
    // The markup is part of the translated text; the German and French rows move the bold tag to
    // another word.
    rich->setText(tr("<b>Bold</b> text"));
    // The leading and trailing spaces belong to the texts, so the spin box shows prefix, number
    // and suffix apart.
    count->setPrefix(tr("Up to "));
    count->setSuffix(tr(" files"));
    rate->setPrefix(tr("Rate: "));
    rate->setSuffix(tr(" per hour"));
}

void BridgeForm::changeEvent(QEvent* event) {
    // Only a LanguageChange with a callback present reaches onLanguageChange_; afterwards the base
    // class still gets every event, this one included.
    if (event->type() == QEvent::LanguageChange && onLanguageChange_) onLanguageChange_(*this);
    QMainWindow::changeEvent(event);
}

namespace {

// The button Qt made for the Open action in the tool bar.
QToolButton* ToolBarButton(const BridgeForm& f) {
    // widgetForAction gives the widget the tool bar made for open, and qobject_cast yields the
    // QToolButton whose texts the tool bar rows read.
    return qobject_cast<QToolButton*>(f.toolBar->widgetForAction(f.open));
}

}  // namespace

// Built once, on the first call, as a function-local static, so every caller shares one table and
// the returned reference stays valid until the program ends.
const std::vector<TextRow>& Rows() {
    using F = const BridgeForm&;
    // Some rows hold values that Qt derives rather than SetTexts sets. The open icon text drops
    // the ampersand and the dots of &Open..., the save tool tip comes from its text, and the tool
    // bar button copies the open action. The last row reads a property never set, so it is empty
    // in all three languages.
    static const std::vector<TextRow> rows = {
        {"window title", [](F f) { return f.windowTitle(); }, "Bridge Test", "Brückentest",
         "Test du pont"},
        {"File menu", [](F f) { return f.fileMenu->title(); }, "&File", "&Datei", "&Fichier"},
        {"File menu action", [](F f) { return f.fileMenu->menuAction()->text(); }, "&File",
         "&Datei", "&Fichier"},
        {"Open", [](F f) { return f.open->text(); }, "&Open...", "Ö&ffnen...", "&Ouvrir..."},
        {"Open tool tip", [](F f) { return f.open->toolTip(); }, "Open a file", "Eine Datei öffnen",
         "Ouvrir un fichier"},
        {"Open status tip", [](F f) { return f.open->statusTip(); }, "Opens a file from disk",
         "Öffnet eine Datei vom Datenträger", "Ouvre un fichier du disque"},
        // Qt derives these from the text while they are not set.
        {"Open icon text", [](F f) { return f.open->iconText(); }, "Open", "Öffnen", "Ouvrir"},
        {"Save", [](F f) { return f.save->text(); }, "&Save", "&Speichern", "&Enregistrer"},
        {"Save tool tip", [](F f) { return f.save->toolTip(); }, "Save", "Speichern",
         "Enregistrer"},
        {"Recent menu", [](F f) { return f.recent->title(); }, "Recent &Files", "&Zuletzt geöffnet",
         "Fichiers &récents"},
        {"Clear", [](F f) { return f.clear->text(); }, "Clear List", "Liste leeren",
         "Vider la liste"},
        {"Clear icon text", [](F f) { return f.clear->iconText(); }, "Clear List", "Liste leeren",
         "Vider la liste"},
        {"Edit menu", [](F f) { return f.editMenu->title(); }, "&Edit", "&Bearbeiten", "É&dition"},
        {"tool bar title", [](F f) { return f.toolBar->windowTitle(); }, "Main Toolbar",
         "Hauptwerkzeugleiste", "Barre principale"},
        {"tool bar button", [](F f) { return ToolBarButton(f)->text(); }, "Open", "Öffnen",
         "Ouvrir"},
        {"tool bar button tool tip", [](F f) { return ToolBarButton(f)->toolTip(); }, "Open a file",
         "Eine Datei öffnen", "Ouvrir un fichier"},
        {"More", [](F f) { return f.more->text(); }, "More", "Mehr", "Plus"},
        {"More tool tip", [](F f) { return f.more->toolTip(); }, "More actions", "Weitere Aktionen",
         "Autres actions"},
        {"Settings (tool button menu)", [](F f) { return f.settings->text(); }, "Settings",
         "Einstellungen", "Réglages"},
        {"Settings icon text", [](F f) { return f.settings->iconText(); }, "More", "Mehr", "Plus"},
        {"name label", [](F f) { return f.nameLabel->text(); }, "Name:", "Name:", "Nom :"},
        {"placeholder", [](F f) { return f.nameEdit->placeholderText(); }, "Type your name",
         "Geben Sie Ihren Namen ein", "Saisissez votre nom"},
        {"combo item 0", [](F f) { return f.colors->itemText(0); }, "Red", "Rot", "Rouge"},
        {"combo item 1", [](F f) { return f.colors->itemText(1); }, "Green", "Grün", "Vert"},
        {"combo item 2", [](F f) { return f.colors->itemText(2); }, "Blue", "Blau", "Bleu"},
        {"combo current", [](F f) { return f.colors->currentText(); }, "Green", "Grün", "Vert"},
        {"check box", [](F f) { return f.details->text(); }, "Show details", "Details anzeigen",
         "Afficher les détails"},
        {"check box tool tip", [](F f) { return f.details->toolTip(); }, "Shows more", "Zeigt mehr",
         "Affiche plus"},
        {"group title", [](F f) { return f.group->title(); }, "Details", "Einzelheiten", "Détails"},
        {"tab 0", [](F f) { return f.tabs->tabText(0); }, "General", "Allgemein", "Général"},
        {"tab 1", [](F f) { return f.tabs->tabText(1); }, "Advanced", "Erweitert", "Avancé"},
        {"tab 0 tool tip", [](F f) { return f.tabs->tabToolTip(0); }, "General settings",
         "Allgemeine Einstellungen", "Réglages généraux"},
        {"tab 1 what's this", [](F f) { return f.tabs->tabWhatsThis(1); }, "Settings for experts",
         "Einstellungen für Fachleute", "Réglages pour experts"},
        {"tree header 0", [](F f) { return f.tree->headerItem()->text(0); }, "Column", "Spalte",
         "Colonne"},
        {"tree header 1", [](F f) { return f.tree->headerItem()->text(1); }, "Value", "Wert",
         "Valeur"},
        {"tree item", [](F f) { return f.colorsItem->text(0); }, "Colors", "Farben", "Couleurs"},
        {"tree child column 0", [](F f) { return f.redItem->text(0); }, "Red", "Rot", "Rouge"},
        {"tree child column 1", [](F f) { return f.redItem->text(1); }, "Warm", "Warm", "Chaud"},
        {"tree child tool tip", [](F f) { return f.redItem->toolTip(1); }, "A warm color",
         "Eine warme Farbe", "Une couleur chaude"},
        {"tree child what's this", [](F f) { return f.redItem->whatsThis(1); },
         "Warm colors come first", "Warme Farben kommen zuerst", "Les couleurs chaudes d'abord"},
        {"list item 0", [](F f) { return f.list->item(0)->text(); }, "First", "Erster", "Premier"},
        {"list item 0 status tip", [](F f) { return f.list->item(0)->statusTip(); },
         "The first entry", "Der erste Eintrag", "La première entrée"},
        {"list item 1", [](F f) { return f.list->item(1)->text(); }, "Second", "Zweiter",
         "Deuxième"},
        {"list item 1 what's this", [](F f) { return f.list->item(1)->whatsThis(); },
         "Picks the second entry", "Wählt den zweiten Eintrag", "Choisit la deuxième entrée"},
        {"table header 0", [](F f) { return f.table->horizontalHeaderItem(0)->text(); }, "Key",
         "Schlüssel", "Clé"},
        {"table header 1", [](F f) { return f.table->horizontalHeaderItem(1)->text(); }, "Value",
         "Wert", "Valeur"},
        {"table row header", [](F f) { return f.table->verticalHeaderItem(0)->text(); }, "Row",
         "Zeile", "Ligne"},
        {"table cell", [](F f) { return f.table->item(0, 0)->text(); }, "Yes", "Ja", "Oui"},
        {"table cell what's this", [](F f) { return f.table->item(0, 0)->whatsThis(); },
         "Answers the question", "Beantwortet die Frage", "Répond à la question"},
        {"table number", [](F f) { return f.table->item(0, 1)->text(); }, "42", "42", "42"},
        {"tool box 0", [](F f) { return f.toolBox->itemText(0); }, "Page one", "Seite eins",
         "Page un"},
        {"tool box 1", [](F f) { return f.toolBox->itemText(1); }, "Page two", "Seite zwei",
         "Page deux"},
        {"tool box 0 tool tip", [](F f) { return f.toolBox->itemToolTip(0); }, "The first page",
         "Die erste Seite", "La première page"},
        {"button", [](F f) { return f.apply->text(); }, "&Apply", "&Anwenden", "&Appliquer"},
        {"button tool tip", [](F f) { return f.apply->toolTip(); }, "Apply the changes",
         "Die Änderungen anwenden", "Appliquer les modifications"},
        {"button what's this", [](F f) { return f.apply->whatsThis(); }, "Applies every change",
         "Wendet jede Änderung an", "Applique chaque modification"},
        {"button accessible name", [](F f) { return f.apply->accessibleName(); }, "Apply button",
         "Schaltfläche Anwenden", "Bouton Appliquer"},
        {"rich text", [](F f) { return f.rich->text(); }, "<b>Bold</b> text", "<b>Fetter</b> Text",
         "Texte <b>gras</b>"},
        {"spin box prefix", [](F f) { return f.count->prefix(); }, "Up to ", "Bis zu ", "Jusqu'à "},
        {"spin box suffix", [](F f) { return f.count->suffix(); }, " files", " Dateien",
         " fichiers"},
        {"double spin box prefix", [](F f) { return f.rate->prefix(); },
         "Rate: ", "Satz: ", "Taux : "},
        {"double spin box suffix", [](F f) { return f.rate->suffix(); }, " per hour", " pro Stunde",
         " par heure"},
        {"untouched statusTip", [](F f) { return f.apply->statusTip(); }, "", "", ""},
    };
    return rows;
}

// Only de and fr are matched; en and any other id fall to the English column. For example, the
// Save row gives &Enregistrer for fr and &Save for xx.
QString Expected(const TextRow& row, const char* id) {
    const char* text = std::strcmp(id, "de") == 0   ? row.de
                       : std::strcmp(id, "fr") == 0 ? row.fr
                                                    : row.en;
    // The table is written in UTF-8, such as the ö in Öffnen, so fromUtf8 decodes it.
    return QString::fromUtf8(text);
}

}  // namespace parvox::qtbridge::testing
