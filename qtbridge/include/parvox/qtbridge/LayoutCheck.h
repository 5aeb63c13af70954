// Finds, in a translated window as it is shown, every text that does not fit, every mnemonic
// that clashes or went missing, and every text left untranslated.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

namespace parvox {

class TLanguageManager;

namespace qtbridge {

class TreeTranslator;

// One thing a translator or developer should look at.
struct LayoutFinding {
    enum class Kind : std::uint8_t {
        Cut,            // the text needs more room than it has: clipped, elided or hidden
        MnemonicClash,  // the same '&' letter as another item of the menu or window
        MnemonicLost,   // the source has a '&' mnemonic, the text shown has none
        Untranslated,   // no translation into the current language: the source shows
    };
    Kind kind = Kind::Cut;
    QString path;        // object names from the window down to the object ("/" between)
    QString property;    // "text", "title", "tab 2", "section 1", "item 3", "action"...
    QString text;        // the text as shown (for Untranslated: the source)
    QString language;    // the current language's ID
    int needed = -1;     // Cut: the room the text needs, in pixels; -1 otherwise
    int available = -1;  // Cut: the room it has
    // MnemonicClash: the path, property and text of the item it clashes with; MnemonicLost:
    // the source text.
    QString other;
    QPointer<QWidget> widget;  // the widget to outline; null when none is shown
    QRect rect;                // the part to outline, in the window's coordinates
};

// The check of one window, e.g. after each switch of language:
//
//   parvox::qtbridge::LayoutCheck check;
//   const auto findings = check.Check(&mainWindow);
//   std::fputs(qPrintable(parvox::qtbridge::LayoutCheck::Text(findings)), stderr);
//
// What it looks at, among the widgets shown in the window (hidden ones and those on tab pages
// not shown are not laid out, so cannot be measured):
// - labels, buttons, check boxes, radio buttons and tool buttons narrower or lower than Qt's
//   size hint for them (with their font and style); a word-wrapped label lower than its
//   text needs at its width; a group box narrower than its title;
// - tabs whose text Qt elides or clips, or that lie beyond the end of their tab bar;
// - header sections narrower than their text; combo box items wider than the combo box
//   (the text Qt shows elided when that item is chosen);
// - menu bar entries that do not fit the bar, menus wider than the screen;
// - two items of one menu, or two controls of the window (buttons, labels with a buddy, group
//   boxes, tabs, menu bar entries) shown together with the same '&' letter;
// - through the walk of a TreeTranslator (the one given, else one of its own, which finds
//   the source behind a translated text through the manager), every text whose source has a
//   '&' mnemonic its translation lost, and, while a language other than the source language
//   is current, every text with no translation into it (a missing translation, or a text
//   that no project has: hard-coded).
// The layout is brought up to date (pending layout requests delivered) before measuring.
// Use on the GUI thread.
class LayoutCheck {
public:
    // `manager`: the manager whose language counts; nullptr uses the process-wide one.
    explicit LayoutCheck(TLanguageManager* manager = nullptr);

    // SetSourceLanguage(): the language the application's texts are written in ("en" unless
    // set): while it is current, no text is untranslated.
    void SetSourceLanguage(const QString& id) { sourceLanguage_ = id; }

    // Check(): the findings in `window`, in the order of the window's widgets. `walker`:
    // the walker whose passes translated the window (it knows the sources best), or nullptr.
    std::vector<LayoutFinding> Check(QWidget* window, const TreeTranslator* walker = nullptr) const;

    // Text(): one line per finding, numbered from 1 as in Picture(); empty for none.
    static QString Text(const std::vector<LayoutFinding>& findings);
    // Json(): {"findings": [{"kind", "path", "property", "text", "language", "needed",
    // "available", "other", "rect": [x, y, width, height]}, ...]}, indented.
    static QByteArray Json(const std::vector<LayoutFinding>& findings);
    // Picture(): `window` as shown, each finding's part outlined and numbered.
    static QImage Picture(QWidget* window, const std::vector<LayoutFinding>& findings);
    // WriteReport(): writes `stem`.txt, `stem`.json and `stem`.png into the directory `dir`
    // (made if missing); false, with the reason in `error`, when one cannot be written.
    static bool WriteReport(const QString& dir, const QString& stem, QWidget* window,
                            const std::vector<LayoutFinding>& findings, QString* error = nullptr);

    // The environment variable that makes every AutoRetranslator check its windows after each
    // pass and write the reports into the directory it names.
    static constexpr const char* kReportVariable = "PARVOX_LAYOUT_REPORT";

private:
    TLanguageManager* manager_;
    QString sourceLanguage_ = QStringLiteral("en");
};

}  // namespace qtbridge
}  // namespace parvox
