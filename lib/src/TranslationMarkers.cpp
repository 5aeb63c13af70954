#include "parvox/TranslationMarkers.h"

namespace parvox {

PARVOX_CLASS_INFO(TTextMarker, TObject)
PARVOX_CLASS_INFO(TTranslationMarker, TComponent)

TTextMarker::TTextMarker(String prop, String originalText, String translatedText)
    : FProp(std::move(prop)),
      FOriginalText(std::move(originalText)),
      FTranslatedText(std::move(translatedText)) {}

namespace {

// Each owner keeps, beside its component list, the first marker of every object, so that a
// pass over a large form does not search the owner's components once per text. The list
// stays the truth: the index follows markers as they are created, moved, re-pointed and
// destroyed, and is rebuilt from the list when an owner has none.
class MarkerIndex : public TComponentExtension {
public:
    static MarkerIndex* Existing(TComponent& owner) {
        return static_cast<MarkerIndex*>(owner.Extension(&kKey));
    }

    static MarkerIndex& Of(TComponent& owner) {
        if (MarkerIndex* index = Existing(owner)) return *index;
        auto built = std::make_unique<MarkerIndex>();
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            if (auto* m = dynamic_cast<TTranslationMarker*>(owner.Components(i))) {
                built->Count(m->Obj(), m);
            }
        }
        MarkerIndex& ref = *built;
        owner.SetExtension(&kKey, std::move(built));
        return ref;
    }

    TTranslationMarker* Find(const TObject* obj) const {
        auto it = byObj_.find(obj);
        return it == byObj_.end() ? nullptr : it->second.first;
    }

    // `marker` now stands in `owner`'s list as a marker of its Obj.
    void Added(TComponent& owner, TTranslationMarker& marker) {
        Slot& slot = byObj_[marker.Obj()];
        ++slot.count;
        // A marker normally joins at the end, behind any earlier one; a re-pointed marker may
        // stand before the current first.
        if (slot.count == 1) {
            slot.first = &marker;
        } else {
            slot.first = FirstOf(owner, marker.Obj(), nullptr);
        }
    }

    // `marker` is about to leave `owner`'s list, or to stop being a marker of `obj`.
    void Removed(TComponent& owner, TTranslationMarker& marker, const TObject* obj) {
        auto it = byObj_.find(obj);
        if (it == byObj_.end()) return;
        Slot& slot = it->second;
        if (--slot.count == 0) {
            byObj_.erase(it);
        } else if (slot.first == &marker) {
            slot.first = FirstOf(owner, obj, &marker);
        }
    }

    void ComponentInserted(TComponent& owner, TComponent& child) override {
        if (auto* m = dynamic_cast<TTranslationMarker*>(&child)) Added(owner, *m);
    }

    // A marker being destroyed has already taken itself out while it was still a marker; by
    // the time its owner hears of it, it no longer casts to one.
    void ComponentRemoved(TComponent& owner, TComponent& child) override {
        if (auto* m = dynamic_cast<TTranslationMarker*>(&child)) Removed(owner, *m, m->Obj());
    }

private:
    struct Slot {
        TTranslationMarker* first = nullptr;
        int count = 0;
    };

    void Count(const TObject* obj, TTranslationMarker* marker) {
        Slot& slot = byObj_[obj];
        if (slot.count++ == 0) slot.first = marker;
    }

    static TTranslationMarker* FirstOf(TComponent& owner, const TObject* obj,
                                       const TTranslationMarker* skip) {
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            auto* m = dynamic_cast<TTranslationMarker*>(owner.Components(i));
            if (m != nullptr && m != skip && m->Obj() == obj) return m;
        }
        return nullptr;
    }

    static const int kKey;
    std::unordered_map<const TObject*, Slot> byObj_;
};

const int MarkerIndex::kKey = 0;

}  // namespace

TTranslationMarker::TTranslationMarker(TComponent* owner, TObject* obj)
    : TComponent(owner), FObj(obj) {
    if (Owner() == nullptr) return;
    if (MarkerIndex* index = MarkerIndex::Existing(*Owner())) {
        index->Added(*Owner(), *this);
    } else {
        MarkerIndex::Of(*Owner());
    }
}

TTranslationMarker::~TTranslationMarker() {
    if (Owner() != nullptr) {
        if (MarkerIndex* index = MarkerIndex::Existing(*Owner())) {
            index->Removed(*Owner(), *this, FObj);
        }
    }
}

void TTranslationMarker::SetObj(TObject* obj) {
    if (obj == FObj) return;
    MarkerIndex* index = Owner() != nullptr ? MarkerIndex::Existing(*Owner()) : nullptr;
    if (index != nullptr) index->Removed(*Owner(), *this, FObj);
    FObj = obj;
    if (index != nullptr) index->Added(*Owner(), *this);
}

std::uint32_t TTranslationMarker::Known(StringView text) const {
    if (FTexts.size() <= kLinear) {
        for (std::size_t i = 0; i < FTexts.size(); ++i) {
            if (FTexts[i] == text) return static_cast<std::uint32_t>(i);
        }
        return kUnknown;
    }
    auto it = FTextIds.find(String(text));
    return it == FTextIds.end() ? kUnknown : it->second;
}

std::uint32_t TTranslationMarker::Intern(StringView text) {
    std::uint32_t id = Known(text);
    if (id != kUnknown) return id;
    id = static_cast<std::uint32_t>(FTexts.size());
    FTexts.emplace_back(text);
    if (FTexts.size() == kLinear + 1) {
        for (std::size_t i = 0; i < FTexts.size(); ++i) {
            FTextIds.emplace(FTexts[i], static_cast<std::uint32_t>(i));
        }
    } else if (FTexts.size() > kLinear + 1) {
        FTextIds.emplace(FTexts.back(), id);
    }
    return id;
}

void TTranslationMarker::AddText(const String& prop, const String& originalText,
                                 const String& translatedText) {
    const Record r{Intern(prop), Intern(originalText), Intern(translatedText)};
    FRecords.push_back(r);
    // Only the first record of a (Prop, TranslatedText) pair can ever answer FindText.
    const std::uint64_t key = Key(r.prop, r.translated);
    if (FirstOriginal(key) != kUnknown) return;
    FFirst.emplace_back(key, r.original);
    if (FFirst.size() == kLinear + 1) {
        FFirstIndex.insert(FFirst.begin(), FFirst.end());
    } else if (FFirst.size() > kLinear + 1) {
        FFirstIndex.emplace(key, r.original);
    }
}

std::uint32_t TTranslationMarker::FirstOriginal(std::uint64_t key) const {
    if (FFirst.size() <= kLinear) {
        for (const auto& [k, original] : FFirst) {
            if (k == key) return original;
        }
        return kUnknown;
    }
    auto it = FFirstIndex.find(key);
    return it == FFirstIndex.end() ? kUnknown : it->second;
}

String TTranslationMarker::FindText(const String& prop, const String& translatedText) const {
    const std::uint32_t propIndex = Known(prop);
    const std::uint32_t translated = Known(translatedText);
    if (propIndex == kUnknown || translated == kUnknown) return String();
    const std::uint32_t original = FirstOriginal(Key(propIndex, translated));
    return original == kUnknown ? String() : FTexts[original];
}

TTextMarker TTranslationMarker::Texts(int index) const {
    if (index < 0 || index >= TextCount()) detail::ThrowListIndex(index, TextCount());
    const Record& r = FRecords[static_cast<size_t>(index)];
    return TTextMarker(FTexts[r.prop], FTexts[r.original], FTexts[r.translated]);
}

TTranslationMarker* TTranslationMarker::FindMarker(TComponent& owner, const TObject* obj) {
    return MarkerIndex::Of(owner).Find(obj);
}

}  // namespace parvox
