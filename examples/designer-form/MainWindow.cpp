#include "MainWindow.h"

#include <QActionGroup>
#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QString>
#include <QTreeWidgetItem>
#include <utility>

#include "parvox/LanguageManager.h"
#include "ui_MainWindow.h"

namespace {

// Translated(): a text the application builds itself, in the current language.
QString Translated(const char16_t* text) {
    return QString::fromStdU16String(parvox::TranslateString(text));
}

// Counted(): a text with a count, such as "%n item(s) selected", in the current language's
// form for `n`, with "%n" replaced as Qt's tr() replaces it. As in Qt, the text is its own
// plural source.
QString Counted(const char16_t* text, int n) {
    const parvox::String form = parvox::LanguageManager->GetPlural(u"", text, text, n);
    return QString::fromStdU16String(form).replace(QStringLiteral("%n"), QString::number(n));
}

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui_(new Ui::MainWindow) {
    ui_->setupUi(this);
    // Columns as wide as their texts in whatever language they are in.
    ui_->treeDocuments->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    ui_->treeDocuments->expandAll();
    // The count of selected documents is the application's own text, shown again on every
    // change: the walk must not take the text it shows for a source.
    selection_ = new QLabel(this);
    selection_->setObjectName(QStringLiteral("lblSelection"));
    selection_->setProperty(parvox::qtbridge::TreeTranslator::kIgnoreProperty, true);
    statusBar()->addPermanentWidget(selection_);
    connect(ui_->treeDocuments, &QTreeWidget::itemSelectionChanged, this,
            &MainWindow::ShowSelection);

    // The Language menu: one action for each language of the project. Each language is named
    // in its own language whatever the current one is, so the .ui file marks these actions
    // with the dynamic property parvoxIgnore, which keeps the walk away from them. Choosing
    // one only switches the manager's language: the retranslator hears of it and translates
    // the window.
    auto* languages = new QActionGroup(this);
    const std::pair<QAction*, const char16_t*> choices[] = {
        {ui_->actionEnglish, u"en"}, {ui_->actionGerman, u"de"}, {ui_->actionFrench, u"fr"}};
    for (const auto& [action, id] : choices) {
        languages->addAction(action);
        action->setData(QString::fromUtf16(id));
        connect(action, &QAction::triggered, this,
                [id] { parvox::LanguageManager->SetLanguage(id); });
    }

    connect(ui_->actionQuit, &QAction::triggered, this, &QWidget::close);
    connect(ui_->actionAbout, &QAction::triggered, this, &MainWindow::ShowAbout);
    connect(ui_->btnAdd, &QPushButton::clicked, this, &MainWindow::AddDocument);
    connect(ui_->btnRemove, &QPushButton::clicked, this, &MainWindow::RemoveDocument);

    // The window is written in English; from here on it follows the current language.
    connect(&retranslator_, &parvox::qtbridge::AutoRetranslator::Retranslated, this,
            &MainWindow::LanguageChanged);
    retranslator_.Watch(this);  // emits Retranslated(): LanguageChanged() runs a first time
}

MainWindow::~MainWindow() = default;

void MainWindow::LanguageChanged() {
    // A status-bar message is no property of any object, so the walk cannot reach it: the
    // application shows it again in the new language.
    statusBar()->showMessage(Translated(u"Ready"));
    ShowSelection();
    const parvox::TLanguage* current = parvox::LanguageManager->CurrentLanguage();
    const QString id = current != nullptr ? QString::fromStdU16String(current->ID()) : QString();
    for (QAction* action : ui_->menuLanguage->actions()) {
        action->setChecked(action->data().toString() == id);
    }
}

void MainWindow::ShowSelection() {
    const int count = static_cast<int>(ui_->treeDocuments->selectedItems().size());
    selection_->setText(Counted(u"%n item(s) selected", count));
}

void MainWindow::AddDocument() {
    // New items are written in English, like the form. One pass over the tree translates
    // them now, and the retranslator's walker remembers them for every later switch.
    auto* item = new QTreeWidgetItem(
        ui_->treeDocuments,
        {QStringLiteral("Untitled"), QStringLiteral("English"), QStringLiteral("Draft")});
    ui_->treeDocuments->setCurrentItem(item);
    retranslator_.Translate(ui_->treeDocuments);
}

void MainWindow::RemoveDocument() {
    delete ui_->treeDocuments->currentItem();
}

QPixmap MainWindow::Screenshot() {
    // The window first: opening a menu clears the status-bar message. The Language menu is a
    // window of its own, drawn where it opened, with the menu bar that shows it open.
    QPixmap shot = grab();
    QMenu* menu = ui_->menuLanguage;
    ui_->menuBar->setActiveAction(menu->menuAction());
    QApplication::processEvents();
    QPainter painter(&shot);
    painter.drawPixmap(ui_->menuBar->mapTo(this, QPoint(0, 0)), ui_->menuBar->grab());
    painter.drawPixmap(mapFromGlobal(menu->pos()), menu->grab());
    painter.end();
    menu->hide();
    return shot;
}

void MainWindow::CollectTexts(parvox::TProject& project) {
    // The retranslator's walker knows the source behind each text its passes wrote.
    retranslator_.Walker().CollectTexts(this, project);
}

void MainWindow::ShowAbout() {
    // A dialog made on demand takes its texts from the current language at once.
    QMessageBox::about(this, Translated(u"About Document manager"),
                       Translated(u"A Qt Designer form translated by Parvox at run time."));
}
