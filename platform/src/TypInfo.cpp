/*
 * Describes classes at run time: each TClassInfo holds a name, a parent link and its own property
 * entries. Finish merges those entries with the parent's finished table into one name-sorted table
 * with case-insensitive duplicates removed, and FindProperty searches that table. A parent's
 * Finish must therefore run before its children's. The free functions look up a published property
 * by name, check its kind or accessor, and then call the stored reader or writer, throwing
 * Exception with the class and property named.
 */
#include "parvox/TypInfo.h"

#include <algorithm>

namespace parvox {

bool IsStringKind(TTypeKind kind) {
    return kind == tkString || kind == tkLString || kind == tkWString || kind == tkUString;
}

TClassInfo::TClassInfo(std::string_view name, TClass parent)
    : name_(name.begin(), name.end()), parent_(parent) {}

bool TClassInfo::InheritsFrom(TClass other) const {
    // The walk starts at this class itself, so a class inherits from itself.
    for (TClass c = this; c != nullptr; c = c->parent_) {
        if (c == other) return true;
    }
    return false;
}

namespace {

// Ascending by name with ASCII letters folded; std::lexicographical_compare already puts a
// name that begins another first.
bool NameLess(const TPropInfo* a, const TPropInfo* b) {
    String x = LowerCaseAscii(a->Name), y = LowerCaseAscii(b->Name);
    return x < y;
}

}  // namespace

void TClassInfo::Finish() {
    // Own declarations first, so that a redeclared property keeps the most derived entry.
    std::vector<const TPropInfo*> all;
    for (const auto& p : own_) all.push_back(p.get());
    if (parent_ != nullptr) {
        // Only the parent's finished table is used; if Finish had not yet run on the parent, its
        // properties would be missing here.
        for (const TPropInfo* p : parent_->sorted_) all.push_back(p);
    }
    // stable_sort keeps own entries ahead of equal-named parent entries, and unique keeps the
    // first of each run. For example, own "Caption" and the parent's "caption" leave only the own
    // one.
    std::stable_sort(all.begin(), all.end(), NameLess);
    auto same = [](const TPropInfo* a, const TPropInfo* b) {
        return SameTextAscii(a->Name, b->Name);
    };
    all.erase(std::unique(all.begin(), all.end(), same), all.end());
    sorted_ = std::move(all);
}

const TPropInfo* TClassInfo::FindProperty(StringView name) const {
    // Because Finish removed duplicates, at most one entry matches the name ignoring ASCII case.
    for (const TPropInfo* p : sorted_) {
        if (SameTextAscii(p->Name, name)) return p;
    }
    return nullptr;
}

const TClassInfo& TObject::ClassInfo() {
    // A function-local static is built once, even with concurrent callers. TObject is the root,
    // with no parent.
    static const TClassInfo info = TClassInfo::Of<TObject>("TObject", nullptr);
    return info;
}

namespace {

const TPropInfo& Require(const TObject& obj, StringView name) {
    // The lookup uses the object's run-time class, so properties of derived classes are found
    // through a base reference.
    const TPropInfo* p = obj.ClassType()->FindProperty(name);
    if (p == nullptr) {
        throw Exception(obj.ClassName() + u" has no published property '" + String(name) + u"'");
    }
    return *p;
}

[[noreturn]] void WrongKind(const TObject& obj, const TPropInfo& prop, const char16_t* wanted) {
    throw Exception(u"Property " + obj.ClassName() + u"." + prop.Name + u" is not " + wanted);
}

}  // namespace

String GetStrProp(const TObject& obj, const TPropInfo& prop) {
    if (!IsStringKind(prop.Kind)) WrongKind(obj, prop, u"a string");
    return prop.ReadText(obj);
}

std::wstring GetWideStrProp(const TObject& obj, const TPropInfo& prop) {
    if (!IsStringKind(prop.Kind)) WrongKind(obj, prop, u"a string");
    // The wide reader is optional; without it, the text reader's result is converted.
    if (prop.ReadWide) return prop.ReadWide(obj);
    return ToWide(prop.ReadText(obj));
}

void SetStrProp(TObject& obj, const TPropInfo& prop, const String& value) {
    if (!IsStringKind(prop.Kind)) WrongKind(obj, prop, u"a string");
    // A string property without a writer is reported as not writable.
    if (!prop.WriteText) WrongKind(obj, prop, u"writable");
    prop.WriteText(obj, value);
}

TObject* GetObjectProp(const TObject& obj, const TPropInfo& prop) {
    if (prop.Kind != tkClass) WrongKind(obj, prop, u"an object reference");
    return prop.ReadObject(obj);
}

String GetStrProp(const TObject& obj, StringView name) {
    return GetStrProp(obj, Require(obj, name));
}

void SetStrProp(TObject& obj, StringView name, const String& value) {
    SetStrProp(obj, Require(obj, name), value);
}

TObject* GetObjectProp(const TObject& obj, StringView name) {
    return GetObjectProp(obj, Require(obj, name));
}

std::int64_t GetOrdProp(const TObject& obj, StringView name) {
    const TPropInfo& p = Require(obj, name);
    // Only the presence of an ordinal reader is checked here, not Kind.
    if (!p.ReadOrdinal) WrongKind(obj, p, u"ordinal");
    return p.ReadOrdinal(obj);
}

}  // namespace parvox
