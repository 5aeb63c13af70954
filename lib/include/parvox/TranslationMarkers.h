// Translation markers: the source texts behind the translated values of one object.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "parvox/Classes.h"

namespace parvox {

// One recorded translation: under property `Prop`, `OriginalText` was looked up and gave
// `TranslatedText`.
class TTextMarker : public TObject {
    PARVOX_DECLARE_CLASS()

    TTextMarker(String Prop, String OriginalText, String TranslatedText);

    const String& Prop() const { return FProp; }
    const String& OriginalText() const { return FOriginalText; }
    const String& TranslatedText() const { return FTranslatedText; }

private:
    String FProp;
    String FOriginalText;
    String FTranslatedText;
};

// The recorded translations of one object, owned by the component through which the walk
// reached it and destroyed with that component. It publishes no properties, so a walk that
// meets it translates nothing in it.
class TTranslationMarker : public TComponent {
    PARVOX_DECLARE_CLASS()

    // Joins AOwner's components (at the end) as the marker of Obj.
    TTranslationMarker(TComponent* AOwner, TObject* Obj);
    ~TTranslationMarker() override;

    // Obj: the translated object, compared by identity only; never read, owned or watched.
    TObject* Obj() const { return FObj; }
    void SetObj(TObject* Obj);

    // AddText(): appends a record, also when an equal one exists.
    void AddText(const String& Prop, const String& OriginalText, const String& TranslatedText);
    // FindText(): the OriginalText of the first record with exactly this Prop and
    // TranslatedText; empty when there is none.
    String FindText(const String& Prop, const String& TranslatedText) const;

    int TextCount() const { return static_cast<int>(FProps.size()); }
    // Texts(): the record at `index`, oldest first; EListError outside 0..TextCount-1.
    const TTextMarker& Texts(int index) const;

    // FindMarker(): the first marker among Owner's components whose Obj is `Obj`; nullptr if
    // none. Constant time: each owner keeps an index of its markers.
    static TTranslationMarker* FindMarker(TComponent& Owner, const TObject* Obj);

private:
    // (Prop, TranslatedText), looked up without copying the texts.
    using Key = std::pair<String, String>;
    using KeyView = std::pair<StringView, StringView>;
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(const KeyView& k) const;
        size_t operator()(const Key& k) const { return (*this)(KeyView(k.first, k.second)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return StringView(a.first) == StringView(b.first) &&
                   StringView(a.second) == StringView(b.second);
        }
    };

    std::vector<std::unique_ptr<TTextMarker>> FProps;
    TObject* FObj;
    // (Prop, TranslatedText) -> index of its first record.
    std::unordered_map<Key, size_t, KeyHash, KeyEqual> FFirstByTranslation;
};

}  // namespace parvox
