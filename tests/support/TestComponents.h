// Small component classes for translation-walk tests: every kind of property the walk must
// translate, follow, skip or leave alone.
#pragma once

#include <memory>
#include <vector>

#include "parvox/Classes.h"
#include "parvox/Collections.h"
#include "parvox/Strings.h"

namespace parvox::testing {

// While set, every caption write of the classes below appends the new text: the order in
// which a walk reached them.
inline std::vector<String>* captionLog = nullptr;
inline void LogCaption(const String& v) {
    if (captionLog != nullptr) captionLog->push_back(v);
}

// A nested object that is not a component (like a font), with texts and a link onwards.
class TNested : public TPersistent {
    PARVOX_DECLARE_CLASS()
    String Caption() const { return caption; }
    void SetCaption(const String& v) {
        caption = v;
        LogCaption(v);
    }
    String Hint() const { return hint; }
    void SetHint(const String& v) { hint = v; }
    TObject* Next() const { return next; }
    void SetNext(TObject* v) { next = v; }

    String caption, hint;
    TObject* next = nullptr;  // not owned; may form cycles
};

// A collection item with a caption.
class TCaptionItem : public TCollectionItem {
    PARVOX_DECLARE_CLASS()
    String Caption() const { return caption; }
    void SetCaption(const String& v) {
        caption = v;
        LogCaption(v);
    }
    String caption;
};

// A control with every property kind the walk meets. Captions count their writes so tests
// can see which properties were assigned.
class TTestControl : public TComponent {
    PARVOX_DECLARE_CLASS()
    explicit TTestControl(TComponent* owner) : TComponent(owner) {}

    String Caption() const { return caption; }
    void SetCaption(const String& v) {
        caption = v;
        ++captionWrites;
        LogCaption(v);
    }
    String Hint() const { return hint; }
    void SetHint(const String& v) { hint = v; }
    String TextHint() const { return textHint; }
    void SetTextHint(const String& v) { textHint = v; }
    String Text() const { return text; }
    void SetText(const String& v) { text = v; }
    TStrings* Lines() const { return lines.get(); }
    TNested* Font() const { return font.get(); }
    TCollection* Items() const { return items.get(); }
    TComponent* Ref() const { return ref; }
    void SetRef(TComponent* v) { ref = v; }

    TCaptionItem* AddItem(const String& c) {
        auto* item = static_cast<TCaptionItem*>(items->Add());
        item->caption = c;
        return item;
    }

    String caption, hint, textHint, text;
    int captionWrites = 0;
    std::unique_ptr<TStringList> lines = std::make_unique<TStringList>();
    std::unique_ptr<TNested> font = std::make_unique<TNested>();
    std::unique_ptr<TCollection> items =
        std::make_unique<TCollection>(TCollection::FactoryOf<TCaptionItem>());
    TComponent* ref = nullptr;  // not owned
};

// A read-only Caption, and a writable Hint.
class TFixedCaption : public TComponent {
    PARVOX_DECLARE_CLASS()
    explicit TFixedCaption(TComponent* owner) : TComponent(owner) {}
    String Caption() const { return u"Exit"; }
    String Hint() const { return hint; }
    void SetHint(const String& v) { hint = v; }
    String hint;
};

// A property called "caption": not the one the walk translates.
class TLowerCaption : public TComponent {
    PARVOX_DECLARE_CLASS()
    explicit TLowerCaption(TComponent* owner) : TComponent(owner) {}
    String caption() const { return value; }
    void Setcaption(const String& v) { value = v; }
    String value;
};

// Text kinds other than UTF-16: 8-bit and wide captions.
class TNarrowCaption : public TComponent {
    PARVOX_DECLARE_CLASS()
    explicit TNarrowCaption(TComponent* owner) : TComponent(owner) {}
    std::string Caption() const { return caption; }
    void SetCaption(const std::string& v) { caption = v; }
    std::wstring Hint() const { return hint; }
    void SetHint(const std::wstring& v) { hint = v; }
    std::string caption;
    std::wstring hint;
};

// Classes the walk knows by name, and descendants under other names.
class TMenuItem : public TTestControl {
    PARVOX_DECLARE_CLASS()
    using TTestControl::TTestControl;
};
class TMyMenuItem : public TMenuItem {
    PARVOX_DECLARE_CLASS()
    using TMenuItem::TMenuItem;
};
class TAction : public TTestControl {
    PARVOX_DECLARE_CLASS()
    using TTestControl::TTestControl;
};
class TMyAction : public TAction {
    PARVOX_DECLARE_CLASS()
    using TAction::TAction;
};

// A container control, for ignore-list tests.
class TTestGroup : public TTestControl {
    PARVOX_DECLARE_CLASS()
    using TTestControl::TTestControl;
};

}  // namespace parvox::testing
