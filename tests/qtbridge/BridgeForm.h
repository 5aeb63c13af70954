// A main window with one of every kind of text the Qt bridge translates, and the table of
// what each text reads in English, German and French (tests/data/qtbridge/bridge.lng).
#pragma once

#include <QMainWindow>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QToolBar;
class QToolBox;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace parvox::qtbridge::testing {

// Tr: what a source text is set as (the text itself, or tr() of it).
using Tr = std::function<QString(const char* source)>;

class BridgeForm : public QMainWindow {
public:
    // Built with the English texts; `onLanguageChange`, when given, runs on every
    // QEvent::LanguageChange, as uic's retranslateUi() does in a form's changeEvent().
    explicit BridgeForm(std::function<void(BridgeForm&)> onLanguageChange = {});

    // SetTexts(): sets every text of the table through `tr`, as retranslateUi() does.
    void SetTexts(const Tr& tr);

    QMenu* fileMenu;
    QAction* open;
    QAction* save;
    QMenu* recent;
    QAction* clear;
    QMenu* editMenu;
    QToolBar* toolBar;
    QToolButton* more;
    QAction* settings;
    QLabel* nameLabel;
    QLineEdit* nameEdit;
    QComboBox* colors;
    QCheckBox* details;
    QGroupBox* group;
    QTabWidget* tabs;
    QTreeWidget* tree;
    QTreeWidgetItem* colorsItem;
    QTreeWidgetItem* redItem;
    QListWidget* list;
    QTableWidget* table;
    QToolBox* toolBox;
    QPushButton* apply;
    QSpinBox* count;
    QDoubleSpinBox* rate;
    QLabel* rich;

protected:
    void changeEvent(QEvent* event) override;

private:
    std::function<void(BridgeForm&)> onLanguageChange_;
};

// One text of the form: where it is and what it reads in each language.
struct TextRow {
    const char* what;
    std::function<QString(const BridgeForm&)> read;
    const char* en;
    const char* de;
    const char* fr;
};

// Rows(): every text of the form.
const std::vector<TextRow>& Rows();

// Expected(): the row's text in language `id` ("en", "de" or "fr").
QString Expected(const TextRow& row, const char* id);

}  // namespace parvox::qtbridge::testing
