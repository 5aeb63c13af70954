// The component translation walk and the marker step of each text.
#include "PointerSet.h"
#include "parvox/Collections.h"
#include "parvox/LanguageManager.h"
#include "parvox/Strings.h"
#include "parvox/TranslationMarkers.h"

namespace parvox {

String ReadStringProperty(const TObject& Obj, const TPropInfo& Prop) {
    switch (Prop.Kind) {
        case tkString:
        case tkLString:
        case tkUString:
            return GetStrProp(Obj, Prop);
        case tkWString:
            return FromWide(GetWideStrProp(Obj, Prop));
        default:
            return String();
    }
}

void TLanguageManager::Translate(TComponent* C) {
    if (C == nullptr) return;
    TVisited visited(FLastWalkSize);
    TranslateObject(C, C, visited);
    FLastWalkSize = visited.Size();
}

void TLanguageManager::Translate(TComponent* C, const TTranslateProc& PreTranslate,
                                 const TTranslateProc& PostTranslate) {
    try {
        if (PreTranslate) PreTranslate();
        Translate(C);
    } catch (...) {
        if (PostTranslate) PostTranslate();
        throw;
    }
    if (PostTranslate) PostTranslate();
}

void TLanguageManager::TranslateObject(TObject* Obj, TComponent* MarkerOwner, TVisited& Visited) {
    if (Obj == nullptr) return;
    for (TClass ignored : FIgnoreClassList) {
        if (Obj->InheritsFrom(ignored)) return;
    }
    if (!Visited.Insert(Obj)) return;

    auto* component = dynamic_cast<TComponent*>(Obj);
    if (component != nullptr) MarkerOwner = component;

    // The two names the walk treats by class name alone, as their declaring classes did:
    // descendants under other names are walked like any other class.
    static const String kMenuItem = u"TMenuItem";
    static const String kAction = u"TAction";

    for (const TPropInfo* prop : Obj->ClassType()->Properties()) {
        if (IsStringKind(prop->Kind)) {
            if (prop->Name == u"Caption" || prop->Name == u"Hint") {
                TranslateProperty(Obj, MarkerOwner, *prop);
            }
            continue;
        }
        if (prop->Kind != tkClass) continue;
        if (Obj->ClassName() == kMenuItem) continue;

        TObject* value = GetObjectProp(*Obj, *prop);
        if (value == nullptr || value->ClassName() == kAction) continue;

        if (auto* strings = dynamic_cast<TStrings*>(value)) {
            String translated = TranslateText(strings, MarkerOwner, u"Text", strings->Text());
            if (!translated.empty() && strings->Text() != translated) strings->SetText(translated);
        } else if (auto* collection = dynamic_cast<TCollection*>(value)) {
            const int count = collection->Count();
            for (int i = 0; i < count; ++i) {
                TranslateObject(collection->Items(i), MarkerOwner, Visited);
            }
        } else {
            TranslateObject(value, MarkerOwner, Visited);
        }
    }

    if (component != nullptr) {
        // Read once: markers made above for this component's own texts are already counted,
        // and walking them translates nothing.
        const int count = component->ComponentCount();
        for (int i = 0; i < count; ++i) {
            TComponent* child = component->Components(i);
            TranslateObject(child, child, Visited);
        }
    }
}

void TLanguageManager::TranslateProperty(TObject* Obj, TComponent* MarkerOwner,
                                         const TPropInfo& Prop) {
    if (!Prop.HasWriteAccess() || !IsStringKind(Prop.Kind)) return;
    String current = ReadStringProperty(*Obj, Prop);
    String translated = TranslateText(Obj, MarkerOwner, Prop.Name, current);
    if (!translated.empty()) SetStrProp(*Obj, Prop, translated);
}

String TLanguageManager::TranslateText(TObject* Obj, TComponent* MarkerOwner,
                                       const String& PropName, const String& Text) {
    TTranslationMarker* marker = TTranslationMarker::FindMarker(*MarkerOwner, Obj);
    if (marker != nullptr) {
        // A text an earlier pass wrote leads back to its source; any other text is a new
        // source, put there by the application since.
        String source = marker->FindText(PropName, Text);
        if (source.empty()) source = Text;
        if (source.empty()) return String();
        String result = Get(source);
        marker->AddText(PropName, source, result);
        return result;
    }
    if (Text.empty()) return String();
    marker = new TTranslationMarker(MarkerOwner, Obj);  // owned by MarkerOwner
    String result = Get(Text);
    marker->AddText(PropName, Text, result);
    return result;
}

}  // namespace parvox
