#include "parvox/qt/StdCtrls.h"

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextDocument>

#include "QtText.h"
#include "parvox/Lists.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

namespace {

// Line breaks of our texts (CR LF, LF or CR) become the single LF that Qt's editors use.
QString ToEditorText(StringView text) {
    QString s = ToQ(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

// The editor's text with LF between lines. The document separates paragraphs with U+2029 and
// keeps soft breaks as U+2028; its raw text, unlike its plain text, keeps no-break spaces.
QString EditorText(const QPlainTextEdit& edit) {
    QString text = edit.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return text;
}

// The lines of an editor text. A single LF at the very end ends the last line rather than
// starting an empty one, so "a" LF is one line, "a" LF LF two, and the empty text none.
QStringList SplitLines(const QString& text) {
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void CheckIndex(int index, qsizetype count) {
    if (index < 0 || index >= count) detail::ThrowListIndex(index, static_cast<int>(count));
}

}  // namespace

// ---- TMemoStrings -----------------------------------------------------------------------

// The lines of a TMemo, read from and written to the widget's document.
class TMemoStrings final : public TStrings {
    PARVOX_DECLARE_CLASS()

    explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

    int Count() const override { return static_cast<int>(Read().size()); }
    void Insert(int index, const String& text) override {
        QStringList lines = Read();
        if (index < 0 || index > lines.size()) {
            detail::ThrowListIndex(index, static_cast<int>(lines.size()));
        }
        lines.insert(index, ToEditorText(text));
        Write(lines);
    }
    void Delete(int index) override {
        QStringList lines = Read();
        CheckIndex(index, lines.size());
        lines.removeAt(index);
        Write(lines);
    }
    void Clear() override {
        if (QPlainTextEdit* edit = memo_.TextEdit()) edit->clear();
    }
    // SetText(): the lines of `text`, each shown as one line of the widget: a final break ends
    // the last line, it adds no empty one to the widget either.
    void SetText(const String& text) override { Write(SplitLines(ToEditorText(text))); }

protected:
    String Get(int index) const override {
        QStringList lines = Read();
        CheckIndex(index, lines.size());
        return FromQ(lines[index]);
    }
    void Put(int index, const String& text) override {
        QStringList lines = Read();
        CheckIndex(index, lines.size());
        lines[index] = ToEditorText(text);
        Write(lines);
    }

private:
    // The document's lines; an empty last line does not count.
    QStringList Read() const {
        const QPlainTextEdit* edit = memo_.TextEdit();
        return edit != nullptr ? SplitLines(EditorText(*edit)) : QStringList();
    }
    // Each line but the last ends in a break; an empty last line needs its own break, or
    // reading back would not count it.
    void Write(const QStringList& lines) {
        QString text = lines.join(QLatin1Char('\n'));
        if (!lines.isEmpty() && lines.last().isEmpty()) text += QLatin1Char('\n');
        if (QPlainTextEdit* edit = memo_.TextEdit()) edit->setPlainText(text);
    }

    TMemo& memo_;
};
PARVOX_CLASS_INFO(TMemoStrings, TStrings)

// ---- TMemo ------------------------------------------------------------------------------

PARVOX_CLASS_INFO(TMemo, TWinControl,
                  .Object("Lines", &TMemo::Lines)
                      .Integer("WantTabs", &TMemo::WantTabs, &TMemo::SetWantTabs, tkEnumeration))

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, new QPlainTextEdit), lines_(std::make_unique<TMemoStrings>(*this)) {
    SetWantTabs(false);
}

TMemo::~TMemo() = default;

QPlainTextEdit* TMemo::TextEdit() const {
    return WidgetAs<QPlainTextEdit>();
}

String TMemo::Text() const {
    const QPlainTextEdit* edit = TextEdit();
    if (edit == nullptr) return String();
    QString text = EditorText(*edit);
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(text);
}

void TMemo::SetWantTabs(bool wantTabs) {
    wantTabs_ = wantTabs;
    if (QPlainTextEdit* edit = TextEdit()) edit->setTabChangesFocus(!wantTabs);
}

void TMemo::SetText(const String& text) {
    if (QPlainTextEdit* edit = TextEdit()) edit->setPlainText(ToEditorText(text));
}

}  // namespace parvox
