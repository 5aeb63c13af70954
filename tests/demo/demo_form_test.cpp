// The demo's dialog against its real embedded resources, on a host with English, German and
// French locales whose interface language each test chooses.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "DemoForm.h"
#include "parvox/LanguageManager.h"
#include "parvox/Project.h"
#include "parvox/ResourceService.h"
#include "parvox/TranslationMarkers.h"
#include "support/CaseName.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// Tests for the demo dialog, built from its real embedded resources through an application object
// on a DemoHost, which also installs the process-wide language manager the form translates with.
// StateOf() snapshots what the user sees. Tests compare that snapshot against the English() and
// German() expectations, after starting in a chosen interface language or after Pick() has
// switched languages the way a user would. MarkedObjects() reads the translation markers that each
// pass leaves with their owners. The host must exist before the application and outlive it:
// Start() builds them in that order, and TearDown() destroys them in reverse.
std::string Utf8(const String& s) {
    return ToUtf8(s);
}

// The host the dialog starts on: the test host with the chosen interface language and the
// resources linked into this test, and a language manager made under it and installed as the
// process-wide one (the form uses that).
class DemoHost {
public:
    // Without `projects`, the host's resources are the embedded ones less every project.
    explicit DemoHost(std::optional<std::uint16_t> uiLanguage,
                      const TClassInfo* ignoredClass = nullptr, bool projects = true)
        : host_(TestHost::Resources::Linked) {
        // An empty optional leaves the host with no interface language; the NoInterfaceLanguage
        // start case relies on this.
        host_.ui.Set(uiLanguage);
        // Copies the four icons and the SIncludeTest string from the linked resources into the
        // fake set before switching to it. The dialog keeps its flags and memo string but finds no
        // language project.
        if (!projects) {
            for (const char16_t* icon : {u"DE", u"EN", u"FR", u"MAINICON"}) {
                host_.resources.AddIcon(icon, HostResources().FindIcon(icon));
            }
            host_.resources.AddString(u"SIncludeTest", LoadResString(u"SIncludeTest"));
            host_.UseFakeResources();
        }
        // The manager is made only after the host's language and resources are set. Ignored
        // classes are added before it is installed, so the form's first pass already skips them.
        manager_ = std::make_unique<TLanguageManager>();
        if (ignoredClass != nullptr) manager_->IgnoreClassList().Add(ignoredClass);
        // std::exchange keeps the previously installed manager so the destructor can put it back.
        previous_ = std::exchange(LanguageManager, manager_.get());
    }
    ~DemoHost() { LanguageManager = previous_; }
    DemoHost(const DemoHost&) = delete;
    DemoHost& operator=(const DemoHost&) = delete;

    TLanguage* Lang(StringView id) const { return host_.Lang(id); }

private:
    TestHost host_;
    std::unique_ptr<TLanguageManager> manager_;
    TLanguageManager* previous_ = nullptr;
};

// What the user sees of the dialog's texts and the picker.
struct DialogState {
    // Field order matters: StateOf(), English() and German() fill these by aggregate
    // initialisation in this order.
    String title, group, languagesLabel, choiceLabel, editLabel, memoLabel, choices, button, memo;
    std::vector<String> pickerCaptions;
    std::vector<int> pickerImages;
    int pickerIndex = -1;
    String pickerText;

    friend bool operator==(const DialogState&, const DialogState&) = default;
    // Gives gtest a readable dump on mismatch. pickerImages is read at the same index as
    // pickerCaptions; StateOf() pushes both together, so they have equal length.
    friend void PrintTo(const DialogState& s, std::ostream* os) {
        *os << "{title \"" << Utf8(s.title) << "\", group \"" << Utf8(s.group) << "\", labels \""
            << Utf8(s.languagesLabel) << "\" \"" << Utf8(s.choiceLabel) << "\" \""
            << Utf8(s.editLabel) << "\" \"" << Utf8(s.memoLabel) << "\", choices \""
            << Utf8(s.choices) << "\", button \"" << Utf8(s.button) << "\", memo \"" << Utf8(s.memo)
            << "\", picker [";
        for (size_t i = 0; i < s.pickerCaptions.size(); ++i) {
            *os << Utf8(s.pickerCaptions[i]) << ":" << s.pickerImages[i] << " ";
        }
        *os << "] #" << s.pickerIndex << " \"" << Utf8(s.pickerText) << "\"}";
    }
};

DialogState StateOf(const TfrmMain& form) {
    // The two empty braces stand for pickerCaptions and pickerImages, which are filled from the
    // extended items below.
    DialogState s{form.Caption(),
                  form.grpMain->Caption(),
                  form.lblLanguages->Caption(),
                  form.lblZaveriza->Caption(),
                  form.lblEdit->Caption(),
                  form.lblMemo->Caption(),
                  form.lstZaveriza->Items()->Text(),
                  form.btnExit->Caption(),
                  form.txtMemo->Text(),
                  {},
                  {},
                  form.lstLanguages->ItemIndex(),
                  form.lstLanguages->Text()};
    // Reads captions and image indexes from the extended item list rather than the Qt box, so the
    // test sees what the dialog assigned.
    const TComboExItems& items = *form.lstLanguages->ItemsEx();
    for (int i = 0; i < items.Count(); ++i) {
        s.pickerCaptions.push_back(items.Items(i)->Caption());
        s.pickerImages.push_back(items.Items(i)->ImageIndex());
    }
    return s;
}

// The catalogue is English, German, French and every one has a flag, so the flags' indexes
// are 0, 1, 2; the project provides English and German only.
DialogState English() {
    // The choice label reads "Select your favorite Zaveriza:" because that is the English
    // translation of the source text "Make your choice:". Without a project, the label keeps the
    // source text instead.
    return {u"Parvox Demo",
            u" General ",
            u"Select your language:",
            u"Select your favorite Zaveriza:",
            u"Enter some text:",
            u"Enter some text:",
            u"The first choice\r\nThe second choice\r\nThe third choice\r\n",
            u"Exit",
            u"Include Test",
            {u"English", u"German"},
            {0, 1},
            0,
            u"English"};
}

DialogState German() {
    // The title and the picker captions stay English because the project has no entries for them;
    // only the picker index moves to German, 1.
    return {u"Parvox Demo",
            u" Allgemein ",
            u"W\u00e4hle deine Sprache:",
            u"W\u00e4hle deinen lieblings Zaveriza:",
            u"Gib etwas Text ein:",
            u"Gib etwas Text ein:",
            u"Die erste Auswahl\r\nDie zweite Auswahl\r\nDie dritte Auswahl\r\n",
            u"Beenden",
            u"Ein Test f\u00fcr Includes",
            {u"English", u"German"},
            {0, 1},
            1,
            u"German"};
}

// The dialog as the main block makes it: through the application object, which also takes
// every failure a handler reports (instead of a message box) and destroys the form at the end.
class DemoFormTest : public ::testing::Test {
protected:
    // The host is built first so the application and the form start under the chosen language and
    // the installed manager. CreateForm() stores the new form in form_.
    TfrmMain& Start(std::optional<std::uint16_t> uiLanguage,
                    const TClassInfo* ignoredClass = nullptr, bool projects = true) {
        host_ = std::make_unique<DemoHost>(uiLanguage, ignoredClass, projects);
        app_ = std::make_unique<TApplication>(argc_, argv_);
        // A handler's failure is recorded here instead of being shown, so TearDown() can fail the
        // test with its message.
        app_->OnException = [this](TObject*, const Exception& e) {
            failures_.push_back(Utf8(e.Message()));
        };
        app_->CreateForm(form_);
        return *form_;
    }

    // The application is reset first, which destroys the form while the manager is still
    // installed. Only then is the host reset, restoring the previous manager. Failures raised
    // during that destruction are still checked below.
    void TearDown() override {
        app_.reset();
        host_.reset();
        EXPECT_TRUE(failures_.empty()) << failures_.front();
    }

    // Pick(): selects the picker's item of language `id` the way a user does, in the open
    // list with the Return key, so the box reports it as the user's choice.
    void Pick(StringView id) {
        const TComboExItems& items = *form_->lstLanguages->ItemsEx();
        int index = -1;
        // Matches on the language stored as each item's Data, not on the caption. If several items
        // match, the last one wins.
        for (int i = 0; i < items.Count(); ++i) {
            if (static_cast<const TLanguage*>(items.Items(i)->Data())->ID() == id) index = i;
        }
        // ASSERT in a void helper returns only from Pick(); the calling test goes on but is
        // already marked failed.
        ASSERT_GE(index, 0) << "the picker offers no " << Utf8(String(id));
        QComboBox* box = form_->lstLanguages->ComboBox();
        // Opening the popup and committing with Return makes the box report a user activation,
        // which a plain setCurrentIndex() on the box would not.
        box->showPopup();
        box->view()->setCurrentIndex(box->model()->index(index, 0));
        QTest::keyClick(box->view(), Qt::Key_Return);
    }

    DemoHost& Host() { return *host_; }

    // Protected so test bodies can inspect the handler failures collected so far.
    std::vector<std::string> failures_;

private:
    // QApplication keeps references to argc and argv, so both must live as long as the
    // application; members of the fixture do.
    int argc_ = 1;
    // Eleven chars: the ten letters of the name plus its terminating nul.
    char name_[11] = "demo_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<DemoHost> host_;
    std::unique_ptr<TApplication> app_;
    TfrmMain* form_ = nullptr;
};

// The markers that `owner` owns, each as the object it remembers texts of.
std::vector<const TObject*> MarkedObjects(const TComponent& owner) {
    std::vector<const TObject*> marked;
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        // The dynamic_cast skips owned components that are not markers. The result follows the
        // owner's component order.
        if (auto* marker = dynamic_cast<TTranslationMarker*>(owner.Components(i))) {
            marked.push_back(marker->Obj());
        }
    }
    return marked;
}

// ---- The embedded project ---------------------------------------------------------------

TEST(DemoResourcesTest, EmbeddedProjectReadsAndSavesBackToTheSameBytes) {
    // The host is made only for its installed manager and Lang() lookups; the project's languages
    // are compared by object identity with the host's.
    DemoHost host(std::nullopt);
    std::unique_ptr<TCustomMemoryStream> stream =
        HostResources().OpenRawData(TResourceName(u"PARVOXLANGPARVOXDEMO"));
    // Size is asserted first because the memcmp below reads exactly this many bytes from both
    // streams.
    ASSERT_EQ(stream->Size(), 1482);
    TProject project(*stream);
    EXPECT_EQ(project.Name(), u"ParvoxDemo");
    ASSERT_EQ(project.Languages()->Count(), 2);
    EXPECT_EQ(project.Languages()->Items(0), host.Lang(u"en"));
    EXPECT_EQ(project.Languages()->Items(1), host.Lang(u"de"));
    EXPECT_EQ(project.PrimaryLanguage(), host.Lang(u"en"));
    ASSERT_EQ(project.Entries()->Count(), 7);
    EXPECT_EQ(project.Entries()->Items(5)->Name(),
              u"The first choice\r\nThe second choice\r\nThe third choice\r\n");

    // Loading and saving must round-trip byte for byte, not just give an equal project.
    TMemoryStream saved;
    project.Save(saved, false);
    ASSERT_EQ(saved.Size(), stream->Size());
    EXPECT_EQ(std::memcmp(saved.Memory(), stream->Memory(), 1482), 0);
}

// No DemoHost: the strings and icons come straight from the resources linked into the test.
TEST(DemoResourcesTest, IncludeTestStringAndIconsAreEmbedded) {
    EXPECT_EQ(LoadResString(u"SIncludeTest"), u"Include Test");
    for (const char16_t* name : {u"DE", u"EN", u"FR", u"MAINICON"}) {
        EXPECT_FALSE(HostResources().FindIcon(name).empty()) << Utf8(name);
    }
}

// ---- The start language -----------------------------------------------------------------

struct StartCase {
    const char* name;
    std::optional<std::uint16_t> uiLanguage;
    // A function pointer, so each case builds a fresh expected state when it runs.
    DialogState (*expected)();
};

class DemoStartTest : public DemoFormTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(DemoStartTest, DialogStartsInTheChosenLanguage) {
    TfrmMain& form = Start(GetParam().uiLanguage);
    EXPECT_EQ(StateOf(form), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Hosts, DemoStartTest,
    ::testing::Values(
        // A German interface starts in German.
        StartCase{"German", kGerman, German},
        // Any other interface language starts in English, the project's fallback.
        StartCase{"EnglishUs", kEnglishUs, English},
        StartCase{"FrenchWithoutFrenchTranslation", kFrench, English},
        StartCase{"NoInterfaceLanguage", std::nullopt, English}),
    CaseName());

TEST_F(DemoFormTest, WithoutProjectsThePickerIsEmptyAndNothingIsTranslated) {
    // With projects left out, no current language is chosen, so the dialog keeps every source
    // text. It differs from English() only in the untranslated choice label and the empty picker,
    // whose index is -1.
    TfrmMain& form = Start(kGerman, nullptr, false);
    ASSERT_EQ(LanguageManager->CurrentLanguage(), nullptr);
    DialogState expected = English();
    expected.choiceLabel = u"Make your choice:";
    expected.pickerCaptions = {};
    expected.pickerImages = {};
    expected.pickerIndex = -1;
    expected.pickerText = u"";
    EXPECT_EQ(StateOf(form), expected);
}

// ---- Picking languages ------------------------------------------------------------------

struct PickCase {
    const char* name;
    std::optional<std::uint16_t> uiLanguage;
    std::vector<const char16_t*> picks;
    DialogState (*expected)();
};

class DemoPickTest : public DemoFormTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(DemoPickTest, EachPickTranslatesTheDialogFromItsSourceTexts) {
    TfrmMain& form = Start(GetParam().uiLanguage);
    for (const char16_t* id : GetParam().picks) {
        Pick(id);
        // Checked after every pick, not only the last, so a sequence that lands right by accident
        // still fails.
        ASSERT_NE(LanguageManager->CurrentLanguage(), nullptr);
        EXPECT_EQ(LanguageManager->CurrentLanguage(), Host().Lang(id));
    }
    EXPECT_EQ(StateOf(form), GetParam().expected());
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, DemoPickTest,
    ::testing::Values(
        PickCase{"EnglishToGerman", kEnglishUs, {u"de"}, German},
        // Back to English from the remembered source texts, the choice label included.
        PickCase{"GermanToEnglish", kGerman, {u"en"}, English},
        PickCase{"EnglishToGermanAndBack", kEnglishUs, {u"de", u"en"}, English},
        PickCase{"BackAndForthTwice", kGerman, {u"en", u"de", u"en", u"de"}, German},
        // Picking the current language again shows what was there.
        PickCase{"GermanAgain", kGerman, {u"de"}, German},
        PickCase{"EnglishAgain", kEnglishUs, {u"en"}, English}),
    CaseName());

TEST_F(DemoFormTest, PickingTheCurrentLanguageMovesNothing) {
    TfrmMain& form = Start(kGerman);
    const std::vector<TControl*> controls = {form.lblLanguages, form.lblZaveriza, form.lblEdit,
                                             form.lblMemo,      form.grpMain,     form.btnExit};
    // Geometries are captured before the pick; a pass that rewrote captions with different texts
    // could resize or move the self-sizing labels.
    std::vector<QRect> before;
    for (TControl* c : controls) before.push_back(c->Widget()->geometry());
    Pick(u"de");
    // The pick ran a pass: it marked the picker's items, which the first pass had not met.
    EXPECT_EQ(MarkedObjects(*form.lstLanguages).size(), 2u);
    for (size_t i = 0; i < controls.size(); ++i) {
        EXPECT_EQ(controls[i]->Widget()->geometry(), before[i]) << Utf8(controls[i]->Name());
    }
}

TEST_F(DemoFormTest, PickerOffersTheProvidedLanguagesWithTheirFlags) {
    TfrmMain& form = Start(kGerman);
    const TComboExItems& items = *form.lstLanguages->ItemsEx();
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.Items(0)->Data(), Host().Lang(u"en"));
    EXPECT_EQ(items.Items(1)->Data(), Host().Lang(u"de"));
    // The flag list holds the French flag too; the picker draws from it but never offers it.
    ASSERT_NE(form.lstLanguages->Images(), nullptr);
    // Three images against two offered items: the flag list holds one image per catalogue
    // language, French included.
    EXPECT_EQ(form.lstLanguages->Images()->Count(), 3);
    QComboBox& box = *form.lstLanguages->ComboBox();
    ASSERT_EQ(box.count(), 2);
    EXPECT_FALSE(box.itemIcon(0).isNull());
    EXPECT_FALSE(box.itemIcon(1).isNull());
    EXPECT_EQ(box.itemText(1), QStringLiteral("German"));
    // Current index 1 is German, the interface language chosen at start.
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST_F(DemoFormTest, TypedMemoTextIsReplacedAndEditTextKeptAtASwitch) {
    TfrmMain& form = Start(kEnglishUs);
    QTest::keyClicks(form.txtMemo->TextEdit(), QStringLiteral(" typed"));
    QTest::keyClicks(form.txtEdit->Widget(), QStringLiteral("kept"));
    // Confirms the typing reached the memo, so the check after the switch shows a real
    // replacement.
    ASSERT_NE(form.txtMemo->Text(), u"Include Test");
    Pick(u"de");
    // The memo gets the translated "Include Test" from the dialog after the pass, dropping the
    // typed text; the edit, which the project has no text for, keeps its own.
    EXPECT_EQ(form.txtMemo->Text(), u"Ein Test f\u00fcr Includes");
    EXPECT_EQ(form.txtEdit->Text(), u"kept");
}

TEST_F(DemoFormTest, PickedChoiceSurvivesEverySwitch) {
    TfrmMain& form = Start(kEnglishUs);
    // Chooses the second entry through the popup, as Pick() does, so the index comes from a user
    // activation.
    QComboBox* choices = form.lstZaveriza->ComboBox();
    choices->showPopup();
    choices->view()->setCurrentIndex(choices->model()->index(1, 0));
    QTest::keyClick(choices->view(), Qt::Key_Return);
    ASSERT_EQ(form.lstZaveriza->ItemIndex(), 1);
    for (const auto& [id, text] :
         {std::pair{u"de", u"Die zweite Auswahl"}, std::pair{u"en", u"The second choice"}}) {
        Pick(id);
        EXPECT_EQ(form.lstZaveriza->ItemIndex(), 1) << Utf8(id);
        EXPECT_EQ(form.lstZaveriza->Text(), text);
    }
}

TEST_F(DemoFormTest, IgnoredGroupBoxKeepsItsCaptionWhileItsControlsAreTranslated) {
    // The group box class is ignored from the first pass. Its caption stays the source " General "
    // under German while its child labels are still translated.
    TfrmMain& form = Start(kGerman, &TGroupBox::ClassInfo());
    DialogState expected = German();
    expected.group = u" General ";
    EXPECT_EQ(StateOf(form), expected);
    Pick(u"en");
    // Picking English restores the group box too, since its caption never left the source text.
    EXPECT_EQ(StateOf(form), English());
}

// ---- Markers ----------------------------------------------------------------------------

TEST_F(DemoFormTest, FirstPassLeavesMarkersWithTheTranslatedComponents) {
    TfrmMain& form = Start(kGerman);
    // Each owner paired with the objects its markers remember. Controls with nothing to translate,
    // such as txtEdit, own none.
    const std::vector<std::pair<const TComponent*, std::vector<const TObject*>>> expected = {
        {&form, {&form}},
        {form.grpMain, {form.grpMain}},
        {form.lblEdit, {form.lblEdit}},
        {form.lblZaveriza, {form.lblZaveriza}},
        {form.lblLanguages, {form.lblLanguages}},
        {form.lblMemo, {form.lblMemo}},
        {form.txtEdit, {}},
        // A string list's marker lives with the control the walk reached it through.
        {form.lstZaveriza, {form.lstZaveriza->Items()}},
        // The picker was empty during the first pass.
        {form.lstLanguages, {}},
        {form.txtMemo, {form.txtMemo->Lines()}},
        {form.btnExit, {form.btnExit}},
    };
    for (const auto& [owner, marked] : expected) {
        EXPECT_EQ(MarkedObjects(*owner), marked) << Utf8(owner->Name());
    }

    // The next pass meets the items added after the first and marks them with the picker.
    Pick(u"en");
    // The pick's pass meets the two picker items, while the form keeps its single marker: an
    // object already marked is not marked again.
    EXPECT_EQ(MarkedObjects(*form.lstLanguages).size(), 2u);
    EXPECT_EQ(MarkedObjects(form), std::vector<const TObject*>{&form});
}

// ---- Layout -----------------------------------------------------------------------------

TEST_F(DemoFormTest, FormSettings) {
    TfrmMain& form = Start(kEnglishUs);
    EXPECT_EQ(form.Name(), u"frmMain");
    EXPECT_EQ(form.ClientWidth(), 297);
    EXPECT_EQ(form.ClientHeight(), 313);
    EXPECT_EQ(form.BorderStyle(), bsSingle);
    EXPECT_EQ(form.BorderIcons(), biSystemMenu);
    EXPECT_EQ(form.Position(), poScreenCenter);
    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(form.Font()->Name(), u"DejaVu Sans");
    EXPECT_EQ(form.Font()->Size(), 8);
    EXPECT_EQ(form.Font()->Height(), 11);
    EXPECT_EQ(form.Font()->Color(), clWindowText);
    EXPECT_EQ(form.Font()->Style(), 0);
    EXPECT_EQ(form.Icon()->Width(), 16);

    const QWidget& window = *form.Widget();
    // Equal minimum and maximum sizes are how the fixed border shows on the Qt window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the user cannot resize it";
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.windowIcon().availableSizes().size(), 2) << "both images of MAINICON";
    // Every control shows in the dialog's font.
    EXPECT_EQ(form.lblEdit->Widget()->font().family(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(form.btnExit->Widget()->font().pointSize(), 8);

    EXPECT_EQ(form.lstZaveriza->Style(), csDropDownList);
    EXPECT_EQ(form.lstZaveriza->ItemIndex(), -1);
    EXPECT_EQ(form.lstZaveriza->Items()->Count(), 3);
    EXPECT_EQ(form.lstLanguages->Style(), csExDropDownList);
    EXPECT_EQ(form.txtEdit->Text(), u"");
    EXPECT_TRUE(form.btnExit->DoubleBuffered());
}

struct LayoutRow {
    const char* name;
    const char* className;
    const char* parent;
    int left, top, width, height;
    // Rows with -1 also skip the width and height checks below, because labels size themselves to
    // their captions.
    int tabOrder;  // -1: a label, which takes no focus
};

// In the order the layout creates them, which is their order among the form's components.
const std::vector<LayoutRow> kLayout = {
    {"grpMain", "TGroupBox", "frmMain", 4, 8, 289, 265, 0},
    {"lblEdit", "TLabel", "grpMain", 8, 120, 76, 13, -1},
    {"lblZaveriza", "TLabel", "grpMain", 8, 72, 88, 13, -1},
    {"lblLanguages", "TLabel", "grpMain", 8, 24, 103, 13, -1},
    {"lblMemo", "TLabel", "grpMain", 8, 168, 76, 13, -1},
    {"txtEdit", "TEdit", "grpMain", 8, 136, 273, 21, 0},
    {"lstZaveriza", "TComboBox", "grpMain", 8, 88, 273, 21, 1},
    {"lstLanguages", "TComboBoxEx", "grpMain", 8, 40, 273, 22, 2},
    {"txtMemo", "TMemo", "grpMain", 8, 184, 273, 73, 3},
    {"btnExit", "TBitBtn", "frmMain", 4, 284, 105, 25, 1},
};

TEST_F(DemoFormTest, LayoutCreatesTheControlsInOrderWithTheirBounds) {
    TfrmMain& form = Start(kEnglishUs);
    // Only the first rows' worth of components is checked; further components, such as markers,
    // may follow.
    ASSERT_GE(form.ComponentCount(), static_cast<int>(kLayout.size()));
    for (size_t i = 0; i < kLayout.size(); ++i) {
        const LayoutRow& row = kLayout[i];
        SCOPED_TRACE(row.name);
        const auto* control = dynamic_cast<const TControl*>(form.Components(static_cast<int>(i)));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(Utf8(control->Name()), row.name);
        EXPECT_EQ(Utf8(control->ClassType()->ClassName()), row.className);
        ASSERT_NE(control->Parent(), nullptr);
        EXPECT_EQ(Utf8(control->Parent()->Name()), row.parent);
        EXPECT_EQ(control->Left(), row.left);
        EXPECT_EQ(control->Top(), row.top);
        // Only non-label rows reach the cast; they are expected to be windowed controls with a tab
        // order.
        if (row.tabOrder >= 0) {
            EXPECT_EQ(control->Width(), row.width);
            EXPECT_EQ(control->Height(), row.height);
            EXPECT_EQ(static_cast<const TWinControl*>(control)->TabOrder(), row.tabOrder);
        }
    }
}

// Labels size themselves: every caption fits its label, and the label fits the group box,
// in the layout's English and in the wider German.
TEST_F(DemoFormTest, LabelsFitTheirTextsInEveryLanguage) {
    TfrmMain& form = Start(kEnglishUs);
    for (const char16_t* id : {u"en", u"de"}) {
        // English is picked too, even though the dialog starts in it, so both languages are
        // checked after a pass triggered by a pick.
        Pick(id);
        for (const TLabel* label :
             {form.lblEdit, form.lblZaveriza, form.lblLanguages, form.lblMemo}) {
            SCOPED_TRACE(Utf8(label->Name()) + " in " + Utf8(id));
            const QWidget& w = *label->Widget();
            const QFontMetrics metrics(w.font());
            // Compares with the advance of the text the QLabel actually shows, in the font the
            // widget actually uses.
            EXPECT_GE(label->Width(),
                      metrics.horizontalAdvance(static_cast<const QLabel&>(w).text()));
            EXPECT_GE(label->Height(), metrics.height());
            EXPECT_LE(label->Left() + label->Width(), form.grpMain->Width());
        }
    }
}

TEST_F(DemoFormTest, TabRunsThroughTheGroupBoxThenToExit) {
    TfrmMain& form = Start(kEnglishUs);
    const std::vector<const QWidget*> expected = {
        form.txtEdit->Widget(), form.lstZaveriza->Widget(), form.lstLanguages->Widget(),
        form.txtMemo->Widget(), form.btnExit->Widget()};
    std::vector<const QWidget*> chain;
    const QWidget* w = expected.front();
    // Walks Qt's focus chain from the edit and keeps only the expected widgets. The size bound
    // ends the walk if widgets start repeating before the chain returns to its start.
    do {
        if (std::find(expected.begin(), expected.end(), w) != expected.end()) chain.push_back(w);
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() <= expected.size());
    EXPECT_EQ(chain, expected);

    // The memo is the last stop in the group box: Tab from it reaches Exit and types nothing.
    form.Show();
    // Key and focus events need an active window; the wait makes the Tab below reach the memo.
    form.Widget()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.Widget()));
    form.txtMemo->SetFocus();
    const String text = form.txtMemo->Text();
    QTest::keyClick(form.txtMemo->TextEdit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form.btnExit->Widget());
    EXPECT_EQ(form.txtMemo->Text(), text);
}

// ---- Closing ----------------------------------------------------------------------------

TEST_F(DemoFormTest, ExitEndsTheRunningApplication) {
    TfrmMain& form = Start(kEnglishUs);
    bool visibleWhileRunning = false;
    // Runs once Run() has started its event loop: it records whether the form was shown, then
    // clicks Exit.
    QTimer::singleShot(0, [&] {
        visibleWhileRunning = form.Visible();
        QTest::mouseClick(form.btnExit->Widget(), Qt::LeftButton);
    });
    // Should Exit not end the loop, this does, and the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Ends the loop with code 1 after ten seconds. The watchdog is still active afterwards only if
    // Exit ended the loop first.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    Application()->Run();
    EXPECT_TRUE(watchdog.isActive()) << "Run ended only by the watchdog";
    EXPECT_TRUE(visibleWhileRunning);
    EXPECT_FALSE(form.Visible());
    EXPECT_TRUE(Application()->Terminated());
}

TEST_F(DemoFormTest, DestroyEventFreesTheFlagsAndThePickerForgetsThem) {
    TfrmMain& form = Start(kEnglishUs);
    ASSERT_NE(form.lstLanguages->Images(), nullptr);
    // Calls the destroy handler directly while the form still exists, so the picker's state can be
    // read afterwards.
    form.DoDestroy();
    EXPECT_EQ(form.lstLanguages->Images(), nullptr);
    EXPECT_TRUE(form.lstLanguages->ComboBox()->itemIcon(0).isNull());
}

}  // namespace
}  // namespace parvox::testing
