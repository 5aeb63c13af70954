// The application's main window, made in Qt Designer (MainWindow.ui). Nothing in it knows
// about languages but the Language menu and the status bar's texts: an AutoRetranslator
// translates the whole window at start and after every switch.
#pragma once

#include <QLabel>
#include <QMainWindow>
#include <QPixmap>
#include <memory>

#include "parvox/qtbridge/AutoRetranslator.h"

namespace parvox {
class TProject;
}

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Screenshot(): the window as shown, with its Language menu open.
    QPixmap Screenshot();
    // CollectTexts(): adds the window's texts to `project` as the walk finds them, in the
    // application's own language whatever language shows.
    void CollectTexts(parvox::TProject& project);

private:
    // LanguageChanged(): after each pass of the retranslator, what the walk cannot know.
    void LanguageChanged();
    // ShowSelection(): how many documents are selected, in the status bar.
    void ShowSelection();
    void AddDocument();
    void RemoveDocument();
    void ShowAbout();

    std::unique_ptr<Ui::MainWindow> ui_;
    QLabel* selection_;  // owned by the status bar
    parvox::qtbridge::AutoRetranslator retranslator_;
};
