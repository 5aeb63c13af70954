// A window built for the layout check: in English every text fits; in German a label of fixed
// width, a button in a layout too tight for it and a tab text overflow, while the rest of the
// window grows with its texts and fits in every language.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <string>

#include "support/ProjectText.h"

namespace parvox::qtbridge::testing {

// The fixture's project: each text in German is much longer than in English, in French about
// as long.
inline const std::string kLayoutProject = parvox::testing::ProjectText({
    "[settings]",
    "version=1",
    "name=LayoutFixture",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "id=fr",
    "[entries]",
    "text_id=Layout fixture",
    "text_de=Prüfaufbau für die Anordnung",
    "text_fr=Banc d'essai",
    "text_id=Name:",
    "text_de=Vollständiger Name des Kunden:",
    "text_fr=Nom :",
    "text_id=Go",
    "text_de=Weiter zum nächsten Schritt",
    "text_fr=Aller",
    "text_id=Mail",
    "text_de=Posteingangseinstellungen",
    "text_fr=Mél",
    "text_id=News",
    "text_de=News",
    "text_fr=Infos",
    "text_id=Notes",
    "text_de=Ausführliche Anmerkungen zum Vorgang",
    "text_fr=Notes",
    "text_id=Remember me",
    "text_de=Beim nächsten Start angemeldet bleiben",
    "text_fr=Se souvenir",
    "text_id=Fast",
    "text_de=Schnellstmögliche Übertragung",
    "text_fr=Rapide",
    "text_id=Options",
    "text_de=Erweiterte Übertragungsoptionen",
    "text_fr=Options",
    "text_id=Small",
    "text_de=Kleinstmögliche Ausführung",
    "text_fr=Petit",
    "text_id=Title",
    "text_de=Vollständiger Dokumenttitel",
    "text_fr=Titre",
    "text_id=&File",
    "text_de=&Datei",
    "text_fr=&Fichier",
    "text_id=&Quit",
    "text_de=&Beenden",
    "text_fr=&Quitter",
});

// The window, made in English: the widgets with no room to spare get exactly what their
// English texts need.
class LayoutFixture : public QMainWindow {
public:
    LayoutFixture() {
        setObjectName(QStringLiteral("Fixture"));
        setWindowTitle(QStringLiteral("Layout fixture"));
        QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
        file->setObjectName(QStringLiteral("menuFile"));
        file->addAction(QStringLiteral("&Quit"))->setObjectName(QStringLiteral("actionQuit"));

        auto* central = new QWidget(this);
        central->setObjectName(QStringLiteral("central"));
        auto* layout = new QVBoxLayout(central);

        fixed = new QLabel(QStringLiteral("Name:"), central);
        fixed->setObjectName(QStringLiteral("lblName"));
        // Measured polished, with the font and style they are shown with.
        fixed->ensurePolished();
        fixed->setFixedWidth(fixed->sizeHint().width());
        layout->addWidget(fixed);

        tight = new QWidget(central);
        tight->setObjectName(QStringLiteral("tight"));
        auto* row = new QHBoxLayout(tight);
        row->setContentsMargins(0, 0, 0, 0);
        go = new QPushButton(QStringLiteral("Go"), tight);
        go->setObjectName(QStringLiteral("btnGo"));
        row->addWidget(go);
        go->ensurePolished();
        tight->setFixedWidth(row->sizeHint().width());
        layout->addWidget(tight, 0, Qt::AlignLeft);

        // One tab, in a tab widget as wide as the English text needs: Qt elides a longer one.
        tabs = new QTabWidget(central);
        tabs->setObjectName(QStringLiteral("tabs"));
        tabs->setElideMode(Qt::ElideRight);
        tabs->setUsesScrollButtons(false);
        auto* mail = new QWidget;
        mail->setObjectName(QStringLiteral("tabMail"));
        tabs->addTab(mail, QStringLiteral("Mail"));
        tabs->ensurePolished();
        tabs->tabBar()->ensurePolished();
        tabs->setFixedWidth(tabs->tabBar()->sizeHint().width() + 24);
        layout->addWidget(tabs, 0, Qt::AlignLeft);

        // What grows with its texts: none of it is cut in any language.
        notes = new QLabel(QStringLiteral("Notes"), central);
        notes->setObjectName(QStringLiteral("lblNotes"));
        layout->addWidget(notes);
        remember = new QCheckBox(QStringLiteral("Remember me"), central);
        remember->setObjectName(QStringLiteral("chkRemember"));
        layout->addWidget(remember);
        options = new QGroupBox(QStringLiteral("Options"), central);
        options->setObjectName(QStringLiteral("grpOptions"));
        auto* optionsLayout = new QVBoxLayout(options);
        fast = new QRadioButton(QStringLiteral("Fast"), options);
        fast->setObjectName(QStringLiteral("optFast"));
        optionsLayout->addWidget(fast);
        layout->addWidget(options);
        sizes = new QComboBox(central);
        sizes->setObjectName(QStringLiteral("cmbSize"));
        sizes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        sizes->addItems({QStringLiteral("Small"), QStringLiteral("Fast")});
        layout->addWidget(sizes);
        tree = new QTreeWidget(central);
        tree->setObjectName(QStringLiteral("treeDocs"));
        tree->setHeaderLabels({QStringLiteral("Title"), QStringLiteral("News")});
        tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(false);
        layout->addWidget(tree);

        setCentralWidget(central);
    }

    QLabel* fixed;
    QWidget* tight;
    QPushButton* go;
    QTabWidget* tabs;
    QLabel* notes;
    QCheckBox* remember;
    QGroupBox* options;
    QRadioButton* fast;
    QComboBox* sizes;
    QTreeWidget* tree;
};

}  // namespace parvox::qtbridge::testing
