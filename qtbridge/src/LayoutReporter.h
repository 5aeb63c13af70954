// The layout check that the environment turns on for every retranslator: after each pass, a
// report per window and language in the directory that PARVOX_LAYOUT_REPORT names.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "parvox/qtbridge/LayoutCheck.h"

namespace parvox::qtbridge::detail {

class LayoutReporter : public QObject {
public:
    // `dir`: where the reports go; `walker`: the walker of the passes (outlives this).
    LayoutReporter(QString dir, const TreeTranslator& walker, TLanguageManager* manager);

    // FromEnvironment(): the directory the variable names, or an empty string.
    static QString FromEnvironment();

    // After(): a pass went over `windows`: each that is shown is checked now, and each that is
    // hidden once the event loop has laid it out after it is shown.
    void After(const QList<QWidget*>& windows);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Schedule(QWidget* window);
    void Report();
    void Write(QWidget* window);
    // Language(): the ID of the manager's current language, "none" without one.
    QString Language() const;

    QString dir_;
    const TreeTranslator& walker_;
    TLanguageManager* manager_;  // nullptr: the process-wide one
    LayoutCheck check_;
    std::vector<QPointer<QWidget>> due_;
    QString language_;  // when the last window due was shown
    bool scheduled_ = false;
};

}  // namespace parvox::qtbridge::detail
