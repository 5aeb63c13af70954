/*
 * Tests how TLanguageManager::Translate walks a tree of components and the objects reachable
 * through their properties, rewriting texts from a project held in the test host's resources. Each
 * test builds controls under the fixture's form, switches language through To and then checks the
 * texts, how often they were written, and the TTranslationMarker components the walk leaves behind
 * to remember source texts. The tests cover ignored classes and objects, the exact-name handling
 * of TMenuItem and TAction, references and cycles, the optional pre and post steps, and passes
 * that fail half-way.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/TranslationMarkers.h"
#include "support/CaseName.h"
#include "support/ProjectText.h"
#include "support/TestComponents.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// The doubled backslashes put an escaped \r\n into the project text, which the first test matches
// against a string list holding real CR LF breaks. The "en" step there expects "Exit" back, so an
// entry with an empty text_en leaves the source text in place.
const std::string kProject = ProjectText({
    "[settings]",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "[entries]",
    "text_id=Exit",
    "text_en=",
    "text_de=Beenden",
    "text_id=Make your choice:",
    "text_en=Select your favorite Zaveriza:",
    "text_de=Wähle deinen lieblings Zaveriza:",
    "text_id=a\\r\\nb\\r\\n",
    "text_en=",
    "text_de=A\\r\\nB\\r\\n",
    "text_id=Tip",
    "text_en=",
    "text_de=Tipp",
    "text_id=Item",
    "text_en=",
    "text_de=Eintrag",
    "text_id=Inner",
    "text_en=",
    "text_de=Innen",
});

// Markers of `obj` among `owner`'s components (expected: none or one).
int MarkersOf(const TComponent& owner, const TObject* obj) {
    int n = 0;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        // dynamic_cast skips owned components that are not markers. Only direct components are
        // scanned, so a marker held by a child is not counted for its parent.
        auto* m = dynamic_cast<TTranslationMarker*>(owner.Components(i));
        if (m != nullptr && m->Obj() == obj) ++n;
    }
    return n;
}

class WalkTest : public ::testing::Test {
protected:
    WalkTest() {
        // The resource is added before the manager is created, so it is already there when the
        // manager is constructed.
        host.resources.AddRawData(TResourceName(u"PARVOXLANGTEST"), kProject);
        manager = std::make_unique<TLanguageManager>();
    }
    void To(const char16_t* id) {
        // A null id clears the current language instead of looking one up in the host.
        manager->SetCurrentLanguage(id == nullptr ? nullptr : host.Lang(id));
        manager->Translate(&form);
    }

    TestHost host;
    std::unique_ptr<TLanguageManager> manager;
    // Declared last, so it is destroyed first, together with everything it owns and the markers
    // among them, while the manager still exists.
    TTestControl form{nullptr};
};

TEST_F(WalkTest, SwitchingBackAndForthRestoresSourceTexts) {
    auto* exit = new TTestControl(&form);
    exit->caption = u"Exit";
    exit->hint = u"Tip";
    auto* choice = new TTestControl(&form);
    choice->caption = u"Make your choice:";
    choice->lines->SetText(u"a\r\nb\r\n");

    struct Step {
        const char16_t* lang;
        const char16_t* exitCaption;
        const char16_t* exitHint;
        const char16_t* choiceCaption;
        const char16_t* lines;
    };
    // The steps alternate so that every return to a language starts from texts that are already
    // translated. "fr" is not in the project, and its step expects the source texts, so those come
    // from what the markers recorded and not from the German texts on screen.
    const std::vector<Step> steps = {
        {u"de", u"Beenden", u"Tipp", u"W\u00e4hle deinen lieblings Zaveriza:", u"A\r\nB\r\n"},
        {u"en", u"Exit", u"Tip", u"Select your favorite Zaveriza:", u"a\r\nb\r\n"},
        {u"de", u"Beenden", u"Tipp", u"W\u00e4hle deinen lieblings Zaveriza:", u"A\r\nB\r\n"},
        {u"fr", u"Exit", u"Tip", u"Make your choice:", u"a\r\nb\r\n"},
        {u"de", u"Beenden", u"Tipp", u"W\u00e4hle deinen lieblings Zaveriza:", u"A\r\nB\r\n"},
        // No current language: Get gives every source text back.
        {nullptr, u"Exit", u"Tip", u"Make your choice:", u"a\r\nb\r\n"},
    };
    for (const Step& s : steps) {
        To(s.lang);
        // Set after To, so a failed expectation names the language of its step.
        SCOPED_TRACE(s.lang == nullptr ? "none" : ToUtf8(s.lang));
        EXPECT_EQ(exit->caption, s.exitCaption);
        EXPECT_EQ(exit->hint, s.exitHint);
        EXPECT_EQ(choice->caption, s.choiceCaption);
        EXPECT_EQ(choice->lines->Text(), s.lines);
    }
}

// Only Caption and Hint are translated. TextHint, Text and a lowercase value keep "Exit" although
// the project has an entry for it.
TEST_F(WalkTest, TranslatesOnlyWritableCaptionAndHint) {
    auto* control = new TTestControl(&form);
    control->textHint = u"Exit";
    control->text = u"Exit";
    auto* fixed = new TFixedCaption(&form);
    auto* lower = new TLowerCaption(&form);
    lower->value = u"Exit";
    auto* empty = new TTestControl(&form);
    To(u"de");
    EXPECT_EQ(control->textHint, u"Exit");
    EXPECT_EQ(control->text, u"Exit");
    EXPECT_EQ(lower->value, u"Exit");
    // Read-only and empty captions are neither written nor recorded.
    EXPECT_EQ(fixed->ComponentCount(), 0);
    // An empty caption is never written, so the count stays at zero.
    EXPECT_EQ(empty->captionWrites, 0);
    EXPECT_EQ(empty->ComponentCount(), 0);
}

// Checks that an 8-bit caption and a wide-char hint go through the same lookup as the 16-bit
// strings.
TEST_F(WalkTest, EightBitAndWideKindsAreTranslated) {
    auto* narrow = new TNarrowCaption(&form);
    narrow->caption = "Exit";
    narrow->hint = L"Tip";
    To(u"de");
    EXPECT_EQ(narrow->caption, "Beenden");
    EXPECT_EQ(narrow->hint, L"Tipp");
}

TEST_F(WalkTest, CaptionWrittenEveryPassStringListOnlyWhenItDiffers) {
    auto* control = new TTestControl(&form);
    control->caption = u"Exit";
    int listWrites = 0;
    // Counts every SetText call, so the test can tell whether the walk wrote the list.
    struct CountingList : TStringList {
        int* writes;
        explicit CountingList(int* w) : writes(w) {}
        void SetText(const String& t) override {
            ++*writes;
            TStringList::SetText(t);
        }
    };
    control->lines = std::make_unique<CountingList>(&listWrites);
    control->lines->Add(u"untranslated");
    // Resets the count so that only writes made by the two passes below are counted.
    listWrites = 0;
    To(u"en");
    To(u"en");
    // The caption is written on both passes although "Exit" does not change. The list is never
    // written, because "untranslated" has no entry and its text stays the same, but it still gets
    // a marker.
    EXPECT_EQ(control->captionWrites, 2);
    EXPECT_EQ(listWrites, 0);
    EXPECT_EQ(MarkersOf(*control, control->lines.get()), 1);
}

TEST_F(WalkTest, MarkerOwnersAfterFirstPass) {
    auto* control = new TTestControl(&form);
    control->caption = u"Exit";
    control->lines->SetText(u"a\r\nb\r\n");
    control->font->caption = u"Inner";
    TCaptionItem* item = control->AddItem(u"Item");
    form.caption = u"Tip";
    To(u"de");
    // A component holds its own marker and those of the objects reached through it.
    EXPECT_EQ(MarkersOf(form, &form), 1);
    EXPECT_EQ(MarkersOf(*control, control), 1);
    EXPECT_EQ(MarkersOf(*control, control->lines.get()), 1);
    EXPECT_EQ(MarkersOf(*control, control->font.get()), 1);
    EXPECT_EQ(MarkersOf(*control, item), 1);
    EXPECT_EQ(item->caption, u"Eintrag");
    EXPECT_EQ(control->font->caption, u"Innen");
    // The markers of the lines, the font and the item sit in the control that reaches them, so the
    // form holds only the control and its own marker.
    EXPECT_EQ(form.ComponentCount(), 2);  // the control and the form's own marker
}

TEST_F(WalkTest, MarkerRecordsGrowEveryPassAndFirstSourceWins) {
    auto* control = new TTestControl(&form);
    control->caption = u"Exit";
    control->hint = u"Exit";
    To(u"de");
    To(u"en");
    To(u"de");
    TTranslationMarker* marker = TTranslationMarker::FindMarker(*control, control);
    ASSERT_NE(marker, nullptr);
    // Each pass records caption and hint again: 2 properties times 3 passes gives 6.
    EXPECT_EQ(marker->TextCount(), 6);  // caption and hint, three passes
    EXPECT_EQ(marker->FindText(u"Caption", u"Beenden"), u"Exit");
    EXPECT_EQ(marker->FindText(u"Hint", u"Beenden"), u"Exit");
    // The lookup is case-sensitive, so a lowercase "beenden" finds no source and yields an empty
    // string.
    EXPECT_EQ(marker->FindText(u"Caption", u"beenden"), u"");
    // The application puts a new text in: it becomes the source.
    control->caption = u"Tip";
    To(u"de");
    EXPECT_EQ(control->caption, u"Tipp");
    EXPECT_EQ(marker->FindText(u"Caption", u"Tipp"), u"Tip");
}

TEST_F(WalkTest, EqualTextsOfTwoObjectsGetTwoMarkers) {
    auto* a = new TTestControl(&form);
    a->font->caption = u"Exit";
    a->font->hint = u"Exit";
    // The nested object has no owner, so the test deletes it itself at the end.
    auto* nested = new TNested;
    a->font->next = nested;
    nested->caption = u"Exit";
    To(u"de");
    EXPECT_EQ(MarkersOf(*a, a->font.get()), 1);
    // The font and the nested object have equal captions, yet each gets its own marker, both held
    // by the control.
    EXPECT_EQ(MarkersOf(*a, nested), 1);
    EXPECT_EQ(nested->caption, u"Beenden");
    delete nested;
}

TEST_F(WalkTest, ReferencedComponentWalkedAtItsPlaceThenSkipped) {
    TTestControl elsewhere(nullptr);
    elsewhere.caption = u"Exit";
    auto* owned = new TTestControl(&form);
    owned->caption = u"Exit";
    form.ref = owned;         // reached through the property first
    owned->ref = &elsewhere;  // a component owned elsewhere is its own marker owner
    To(u"de");
    EXPECT_EQ(owned->caption, u"Beenden");
    // The control is translated when reached through form.ref and skipped when it comes up again
    // among the form's owned components, so its caption is written once.
    EXPECT_EQ(owned->captionWrites, 1);  // walked once
    EXPECT_EQ(elsewhere.caption, u"Beenden");
    // A component with no owner holds its own marker, and the form holds none for it.
    EXPECT_EQ(MarkersOf(elsewhere, &elsewhere), 1);
    EXPECT_EQ(MarkersOf(form, &elsewhere), 0);
}

TEST_F(WalkTest, CyclesAreWalkedOncePerPass) {
    auto* a = new TTestControl(&form);
    auto* b = new TTestControl(&form);
    // The two controls point at each other, and so do their fonts, forming cycles both between
    // components and between nested objects.
    a->ref = b;
    b->ref = a;
    a->caption = b->caption = u"Exit";
    auto* n1 = a->font.get();
    auto* n2 = b->font.get();
    n1->next = n2;
    n2->next = n1;
    n1->caption = n2->caption = u"Inner";
    To(u"de");
    // One write each shows that the walk stops when it meets an object it has already visited in
    // this pass.
    EXPECT_EQ(a->captionWrites, 1);
    EXPECT_EQ(b->captionWrites, 1);
    EXPECT_EQ(n1->caption, u"Innen");
    EXPECT_EQ(n2->caption, u"Innen");
}

struct NamedClassCase {
    const char* name;
    std::function<TTestControl*(TComponent*)> make;
    // True when the walk goes on into the object's own object-valued properties, such as Font.
    bool followsObjects;   // object-valued properties of the object itself
    // True when the object is translated after being reached as the value of another object's
    // property.
    bool followedAsValue;  // the object, when met as a property value
};

class NamedClassTest : public WalkTest, public ::testing::WithParamInterface<NamedClassCase> {};

TEST_P(NamedClassTest, MenuItemAndActionAreKnownByExactName) {
    const NamedClassCase& c = GetParam();
    TTestControl holder(nullptr);
    // Created without an owner, so it is reached from the holder only through ref, and the test
    // frees it.
    TTestControl* obj = c.make(nullptr);
    obj->caption = u"Exit";
    obj->font->caption = u"Inner";
    holder.ref = obj;
    manager->SetCurrentLanguage(host.Lang(u"de"));
    manager->Translate(&holder);
    // The first pass reaches the object only as holder's ref value.
    EXPECT_EQ(obj->caption == u"Beenden", c.followedAsValue);
    manager->Translate(obj);  // as a root, its own texts are always translated
    EXPECT_EQ(obj->caption, u"Beenden");
    // The second pass starts at the object itself, so whether Font is entered depends only on
    // following object properties.
    EXPECT_EQ(obj->font->caption == u"Innen", c.followsObjects);
    delete obj;
}

// Only the exact class names are special: a TMenuItem is translated as a value but its Font is not
// entered, and a TAction is not followed as a value. Their derived classes behave like a plain
// control.
INSTANTIATE_TEST_SUITE_P(
    Cases, NamedClassTest,
    ::testing::ValuesIn(std::vector<NamedClassCase>{
        {"Plain", [](TComponent* o) { return new TTestControl(o); }, true, true},
        {"TMenuItem", [](TComponent* o) { return new TMenuItem(o); }, false, true},
        {"DerivedMenuItem", [](TComponent* o) { return new TMyMenuItem(o); }, true, true},
        {"TAction", [](TComponent* o) { return new TAction(o); }, true, false},
        {"DerivedAction", [](TComponent* o) { return new TMyAction(o); }, true, true},
    }),
    CaseName());

TEST_F(WalkTest, IgnoredClassesAndDescendantsAreNeitherTranslatedNorWalked) {
    auto* group = new TTestGroup(&form);
    group->caption = u"Exit";
    auto* inGroup = new TTestControl(group);  // owned by the ignored group
    inGroup->caption = u"Exit";
    auto* placedInGroup = new TTestControl(&form);  // owned by the form
    placedInGroup->caption = u"Exit";
    // A control owned by the ignored group is skipped with it, while one owned by the form is
    // translated.
    manager->IgnoreClassList().Add(&TTestGroup::ClassInfo());
    To(u"de");
    EXPECT_EQ(group->caption, u"Exit");
    EXPECT_EQ(inGroup->caption, u"Exit");
    EXPECT_EQ(placedInGroup->caption, u"Beenden");
    // The group holds only its child control and no marker, since nothing in it was walked.
    EXPECT_EQ(group->ComponentCount(), 1);

    // Ignoring a base class ignores the root itself.
    manager->IgnoreClassList().Add(&TTestControl::ClassInfo());
    placedInGroup->caption = u"Tip";
    To(u"de");
    EXPECT_EQ(placedInGroup->caption, u"Tip");
}

// A single control that shows data, not a text of the application, is left alone with what
// it owns, however the walk reaches it; other objects of its class are translated.
TEST_F(WalkTest, IgnoredObjectsAndWhatTheyOwnAreSkipped) {
    auto* data = new TTestControl(&form);
    data->caption = u"Item";
    auto* inData = new TTestControl(data);
    inData->caption = u"Tip";
    auto* sibling = new TTestControl(&form);
    sibling->caption = u"Exit";
    // Reaching the ignored control through a reference must not bring it into the walk either.
    sibling->SetRef(data);  // reached through a reference too
    manager->IgnoreObject(data);
    // A null object is accepted and leaves the ignore list as it was.
    manager->IgnoreObject(nullptr);
    EXPECT_TRUE(manager->IsIgnoredObject(data));
    EXPECT_FALSE(manager->IsIgnoredObject(sibling));
    To(u"de");
    EXPECT_EQ(data->caption, u"Item");
    EXPECT_EQ(inData->caption, u"Tip");
    EXPECT_EQ(sibling->caption, u"Beenden");
    EXPECT_EQ(MarkersOf(form, data), 0);
    EXPECT_EQ(MarkersOf(*data, inData), 0);

    TProject collected(u"texts", nullptr);
    manager->CollectTexts(&form, collected);
    // Only "Exit" from the sibling is collected: "Item" and "Tip" belong to the ignored control
    // and what it owns.
    ASSERT_EQ(collected.Entries()->Count(), 1);
    EXPECT_EQ((*collected.Entries())[0]->Name(), u"Exit");

    manager->UnignoreObject(data);
    EXPECT_FALSE(manager->IsIgnoredObject(data));
    // Once the control is unignored, the next pass translates it and the control it owns.
    To(u"de");
    EXPECT_EQ(data->caption, u"Eintrag");
    EXPECT_EQ(inData->caption, u"Tipp");

    // The root itself: the pass changes nothing.
    manager->IgnoreObject(&form);
    To(u"en");
    // With the root ignored, the "en" pass leaves the sibling's German caption in place.
    EXPECT_EQ(sibling->caption, u"Beenden");
}

// Under AddressSanitizer: a component freed first must not be reached by the manager's end,
// nor a manager freed first by the component's.
TEST_F(WalkTest, IgnoredObjectsAreForgottenWhenFreed) {
    auto* freedFirst = new TTestControl(&form);
    manager->IgnoreObject(freedFirst);
    // Ignoring the same object twice must not leave a second entry behind.
    manager->IgnoreObject(freedFirst);  // once is enough
    delete freedFirst;
    auto* outliving = new TTestControl(&form);
    manager->IgnoreObject(outliving);
    auto* unignored = new TTestControl(&form);
    manager->IgnoreObject(unignored);
    manager->UnignoreObject(unignored);
    // The manager goes first while it still has one ignored object that is still alive.
    manager.reset();
    // Its destructor runs after the manager is gone and must not reach it.
    delete outliving;
    delete unignored;
}

TEST_F(WalkTest, NilRootStillRunsBothStepsInOrder) {
    std::vector<std::string> calls;
    manager->Translate(
        nullptr, [&] { calls.push_back("pre"); }, [&] { calls.push_back("post"); });
    // A null root skips only the walk: pre and post still run, pre first.
    EXPECT_EQ(calls, (std::vector<std::string>{"pre", "post"}));
}

TEST_F(WalkTest, EmptyStepsAreSkipped) {
    form.caption = u"Exit";
    manager->SetCurrentLanguage(host.Lang(u"de"));
    // Null steps are not called, and the walk runs as usual.
    manager->Translate(&form, nullptr, nullptr);
    EXPECT_EQ(form.caption, u"Beenden");
}

TEST_F(WalkTest, FailureInPreTranslateSkipsWalkButRunsPost) {
    form.caption = u"Exit";
    bool post = false;
    manager->SetCurrentLanguage(host.Lang(u"de"));
    EXPECT_THROW(manager->Translate(
                     &form, [] { throw Exception("pre failed"); }, [&] { post = true; }),
                 Exception);
    // The exception from pre skips the walk and is passed on to the caller, but only after post
    // has run.
    EXPECT_TRUE(post);
    EXPECT_EQ(form.caption, u"Exit");
}

// A control whose Hint refuses some texts, to fail a pass half-way.
class TPicky : public TTestControl {
    PARVOX_DECLARE_CLASS()
    using TTestControl::TTestControl;
    String Hint() const { return hint; }
    void SetHint(const String& v) {
        // Rejects only the German hint, so a German pass fails after Caption has been written.
        if (v == u"Tipp") throw Exception("refused");
        hint = v;
    }
};
// Registers Hint through the getter and setter above, so the walk writes it through SetHint.
PARVOX_CLASS_INFO(TPicky, TTestControl, .String("Hint", &TPicky::Hint, &TPicky::SetHint))

TEST_F(WalkTest, FailureInAPropertyWriteKeepsWhatWasDone) {
    auto* picky = new TPicky(&form);
    picky->caption = u"Exit";  // Caption sorts before Hint: written first
    picky->hint = u"Tip";
    auto* later = new TTestControl(&form);
    later->caption = u"Exit";
    bool post = false;
    manager->SetCurrentLanguage(host.Lang(u"de"));
    // The failure stops the pass, post still runs, and the exception reaches the caller.
    EXPECT_THROW(manager->Translate(&form, nullptr, [&] { post = true; }), Exception);
    EXPECT_TRUE(post);
    EXPECT_EQ(picky->caption, u"Beenden");
    EXPECT_EQ(later->caption, u"Exit");
    // The control reached before the failure keeps its translation and its marker, and the later
    // control is never reached.
    EXPECT_EQ(MarkersOf(*picky, picky), 1);
    // The next pass starts from where the texts stand.
    manager->SetCurrentLanguage(host.Lang(u"en"));
    manager->Translate(&form);
    // The marker recorded before the failure maps "Beenden" back to "Exit".
    EXPECT_EQ(picky->caption, u"Exit");
    EXPECT_EQ(later->caption, u"Exit");
}

TEST_F(WalkTest, LooksUpThroughTheManagerThatWalks) {
    // The process-wide manager (if any) knows nothing of this test's project.
    form.caption = u"Exit";
    // Clears the process-wide manager during the pass, so the lookup has to go through the
    // fixture's manager.
    TLanguageManager* saved = std::exchange(LanguageManager, nullptr);
    To(u"de");
    LanguageManager = saved;
    EXPECT_EQ(form.caption, u"Beenden");
}

TEST_F(WalkTest, DestroyingAnOwnerFreesItsMarkers) {
    auto* control = new TTestControl(&form);
    control->caption = u"Exit";
    control->AddItem(u"Item");
    To(u"de");
    To(u"en");
    delete control;  // markers and their records go with it (checked by LeakSanitizer)
    // The form's caption is empty, so it has no marker of its own, and nothing is left once the
    // control and its markers are gone.
    EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
}  // namespace parvox::testing
