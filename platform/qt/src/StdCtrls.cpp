/*
 * Implements group box, label, edit, combo box, memo and bit-button controls on top of Qt widgets.
 * Each control creates its widget in its constructor and reaches it through a cast accessor that
 * may return null. Getters then return empty values and most setters do nothing. The TStrings
 * subclasses for combo items and memo lines keep no copy: every call reads from or writes to the
 * widget. Signals are connected through Receiver(), and the combo box and button destructors call
 * ReleaseSignals.
 */
#include "parvox/qt/StdCtrls.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "QtText.h"
#include "parvox/Lists.h"

namespace parvox {

using detail::FromQ;
using detail::ToQ;

namespace {

// Line breaks of our texts (CR LF, LF or CR) become the single LF that Qt's editors use.
QString ToEditorText(StringView text) {
    QString s = ToQ(text);
    // CR LF is replaced before lone CR; in the other order each CR LF would become two breaks. For
    // example "a\r\nb\rc" becomes "a\nb\nc".
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

void CheckIndex(int index, int count) {
    // Valid indexes are 0 to count - 1, so with a count of zero every index throws.
    if (index < 0 || index >= count) detail::ThrowListIndex(index, count);
}

}  // namespace

// ---- TGroupBox --------------------------------------------------------------------------

PARVOX_CLASS_INFO(TGroupBox, TWinControl,
                  .String("Caption", &TGroupBox::Caption, &TGroupBox::SetCaption))

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner, new QGroupBox) {}

QGroupBox* TGroupBox::Box() const {
    // The static_cast relies on the constructor having created a QGroupBox; a null widget passes
    // through as null.
    return static_cast<QGroupBox*>(Widget());
}

String TGroupBox::Caption() const {
    return Box() != nullptr ? FromQ(Box()->title()) : String();
}

void TGroupBox::SetCaption(const String& caption) {
    if (QGroupBox* box = Box()) box->setTitle(ToQ(caption));
}

// ---- TLabel -----------------------------------------------------------------------------

PARVOX_CLASS_INFO(TLabel, TControl,
                  .Integer("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, tkEnumeration)
                      .String("Caption", &TLabel::Caption, &TLabel::SetCaption))

TLabel::TLabel(TComponent* owner) : TControl(owner, new QLabel) {}

QLabel* TLabel::Label() const {
    return static_cast<QLabel*>(Widget());
}

String TLabel::Caption() const {
    return Label() != nullptr ? FromQ(Label()->text()) : String();
}

void TLabel::SetCaption(const String& caption) {
    if (QLabel* label = Label()) label->setText(ToQ(caption));
    // AdjustSize returns at once unless AutoSize is on and the widget exists.
    AdjustSize();
}

void TLabel::SetAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    AdjustSize();
}

void TLabel::AdjustSize() {
    QLabel* label = Label();
    if (!autoSize_ || label == nullptr) return;
    // Keep the top-left corner; only the size follows the text.
    const QSize size = label->sizeHint();
    // Only the size follows the text, so a label at 10,20 stays at 10,20 as its caption grows.
    SetBounds(Left(), Top(), size.width(), size.height());
}

// ---- TEdit ------------------------------------------------------------------------------

PARVOX_CLASS_INFO(TEdit, TWinControl,
                  .String("Text", &TEdit::Text, &TEdit::SetText)
                      .String("TextHint", &TEdit::TextHint, &TEdit::SetTextHint))

TEdit::TEdit(TComponent* owner) : TWinControl(owner, new QLineEdit) {}

QLineEdit* TEdit::Edit() const {
    return static_cast<QLineEdit*>(Widget());
}

String TEdit::Text() const {
    return Edit() != nullptr ? FromQ(Edit()->text()) : String();
}

void TEdit::SetText(const String& text) {
    if (QLineEdit* edit = Edit()) edit->setText(ToQ(text));
}

String TEdit::TextHint() const {
    // The text hint is the line edit's placeholder, shown only while its text is empty.
    return Edit() != nullptr ? FromQ(Edit()->placeholderText()) : String();
}

void TEdit::SetTextHint(const String& hint) {
    if (QLineEdit* edit = Edit()) edit->setPlaceholderText(ToQ(hint));
}

// ---- TCustomComboBox --------------------------------------------------------------------

PARVOX_CLASS_INFO(TCustomComboBox, TWinControl)

TCustomComboBox::TCustomComboBox(TComponent* owner) : TWinControl(owner, new QComboBox) {
    // activated() comes only from the user's choices (mouse, keys); setCurrentIndex() from
    // code emits currentIndexChanged() alone. That keeps a handler that refills the box from
    // firing itself.
    QObject::connect(ComboBox(), &QComboBox::activated, Receiver(),
                     [this](int) { CallHandler(OnChange, this); });
}

// The connected lambdas capture this, and ReleaseSignals runs here in the destructor.
TCustomComboBox::~TCustomComboBox() {
    ReleaseSignals();
}

QComboBox* TCustomComboBox::ComboBox() const {
    return static_cast<QComboBox*>(Widget());
}

bool TCustomComboBox::Editable() const {
    return ComboBox() != nullptr && ComboBox()->isEditable();
}

void TCustomComboBox::SetEditable(bool editable) {
    QComboBox* box = ComboBox();
    if (box == nullptr || box->isEditable() == editable) return;
    // The current index is saved and restored around setEditable, so the selection is carried
    // across a style change.
    const int index = box->currentIndex();
    box->setEditable(editable);
    box->setCurrentIndex(index);
    if (editable) {
        // Making the box editable gives it a line edit, whose textEdited is connected here. Like
        // activated, it fires only for the user's typing and not for setEditText from code.
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, Receiver(),
                         [this](const QString&) { CallHandler(OnChange, this); });
    }
}

int TCustomComboBox::ItemIndex() const {
    return ComboBox() != nullptr ? ComboBox()->currentIndex() : -1;
}

void TCustomComboBox::SetItemIndex(int index) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    // An out-of-range index clears the selection instead of being passed on; 5 in a three-item box
    // gives -1.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

String TCustomComboBox::Text() const {
    return ComboBox() != nullptr ? FromQ(ComboBox()->currentText()) : String();
}

void TCustomComboBox::SetText(const String& text) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    // An editable box takes any text. A fixed one selects the exactly matching item, and
    // findText's -1 for no match clears the selection.
    if (box->isEditable()) {
        box->setEditText(ToQ(text));
    } else {
        box->setCurrentIndex(box->findText(ToQ(text), Qt::MatchExactly));
    }
}

void TCustomComboBox::InsertItem(int index, const String& text, const QIcon& icon) {
    QComboBox* box = ComboBox();
    if (box == nullptr) return;
    // QComboBox selects the first item put into an empty box; our boxes select nothing
    // until told to.
    const int selected = box->currentIndex();
    // The edit text is saved so it can be put back after the reset to -1 below.
    const QString editText = box->currentText();
    box->insertItem(index, icon, ToQ(text));
    // The reset happens only when nothing was selected before and the insert selected an item.
    if (selected < 0 && box->currentIndex() >= 0) {
        box->setCurrentIndex(-1);
        if (box->isEditable()) box->setEditText(editText);
    }
}

// ---- TComboBox --------------------------------------------------------------------------

// The items of a TComboBox: no copy of its own, every call goes to the widget, so the list
// and the widget cannot drift apart whichever side changes them.
class TComboBoxStrings final : public TStrings {
    PARVOX_DECLARE_CLASS()

    explicit TComboBoxStrings(TComboBox& box) : box_(box) {}

    // With no widget the count is 0, so CheckIndex throws in Get, Put and Delete before Box() is
    // dereferenced.
    int Count() const override { return Box() != nullptr ? Box()->count() : 0; }
    void Insert(int index, const String& text) override {
        // An index equal to Count() appends.
        if (index < 0 || index > Count()) detail::ThrowListIndex(index, Count());
        // Inserting through InsertItem keeps an empty box unselected after its first item.
        box_.InsertItem(index, text);
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        Box()->removeItem(index);
    }
    void Clear() override {
        if (QComboBox* box = Box()) box->clear();
    }

protected:
    String Get(int index) const override {
        CheckIndex(index, Count());
        return FromQ(Box()->itemText(index));
    }
    void Put(int index, const String& text) override {
        CheckIndex(index, Count());
        Box()->setItemText(index, ToQ(text));
    }

private:
    QComboBox* Box() const { return box_.ComboBox(); }
    TComboBox& box_;
};
PARVOX_CLASS_INFO(TComboBoxStrings, TStrings)

PARVOX_CLASS_INFO(TComboBox, TCustomComboBox,
                  .Integer("ItemIndex", &TComboBox::ItemIndex, &TComboBox::SetItemIndex)
                      .Object("Items", &TComboBox::Items)
                      .Integer("Style", &TComboBox::Style, &TComboBox::SetStyle, tkEnumeration)
                      .String("Text", &TComboBox::Text, &TComboBox::SetText))

TComboBox::TComboBox(TComponent* owner)
    : TCustomComboBox(owner), items_(std::make_unique<TComboBoxStrings>(*this)) {
    // TComboBox starts editable, which also connects the textEdited handler.
    SetEditable(true);
}

TComboBox::~TComboBox() = default;

// ---- TMemo ------------------------------------------------------------------------------

// The lines of a TMemo, read from and written to the widget's document.
class TMemoStrings final : public TStrings {
    PARVOX_DECLARE_CLASS()

    explicit TMemoStrings(TMemo& memo) : memo_(memo) {}

    // Each call reparses the whole document, as does every other member here.
    int Count() const override { return static_cast<int>(Read().size()); }
    void Insert(int index, const String& text) override {
        QStringList lines = Read();
        if (index < 0 || index > lines.size()) {
            detail::ThrowListIndex(index, static_cast<int>(lines.size()));
        }
        // Breaks inside the text survive conversion, so Insert(0, "a\r\nb") reads back as two
        // lines, "a" and "b".
        lines.insert(index, ToEditorText(text));
        Write(lines);
    }
    void Delete(int index) override {
        QStringList lines = Read();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines.removeAt(index);
        Write(lines);
    }
    void Clear() override {
        if (QPlainTextEdit* edit = memo_.TextEdit()) edit->clear();
    }
    // The whole text goes to TMemo::SetText, so a final break ends the last line rather than
    // adding an empty one.
    void SetText(const String& text) override { memo_.SetText(text); }

protected:
    String Get(int index) const override {
        QStringList lines = Read();
        CheckIndex(index, static_cast<int>(lines.size()));
        return FromQ(lines[index]);
    }
    void Put(int index, const String& text) override {
        QStringList lines = Read();
        CheckIndex(index, static_cast<int>(lines.size()));
        lines[index] = ToEditorText(text);
        Write(lines);
    }

private:
    // The document's lines; an empty last line does not count.
    QStringList Read() const {
        const QPlainTextEdit* edit = memo_.TextEdit();
        if (edit == nullptr) return {};
        // The raw text keeps no-break spaces; the U+2029 paragraph and U+2028 line separators
        // become LF below.
        QString text = edit->document()->toRawText();
        text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        text.replace(QChar::LineSeparator, QLatin1Char('\n'));
        // Text "a\n" gives one line, "a\n\n" gives "a" and an empty line, and "" gives no lines.
        if (text.isEmpty()) return {};
        QStringList lines = text.split(QLatin1Char('\n'));
        if (lines.last().isEmpty()) lines.removeLast();
        return lines;
    }
    // Each line but the last ends in a break; an empty last line needs its own break, or
    // reading back would not count it.
    void Write(const QStringList& lines) {
        QString text = lines.join(QLatin1Char('\n'));
        // Lines "a" and "" are written as "a\n\n", which reads back as two lines. Without the
        // extra break, "a\n" would read as one.
        if (!lines.isEmpty() && lines.last().isEmpty()) text += QLatin1Char('\n');
        if (QPlainTextEdit* edit = memo_.TextEdit()) edit->setPlainText(text);
    }

    TMemo& memo_;
};
PARVOX_CLASS_INFO(TMemoStrings, TStrings)

PARVOX_CLASS_INFO(TMemo, TWinControl, .Object("Lines", &TMemo::Lines))

TMemo::TMemo(TComponent* owner)
    : TWinControl(owner, new QPlainTextEdit), lines_(std::make_unique<TMemoStrings>(*this)) {}

TMemo::~TMemo() = default;

QPlainTextEdit* TMemo::TextEdit() const {
    return static_cast<QPlainTextEdit*>(Widget());
}

String TMemo::Text() const {
    const QPlainTextEdit* edit = TextEdit();
    if (edit == nullptr) return String();
    QString text = edit->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // This runs after the separators become LF, so a document with the lines a and b yields
    // "a\r\nb".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return FromQ(text);
}

void TMemo::SetText(const String& text) {
    // CR LF and CR in the text become LF before the widget sees it.
    if (QPlainTextEdit* edit = TextEdit()) edit->setPlainText(ToEditorText(text));
}

// ---- TBitBtn ----------------------------------------------------------------------------

PARVOX_CLASS_INFO(TBitBtn, TWinControl,
                  .String("Caption", &TBitBtn::Caption, &TBitBtn::SetCaption)
                      .Integer("DoubleBuffered", &TBitBtn::DoubleBuffered,
                               &TBitBtn::SetDoubleBuffered, tkEnumeration))

TBitBtn::TBitBtn(TComponent* owner) : TWinControl(owner, new QPushButton) {
    // clicked comes from the user or from the widget's own click(); the lambda captures this.
    QObject::connect(Button(), &QPushButton::clicked, Receiver(),
                     [this] { CallHandler(OnClick, this); });
}

TBitBtn::~TBitBtn() {
    // ReleaseSignals runs before the button's members go, since the clicked lambda captures this.
    ReleaseSignals();
}

QPushButton* TBitBtn::Button() const {
    return static_cast<QPushButton*>(Widget());
}

String TBitBtn::Caption() const {
    return Button() != nullptr ? FromQ(Button()->text()) : String();
}

void TBitBtn::SetCaption(const String& caption) {
    if (QPushButton* button = Button()) button->setText(ToQ(caption));
}

void TBitBtn::Click() {
    // Click runs OnClick directly without emitting the widget's clicked signal, so the handler
    // runs once.
    CallHandler(OnClick, this);
}

}  // namespace parvox
