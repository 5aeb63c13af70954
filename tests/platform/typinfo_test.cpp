/*
 * Checks the run-time class information that PARVOX_CLASS_INFO declares: class names, the parent
 * chain, the sorted list of published properties, and the by-name accessors for string, object and
 * ordinal properties, including their error messages. TShape publishes read-write and read-only
 * properties of three string kinds, plus an object and an integer. TRoundShape redeclares Caption
 * as read-only, so the merged list of a descendant can be checked. NamesAndWrite reduces a class's
 * property list to pairs of name and writability, which the expected vectors compare against.
 */
#include <gtest/gtest.h>

#include "parvox/Classes.h"
#include "parvox/Strings.h"

namespace parvox {
namespace {

// A small hierarchy: a base with a few properties and a descendant that redeclares one.
class TShape : public TComponent {
    PARVOX_DECLARE_CLASS()
    using TComponent::TComponent;

    String Caption() const { return caption_; }
    void SetCaption(const String& v) { caption_ = v; }
    String Hint() const { return hint_; }
    void SetHint(const String& v) { hint_ = v; }
    std::string Code() const { return code_; }
    void SetCode(const std::string& v) { code_ = v; }
    std::wstring Wide() const { return wide_; }
    void SetWide(const std::wstring& v) { wide_ = v; }
    TStrings* Lines() const { return lines_.get(); }
    int Size() const { return size_; }

    String caption_, hint_;
    std::string code_;
    std::wstring wide_;
    // Each TShape owns its own list, and Lines() hands out the raw pointer, so GetObjectProp must
    // return this same address.
    std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
    // Size has only a getter; the ordinal test expects this starting value of 3.
    int size_ = 3;
};

class TRoundShape : public TShape {
    PARVOX_DECLARE_CLASS()
    using TShape::TShape;
    // Returns a constant, so the redeclared caption can be read but has no setter.
    String ReadOnlyCaption() const { return u"fixed"; }
};

// Registration order is not listing order, because Properties() sorts the names and TComponent's
// Name and Tag join them. Cap and captionx reuse the Caption getter without a setter, which gives
// two read-only entries on either side of Caption in the sort. Code is the property the
// short-string test writes, and it is the only entry registered with the extra true argument.
PARVOX_CLASS_INFO(TShape, TComponent,
                  .String("Caption", &TShape::Caption, &TShape::SetCaption)
                      .String("Hint", &TShape::Hint, &TShape::SetHint)
                      .AnsiString("Code", &TShape::Code, &TShape::SetCode, true)
                      .WideString("Wide", &TShape::Wide, &TShape::SetWide)
                      .Object("Lines", &TShape::Lines)
                      .Integer("Size", &TShape::Size)
                      .String("Cap", &TShape::Caption)
                      .String("captionx", &TShape::Caption))

// Redeclares Caption read-only; the property list must hold it once, as declared here.
PARVOX_CLASS_INFO(TRoundShape, TShape, .String("caption", &TRoundShape::ReadOnlyCaption))

std::vector<std::pair<String, bool>> NamesAndWrite(TClass cls) {
    std::vector<std::pair<String, bool>> out;
    // HasWriteAccess tells whether a setter was registered; Cap, for example, pairs with false.
    for (const TPropInfo* p : cls->Properties()) out.emplace_back(p->Name, p->HasWriteAccess());
    return out;
}

TEST(ClassInfoTest, NamesAndInheritance) {
    TRoundShape shape(nullptr);
    EXPECT_EQ(shape.ClassName(), u"TRoundShape");
    EXPECT_TRUE(shape.InheritsFrom(&TShape::ClassInfo()));
    EXPECT_TRUE(shape.InheritsFrom(&TComponent::ClassInfo()));
    EXPECT_TRUE(shape.Is<TObject>());
    EXPECT_FALSE(shape.InheritsFrom(&TStrings::ClassInfo()));
    EXPECT_FALSE(shape.InheritsFrom(nullptr));
    EXPECT_EQ(shape.ClassType()->ClassParent(), &TShape::ClassInfo());
}

TEST(ClassInfoTest, PropertiesSortedCaseInsensitivelyPrefixFirst) {
    using P = std::pair<String, bool>;
    // The sort ignores case and puts a name that is a prefix of another before it: Cap, Caption,
    // captionx. Name and Tag are writable and come in from the parent class.
    std::vector<P> expected = {P{u"Cap", false}, P{u"Caption", true}, P{u"captionx", false},
                               P{u"Code", true}, P{u"Hint", true},    P{u"Lines", false},
                               P{u"Name", true}, P{u"Size", false},   P{u"Tag", true},
                               P{u"Wide", true}};
    EXPECT_EQ(NamesAndWrite(&TShape::ClassInfo()), expected);
}

TEST(ClassInfoTest, RedeclaredPropertyListedOnceMostDerived) {
    auto props = NamesAndWrite(&TRoundShape::ClassInfo());
    // Ten entries, the same count as TShape: the redeclared caption takes Caption's place instead
    // of being added beside it.
    ASSERT_EQ(props.size(), 10u);
    // Index 1 is where Caption sat in TShape's list; here it holds the lower-case name with no
    // setter, as TRoundShape declares it.
    EXPECT_EQ(props[1], (std::pair<String, bool>{u"caption", false}));
}

TEST(PropertyAccessTest, StringKindsConvertBothWays) {
    TShape shape(nullptr);
    SetStrProp(shape, u"Caption", u"W\u00e4hle");
    // Lookup ignores case, so wide finds Wide. The emoji outside the Basic Multilingual Plane is
    // held in String as a surrogate pair and must survive conversion to std::wstring and back.
    SetStrProp(shape, u"wide", u"\u00e4\U0001F600");
    // Code stores a std::string, and ASCII text passes through it unchanged.
    SetStrProp(shape, u"Code", u"abc");
    EXPECT_EQ(shape.caption_, u"W\u00e4hle");
    EXPECT_EQ(shape.wide_, L"\u00e4\U0001F600");
    EXPECT_EQ(GetStrProp(shape, u"Wide"), u"\u00e4\U0001F600");
    EXPECT_EQ(GetStrProp(shape, u"Code"), u"abc");
    // FindProperty gives a null pointer for a missing name, hence the assertion before the
    // dereference.
    const TPropInfo* wide = shape.ClassType()->FindProperty(u"Wide");
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->Kind, tkWString);
    EXPECT_EQ(GetWideStrProp(shape, *wide), L"\u00e4\U0001F600");
}

TEST(PropertyAccessTest, ShortStringKeepsAtMost255Bytes) {
    TShape shape(nullptr);
    // 300 characters go in and only 255 bytes are stored.
    SetStrProp(shape, u"Code", String(300, u'x'));
    EXPECT_EQ(shape.code_.size(), 255u);
}

TEST(PropertyAccessTest, ObjectAndOrdinalProperties) {
    TShape shape(nullptr);
    EXPECT_EQ(GetObjectProp(shape, u"Lines"), shape.lines_.get());
    EXPECT_EQ(GetOrdProp(shape, u"Size"), 3);
}

TEST(PropertyAccessTest, ErrorsNameTheProperty) {
    TRoundShape shape(nullptr);
    // Each case pairs a call that must throw Exception with a fragment that its message must
    // contain.
    struct Case {
        std::function<void()> call;
        const char* fragment;
    };
    std::vector<Case> cases = {
        {[&] { GetStrProp(shape, u"Missing"); }, "no published property 'Missing'"},
        {[&] { SetStrProp(shape, u"Caption", u"x"); }, "TRoundShape.caption is not writable"},
        {[&] { GetObjectProp(shape, u"Hint"); }, "is not an object reference"},
        {[&] { GetStrProp(shape, u"Lines"); }, "is not a string"},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            // Reached only when the call returned without throwing.
            ADD_FAILURE() << c.fragment;
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace parvox
