// The component translation walk and the marker step of each text.
#include <vector>

#include "IgnoredObjects.h"
#include "parvox/Collections.h"
#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/Strings.h"
#include "parvox/TextCollector.h"
#include "parvox/TranslationMarkers.h"
#include "parvox/internal/PointerSet.h"

namespace parvox {

String ReadStringProperty(const TObject& obj, const TPropInfo& prop) {
    switch (prop.Kind) {
        case tkString:
        case tkLString:
        case tkUString:
            return GetStrProp(obj, prop);
        case tkWString:
            return FromWide(GetWideStrProp(obj, prop));
        default:
            return String();
    }
}

void TLanguageManager::Translate(TComponent* c) {
    if (c == nullptr) return;
    TVisited visited(FLastWalkSize);
    TranslateObject(c, c, visited);
    FLastWalkSize = visited.Size();
}

void TLanguageManager::Translate(TComponent* c, const TTranslateProc& preTranslate,
                                 const TTranslateProc& postTranslate) {
    try {
        if (preTranslate) preTranslate();
        Translate(c);
    } catch (...) {
        if (postTranslate) postTranslate();
        throw;
    }
    if (postTranslate) postTranslate();
}

void TLanguageManager::IgnoreObject(TComponent* c) {
    if (c != nullptr) FIgnoredObjects->Add(*c);
}

void TLanguageManager::UnignoreObject(TComponent* c) {
    if (c != nullptr) FIgnoredObjects->Remove(*c);
}

bool TLanguageManager::IsIgnoredObject(const TComponent* c) const {
    return c != nullptr && FIgnoredObjects->Contains(c);
}

namespace {

// One object under way: how far the walk has come through its properties, the items of the
// collection it is in, and its owned components. The stack of these replaces recursion, so
// that a deep tree cannot overflow the thread's stack; the order of visits is that of a
// depth-first recursion, each value read only when the walk gets to it.
struct WalkFrame {
    TObject* obj;
    TComponent* markerOwner;
    TComponent* component;  // obj as a component, or nullptr
    std::size_t nextProp = 0;
    TCollection* collection = nullptr;
    int nextItem = 0;
    int itemCount = 0;
    int nextChild = 0;
    int childCount = -1;  // read when the properties are done
};

}  // namespace

template <class Visitor>
void TLanguageManager::WalkTexts(TObject* root, TComponent* rootOwner, TVisited& visited,
                                 Visitor& visit) const {
    // The two names the walk treats by class name alone, as their declaring classes did:
    // descendants under other names are walked like any other class.
    static const String kMenuItem = u"TMenuItem";
    static const String kAction = u"TAction";

    std::vector<WalkFrame> stack;
    auto enter = [&](TObject* obj, TComponent* markerOwner) {
        if (obj == nullptr) return;
        for (TClass ignored : FIgnoreClassList) {
            if (obj->InheritsFrom(ignored)) return;
        }
        if (FIgnoredObjects->Contains(obj)) return;
        if (!visited.Insert(obj)) return;
        auto* component = dynamic_cast<TComponent*>(obj);
        stack.push_back(WalkFrame{obj, component != nullptr ? component : markerOwner, component});
    };

    enter(root, rootOwner);
    while (!stack.empty()) {
        // `enter` may grow the stack and so move the frames: each step below reads what it
        // needs from `f` before it enters an object, and goes round the loop after.
        WalkFrame& f = stack.back();
        if (f.collection != nullptr) {
            if (f.nextItem < f.itemCount) {
                TObject* item = f.collection->Items(f.nextItem++);
                enter(item, f.markerOwner);
                continue;
            }
            f.collection = nullptr;
        }

        const std::vector<const TPropInfo*>& props = f.obj->ClassType()->Properties();
        if (f.nextProp < props.size()) {
            const TPropInfo& prop = *props[f.nextProp++];
            if (IsStringKind(prop.Kind)) {
                if ((prop.Name == u"Caption" || prop.Name == u"Hint") && prop.HasWriteAccess()) {
                    visit.Property(f.obj, f.markerOwner, prop);
                }
                continue;
            }
            if (prop.Kind != tkClass || f.obj->ClassName() == kMenuItem) continue;

            TObject* value = GetObjectProp(*f.obj, prop);
            if (value == nullptr || value->ClassName() == kAction) continue;
            if (auto* strings = dynamic_cast<TStrings*>(value)) {
                visit.Strings(strings, f.markerOwner);
            } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
                f.collection = collection;
                f.nextItem = 0;
                f.itemCount = collection->Count();
            } else {
                enter(value, f.markerOwner);
            }
            continue;
        }

        if (f.component != nullptr) {
            // Read once: markers made above for this component's own texts are already
            // counted, and walking them translates nothing.
            if (f.childCount < 0) f.childCount = f.component->ComponentCount();
            if (f.nextChild < f.childCount) {
                TComponent* child = f.component->Components(f.nextChild++);
                enter(child, child);
                continue;
            }
        }
        stack.pop_back();
    }
}

void TLanguageManager::TranslateObject(TObject* root, TComponent* rootOwner, TVisited& visited) {
    struct Translating {
        TLanguageManager& manager;
        void Property(TObject* obj, TComponent* markerOwner, const TPropInfo& prop) {
            manager.TranslateProperty(obj, markerOwner, prop);
        }
        void Strings(TStrings* strings, TComponent* markerOwner) {
            String translated =
                manager.TranslateText(strings, markerOwner, u"Text", strings->Text());
            if (!translated.empty() && strings->Text() != translated) strings->SetText(translated);
        }
    } translating{*this};
    WalkTexts(root, rootOwner, visited, translating);
}

void TLanguageManager::TranslateProperty(TObject* obj, TComponent* markerOwner,
                                         const TPropInfo& prop) {
    if (!prop.HasWriteAccess() || !IsStringKind(prop.Kind)) return;
    String current = ReadStringProperty(*obj, prop);
    String translated = TranslateText(obj, markerOwner, prop.Name, current);
    if (!translated.empty()) SetStrProp(*obj, prop, translated);
}

String TLanguageManager::TranslateText(TObject* obj, TComponent* markerOwner,
                                       const String& propName, const String& text) {
    TTranslationMarker* marker = TTranslationMarker::FindMarker(*markerOwner, obj);
    if (marker != nullptr) {
        // A text an earlier pass wrote leads back to its source; any other text is a new
        // source, put there by the application since.
        String source = marker->FindText(propName, text);
        if (source.empty()) source = text;
        if (source.empty()) return String();
        String result = Get(source);
        marker->AddText(propName, source, result);
        return result;
    }
    if (text.empty()) return String();
    marker = new TTranslationMarker(markerOwner, obj);  // owned by markerOwner
    String result = Get(text);
    marker->AddText(propName, text, result);
    return result;
}

void TLanguageManager::CollectTexts(TComponent* c, TProject& project) const {
    if (c == nullptr) return;
    struct Collecting {
        TTextCollector collector;

        // The source text the walk would look up for `text`, as TranslateText finds it.
        void Add(TObject* obj, TComponent* markerOwner, const String& prop, const String& text) {
            String source;
            if (const TTranslationMarker* marker =
                    TTranslationMarker::FindMarker(*markerOwner, obj)) {
                source = marker->FindText(prop, text);
            }
            collector.Add(source.empty() ? text : source, markerOwner->Name());
        }
        void Property(TObject* obj, TComponent* markerOwner, const TPropInfo& prop) {
            Add(obj, markerOwner, prop.Name, ReadStringProperty(*obj, prop));
        }
        void Strings(TStrings* strings, TComponent* markerOwner) {
            Add(strings, markerOwner, u"Text", strings->Text());
        }
    } collecting{TTextCollector(project, c->Name().empty() ? c->ClassName() : c->Name())};
    TVisited visited(FLastWalkSize);
    WalkTexts(c, c, visited, collecting);
}

}  // namespace parvox
