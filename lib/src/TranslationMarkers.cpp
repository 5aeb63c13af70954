#include "parvox/TranslationMarkers.h"

#include <functional>

namespace parvox {

PARVOX_CLASS_INFO(TTextMarker, TObject)
PARVOX_CLASS_INFO(TTranslationMarker, TComponent)

TTextMarker::TTextMarker(String Prop, String OriginalText, String TranslatedText)
    : FProp(std::move(Prop)),
      FOriginalText(std::move(OriginalText)),
      FTranslatedText(std::move(TranslatedText)) {}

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

TTranslationMarker::TTranslationMarker(TComponent* AOwner, TObject* Obj)
    : TComponent(AOwner), FObj(Obj) {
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

void TTranslationMarker::SetObj(TObject* Obj) {
    if (Obj == FObj) return;
    MarkerIndex* index = Owner() != nullptr ? MarkerIndex::Existing(*Owner()) : nullptr;
    if (index != nullptr) index->Removed(*Owner(), *this, FObj);
    FObj = Obj;
    if (index != nullptr) index->Added(*Owner(), *this);
}

size_t TTranslationMarker::KeyHash::operator()(const KeyView& k) const {
    size_t a = std::hash<StringView>()(k.first);
    size_t b = std::hash<StringView>()(k.second);
    return a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
}

void TTranslationMarker::AddText(const String& Prop, const String& OriginalText,
                                 const String& TranslatedText) {
    FProps.push_back(std::make_unique<TTextMarker>(Prop, OriginalText, TranslatedText));
    // Only the first record of a (Prop, TranslatedText) pair can ever answer FindText.
    if (FFirstByTranslation.find(KeyView(Prop, TranslatedText)) == FFirstByTranslation.end()) {
        FFirstByTranslation.emplace(Key(Prop, TranslatedText), FProps.size() - 1);
    }
}

String TTranslationMarker::FindText(const String& Prop, const String& TranslatedText) const {
    auto it = FFirstByTranslation.find(KeyView(Prop, TranslatedText));
    return it == FFirstByTranslation.end() ? String() : FProps[it->second]->OriginalText();
}

const TTextMarker& TTranslationMarker::Texts(int index) const {
    if (index < 0 || index >= TextCount()) detail::ThrowListIndex(index, TextCount());
    return *FProps[static_cast<size_t>(index)];
}

TTranslationMarker* TTranslationMarker::FindMarker(TComponent& Owner, const TObject* Obj) {
    return MarkerIndex::Of(Owner).Find(Obj);
}

}  // namespace parvox
