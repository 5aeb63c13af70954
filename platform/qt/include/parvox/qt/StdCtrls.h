// The standard controls: group box, label, edit, combo box, memo and button. Each has a source
// file of its own, named after the control (GroupBox.cpp, Label.cpp, ...).
#pragma once

#include <memory>

#include "parvox/Strings.h"
#include "parvox/qt/Controls.h"

class QComboBox;
class QPlainTextEdit;

namespace parvox {

// A frame with a title around other controls.
class TGroupBox : public TWinControl {
    PARVOX_DECLARE_CLASS()

    explicit TGroupBox(TComponent* owner);

    String Caption() const;
    void SetCaption(const String& caption);
};

// A line of text. With AutoSize (the default) it sizes itself to its text and font.
class TLabel : public TControl {
    PARVOX_DECLARE_CLASS()

    explicit TLabel(TComponent* owner);

    String Caption() const;
    void SetCaption(const String& caption);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool autoSize);

protected:
    void FontChanged() override { AdjustSize(); }

private:
    void AdjustSize();
    bool autoSize_ = true;
};

// A one-line text field. Its Text is data, not a caption: the walk leaves it alone.
class TEdit : public TWinControl {
    PARVOX_DECLARE_CLASS()

    explicit TEdit(TComponent* owner);

    String Text() const;
    void SetText(const String& text);
    // TextHint: the grey text shown while the field is empty.
    String TextHint() const;
    void SetTextHint(const String& hint);
};

enum TComboBoxStyle { csDropDown, csDropDownList };

// What the combo boxes share: the widget, selection, text and the change event.
class TCustomComboBox : public TWinControl {
    PARVOX_DECLARE_CLASS()

    ~TCustomComboBox() override;

    // ItemIndex: the selected item, -1 for none. Setting it never fires OnChange.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // Text: the edit field's text, or the selected item's text in a list-only box. Setting
    // it in a list-only box selects the first item of that text, or none.
    String Text() const;
    void SetText(const String& text);

    // OnChange: fires when the user selects an item or edits the text; never for changes
    // made by code.
    TNotifyEvent OnChange;

    QComboBox* ComboBox() const;
    // InsertItem(): puts an item into the widget at `index` without selecting anything new.
    void InsertItem(int index, const String& text, const QIcon& icon = QIcon());

protected:
    explicit TCustomComboBox(TComponent* owner);
    bool Editable() const;
    void SetEditable(bool editable);
};

// A combo box whose items are a TStrings in step with the widget. Replacing the items by as
// many others in one batch (Items()->SetText(), as a translation pass does) keeps the selected
// position.
class TComboBox : public TCustomComboBox {
    PARVOX_DECLARE_CLASS()

    explicit TComboBox(TComponent* owner);
    ~TComboBox() override;

    // Items(): the items, read from and written to the widget directly.
    TStrings* Items() const { return items_.get(); }
    TComboBoxStyle Style() const { return Editable() ? csDropDown : csDropDownList; }
    void SetStyle(TComboBoxStyle style) { SetEditable(style == csDropDown); }

private:
    std::unique_ptr<TStrings> items_;  // a TComboBoxStrings
};

// A multi-line text field whose Lines are a TStrings in step with the widget.
//
// A single line break at the very end of the text ends the last line rather than starting an
// empty one, as for a TStringList: the text "a" CR LF has one line, "a" CR LF CR LF two.
class TMemo : public TWinControl {
    PARVOX_DECLARE_CLASS()

    explicit TMemo(TComponent* owner);
    ~TMemo() override;

    TStrings* Lines() const { return lines_.get(); }
    // Text(): the whole text, lines separated by CR LF.
    String Text() const;
    // SetText(): replaces all lines; CR LF, LF and CR all break lines.
    void SetText(const String& text);
    // WantTabs: whether the Tab key types a tab character. False by default: Tab and
    // Shift+Tab move the focus on, as they do from every other control of a dialog.
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool wantTabs);

    QPlainTextEdit* TextEdit() const;

private:
    std::unique_ptr<TStrings> lines_;  // a TMemoStrings
    bool wantTabs_ = false;
};

// A push button.
class TBitBtn : public TWinControl {
    PARVOX_DECLARE_CLASS()

    explicit TBitBtn(TComponent* owner);
    ~TBitBtn() override;

    String Caption() const;
    void SetCaption(const String& caption);
    // DoubleBuffered: kept for the layout's sake; Qt paints every widget double-buffered.
    bool DoubleBuffered() const { return doubleBuffered_; }
    void SetDoubleBuffered(bool value) { doubleBuffered_ = value; }
    // Click(): what a click by the user does: fires OnClick.
    void Click();

    TNotifyEvent OnClick;

private:
    bool doubleBuffered_ = false;
};

}  // namespace parvox
