// Translation markers: the source texts behind the translated values of one object.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "parvox/Classes.h"

namespace parvox {

// One recorded translation: under property `Prop`, `OriginalText` was looked up and gave
// `TranslatedText`.
class TTextMarker : public TObject {
    PARVOX_DECLARE_CLASS()

    TTextMarker(String prop, String originalText, String translatedText);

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

    // Joins `owner`'s components (at the end) as the marker of `obj`.
    TTranslationMarker(TComponent* owner, TObject* obj);
    ~TTranslationMarker() override;

    // Obj: the translated object, compared by identity only; never read, owned or watched.
    TObject* Obj() const { return FObj; }
    void SetObj(TObject* obj);

    // AddText(): appends a record, also when an equal one exists.
    void AddText(const String& prop, const String& originalText, const String& translatedText);
    // FindText(): the OriginalText of the first record with exactly this Prop and
    // TranslatedText; empty when there is none.
    String FindText(const String& prop, const String& translatedText) const;

    int TextCount() const { return static_cast<int>(FRecords.size()); }
    // Texts(): the record at `index`, oldest first; EListError outside 0..TextCount-1.
    TTextMarker Texts(int index) const;

    // FindMarker(): the first marker among `owner`'s components whose Obj is `obj`; nullptr if
    // none. Constant time: each owner keeps an index of its markers.
    static TTranslationMarker* FindMarker(TComponent& owner, const TObject* obj);

private:
    // Every pass appends a record per text, so records are three numbers into a table of
    // the marker's distinct texts rather than three strings each.
    struct Record {
        std::uint32_t prop, original, translated;
    };

    // Intern(): the number of `text` in FTexts, adding it when new.
    std::uint32_t Intern(StringView text);
    // Known(): the number of `text`, or kUnknown when the marker never recorded it.
    std::uint32_t Known(StringView text) const;
    // FirstOriginal(): the OriginalText number of the first record with this key, or kUnknown.
    std::uint32_t FirstOriginal(std::uint64_t key) const;
    static std::uint64_t Key(std::uint32_t prop, std::uint32_t translated) {
        return (static_cast<std::uint64_t>(prop) << 32) | translated;
    }
    static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;
    // Most markers hold a handful of texts, searched fastest in place; beyond this many the
    // marker adds hash indexes, so a busy marker still answers in constant time.
    static constexpr std::size_t kLinear = 16;

    std::vector<Record> FRecords;
    std::vector<String> FTexts;                          // distinct texts
    std::unordered_map<String, std::uint32_t> FTextIds;  // only past kLinear texts
    // (Prop, TranslatedText) -> the OriginalText of its first record.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> FFirst;
    std::unordered_map<std::uint64_t, std::uint32_t> FFirstIndex;  // only past kLinear pairs
    TObject* FObj;
};

}  // namespace parvox
