// What the parts of the layout check share: the list they add findings to, and the way an
// object is named in them.
#pragma once

#include <QString>
#include <utility>
#include <vector>

#include "parvox/qtbridge/LayoutCheck.h"

class QObject;
class QWidget;

namespace parvox::qtbridge::detail {

// PathOf(): the object names from `window` down to `obj`, "/" between them. Objects without a
// name and the parts Qt names inside its own widgets ("qt_...") are passed over; `obj` itself
// is named by its class when it has no name.
QString PathOf(const QObject* obj, const QWidget* window);

// MnemonicOf(): the key of the text's '&' mnemonic as Qt reads it (QKeySequence::mnemonic:
// "&&" is an ampersand, case does not count), 0 when it has none.
int MnemonicOf(const QString& text);

// The findings of one check of one window.
class Findings {
public:
    Findings(QWidget* window, QString language) : window_(window), language_(std::move(language)) {}

    QWidget* Window() const { return window_; }
    const QString& Language() const { return language_; }

    // Cut(): `part` of `widget` (in the widget's coordinates; an empty rect: all of it) shows
    // `text` in less room than it needs.
    void Cut(QWidget* widget, const QString& property, const QString& text, int needed,
             int available, QRect part = {});
    // Add(): a finding of another kind, about `holder`; `widget` (may be nullptr) is what
    // the picture outlines.
    LayoutFinding& Add(LayoutFinding::Kind kind, const QObject* holder, QWidget* widget,
                       const QString& property, const QString& text, QRect part = {});

    std::vector<LayoutFinding> Take() { return std::move(list_); }

private:
    QWidget* window_;
    QString language_;
    std::vector<LayoutFinding> list_;
};

// CheckRoom(): the Cut findings of the widgets shown in the window.
void CheckRoom(Findings& findings);
// CheckMnemonics(): the clashes among the window's controls shown together and within each
// of its menus.
void CheckMnemonics(Findings& findings);

}  // namespace parvox::qtbridge::detail
