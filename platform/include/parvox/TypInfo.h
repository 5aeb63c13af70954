// Run-time class information: the root class TObject and published-property tables.
//
// Every class declares its table once, in its .cpp, as a function-local static:
//
//   PARVOX_CLASS_INFO(TLabel, TControl,
//       .String("Caption", &TLabel::Caption, &TLabel::SetCaption)
//       .Object("Font", &TLabel::Font))
//
// Tables are built on first use, so they do not depend on the order in which translation
// units are initialised, and the linker cannot drop them from a static library.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/SysUtils.h"

namespace parvox {

class TObject;
class TClassInfo;
// A class reference.
using TClass = const TClassInfo*;

// Kinds of published properties. The walk handles the four string kinds and tkClass.
enum TTypeKind {
    tkUnknown,
    tkInteger,
    tkEnumeration,
    tkFloat,
    tkString,   // short 8-bit string, at most 255 bytes
    tkLString,  // long 8-bit string in the host's code page
    tkWString,  // wide string (UTF-32 wchar_t on this host)
    tkUString,  // UTF-16 string
    tkClass,    // object reference
    tkMethod,
};

bool IsStringKind(TTypeKind kind);

// One published property. Accessors are already bound to the class that declared it.
struct TPropInfo {
    String Name;
    TTypeKind Kind = tkUnknown;
    // String kinds: the value converted to UTF-16, and the UTF-16 value converted back.
    std::function<String(const TObject&)> ReadText;
    std::function<void(TObject&, const String&)> WriteText;
    // tkWString only: the native wide value.
    std::function<std::wstring(const TObject&)> ReadWide;
    // tkClass: the referenced object, or nullptr.
    std::function<TObject*(const TObject&)> ReadObject;
    std::function<void(TObject&, TObject*)> WriteObject;
    // tkInteger and tkEnumeration.
    std::function<std::int64_t(const TObject&)> ReadOrdinal;
    std::function<void(TObject&, std::int64_t)> WriteOrdinal;

    // HasWriteAccess(): whether the property can be assigned.
    bool HasWriteAccess() const {
        return WriteText != nullptr || WriteObject != nullptr || WriteOrdinal != nullptr;
    }
};

// Class information: name, parent and published properties.
class TClassInfo {
public:
    template <class T>
    class Builder;

    // Of(): starts the table of class T, named exactly as declared, below its parent.
    template <class T>
    static Builder<T> Of(std::string_view name, TClass parent);

    TClassInfo(TClassInfo&&) = default;
    TClassInfo(const TClassInfo&) = delete;

    const String& ClassName() const { return name_; }
    TClass ClassParent() const { return parent_; }
    // InheritsFrom(): true when this class is `other` or descends from it; false for nullptr.
    bool InheritsFrom(TClass other) const;

    // Properties(): own and inherited, one per name (the most derived declaration), sorted by
    // name with ASCII case ignored and a name that begins another first.
    const std::vector<const TPropInfo*>& Properties() const { return sorted_; }
    // FindProperty(): the property of that name, ASCII case ignored; nullptr if none.
    const TPropInfo* FindProperty(StringView name) const;

private:
    TClassInfo(std::string_view name, TClass parent);
    void Finish();

    String name_;
    TClass parent_;
    std::vector<std::unique_ptr<TPropInfo>> own_;
    std::vector<const TPropInfo*> sorted_;
};

// The root class of every object that carries class information.
class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    static const TClassInfo& ClassInfo();
    // ClassType(): the run-time class of this object.
    virtual TClass ClassType() const { return &ClassInfo(); }

    const String& ClassName() const { return ClassType()->ClassName(); }
    bool InheritsFrom(TClass cls) const { return ClassType()->InheritsFrom(cls); }
    template <class T>
    bool Is() const {
        return InheritsFrom(&T::ClassInfo());
    }
};

// Declares the class-information members of a class derived from TObject. Leaves the
// access at public.
#define PARVOX_DECLARE_CLASS()                      \
public:                                             \
    static const ::parvox::TClassInfo& ClassInfo(); \
    ::parvox::TClass ClassType() const override {   \
        return &ClassInfo();                        \
    }

// Defines the table of class Self below Parent; the third argument chains the
// builder's property declarations (it may be empty).
#define PARVOX_CLASS_INFO(Self, Parent, ...)                                         \
    const ::parvox::TClassInfo& Self::ClassInfo() {                                  \
        static const ::parvox::TClassInfo info =                                     \
            ::parvox::TClassInfo::Of<Self>(#Self, &Parent::ClassInfo()) __VA_ARGS__; \
        return info;                                                                 \
    }

// Property access by name, as the translation walk uses it. Each raises Exception when
// the object has no such property or the property is of another kind.
String GetStrProp(const TObject& obj, const TPropInfo& prop);
std::wstring GetWideStrProp(const TObject& obj, const TPropInfo& prop);
void SetStrProp(TObject& obj, const TPropInfo& prop, const String& value);
TObject* GetObjectProp(const TObject& obj, const TPropInfo& prop);
String GetStrProp(const TObject& obj, StringView name);
void SetStrProp(TObject& obj, StringView name, const String& value);
TObject* GetObjectProp(const TObject& obj, StringView name);
std::int64_t GetOrdProp(const TObject& obj, StringView name);

// ---- builder --------------------------------------------------------------------------

template <class T>
class TClassInfo::Builder {
public:
    Builder(std::string_view name, TClass parent) : info_(name, parent) {}

    // A UTF-16 string property; without a setter it is read-only.
    template <class Get, class Set = std::nullptr_t>
    Builder&& String(std::string_view name, Get get, Set set = nullptr) && {
        TPropInfo& p = Add(name, tkUString);
        p.ReadText = [get](const TObject& o) -> parvox::String {
            return parvox::String(std::invoke(get, Self(o)));
        };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.WriteText = [set](TObject& o, const parvox::String& v) {
                std::invoke(set, Self(o), v);
            };
        }
        return std::move(*this);
    }

    // A wide string property (std::wstring).
    template <class Get, class Set = std::nullptr_t>
    Builder&& WideString(std::string_view name, Get get, Set set = nullptr) && {
        TPropInfo& p = Add(name, tkWString);
        p.ReadWide = [get](const TObject& o) { return std::wstring(std::invoke(get, Self(o))); };
        p.ReadText = [get](const TObject& o) { return FromWide(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.WriteText = [set](TObject& o, const parvox::String& v) {
                std::invoke(set, Self(o), ToWide(v));
            };
        }
        return std::move(*this);
    }

    // An 8-bit string property in the host's code page (std::string); `shortString` limits
    // it to 255 bytes like a short string.
    template <class Get, class Set = std::nullptr_t>
    Builder&& AnsiString(std::string_view name, Get get, Set set = nullptr,
                         bool shortString = false) && {
        TPropInfo& p = Add(name, shortString ? tkString : tkLString);
        p.ReadText = [get](const TObject& o) { return From8Bit(std::invoke(get, Self(o))); };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.WriteText = [set, shortString](TObject& o, const parvox::String& v) {
                std::string bytes = To8Bit(v);
                if (shortString && bytes.size() > 255) bytes.resize(255);
                std::invoke(set, Self(o), bytes);
            };
        }
        return std::move(*this);
    }

    // An object-valued property; the getter returns a pointer to a TObject descendant.
    template <class Get, class Set = std::nullptr_t>
    Builder&& Object(std::string_view name, Get get, Set set = nullptr) && {
        TPropInfo& p = Add(name, tkClass);
        p.ReadObject = [get](const TObject& o) -> TObject* {
            return const_cast<TObject*>(static_cast<const TObject*>(std::invoke(get, Self(o))));
        };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.WriteObject = [set](TObject& o, TObject* v) {
                using Arg = std::remove_pointer_t<std::remove_cvref_t<decltype(ArgOf(set))>>;
                std::invoke(set, Self(o), dynamic_cast<Arg*>(v));
            };
        }
        return std::move(*this);
    }

    // An integer (or, with `kind`, enumeration) property.
    template <class Get, class Set = std::nullptr_t>
    Builder&& Integer(std::string_view name, Get get, Set set = nullptr,
                      TTypeKind kind = tkInteger) && {
        TPropInfo& p = Add(name, kind);
        p.ReadOrdinal = [get](const TObject& o) {
            return static_cast<std::int64_t>(std::invoke(get, Self(o)));
        };
        if constexpr (!std::is_null_pointer_v<Set>) {
            p.WriteOrdinal = [set](TObject& o, std::int64_t v) {
                using Arg = std::remove_cvref_t<decltype(ArgOf(set))>;
                std::invoke(set, Self(o), static_cast<Arg>(v));
            };
        }
        return std::move(*this);
    }

    operator TClassInfo() && {  // NOLINT: the builder reads as a declaration
        info_.Finish();
        return std::move(info_);
    }

private:
    static T& Self(TObject& o) { return static_cast<T&>(o); }
    static const T& Self(const TObject& o) { return static_cast<const T&>(o); }

    template <class C, class R, class A>
    static A ArgOf(R (C::*)(A));

    TPropInfo& Add(std::string_view name, TTypeKind kind) {
        auto p = std::make_unique<TPropInfo>();
        p->Name = parvox::String(name.begin(), name.end());
        p->Kind = kind;
        info_.own_.push_back(std::move(p));
        return *info_.own_.back();
    }

    TClassInfo info_;
};

template <class T>
TClassInfo::Builder<T> TClassInfo::Of(std::string_view name, TClass parent) {
    static_assert(std::is_base_of_v<TObject, T>, "class information is for TObject descendants");
    return Builder<T>(name, parent);
}

}  // namespace parvox
