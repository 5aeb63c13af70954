/*
 * Tests drive the Qt-backed form classes through a real application object: creating forms,
 * running the event loop until the main form closes, window flags and placement, icons and the
 * ActiveControl property. TDialog writes its create and destroy events into a log owned by the
 * ApplicationTest fixture, so a test can see when forms come alive and when they die relative to
 * the application. The handler tests expect any exception thrown from an event handler to reach
 * TApplication::OnException while the application keeps handling events.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>
#include <string>
#include <vector>

#include "parvox/qt/Forms.h"
#include "parvox/qt/StdCtrls.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

// QApplication keeps references to argc and argv, so they live at namespace scope for the whole
// run; the name is a mutable char array because argv is char**.
int gArgc = 1;
char gName[] = "qt_controls_tests";
char* gArgv[] = {gName, nullptr};

// A small dialog in the demo's manner: its constructor builds the layout, its create event
// runs after that, and its destroy event still sees the dialog whole (its own fields).
class TDialog : public TForm {
    PARVOX_DECLARE_CLASS()

    explicit TDialog(TComponent* owner) : TForm(owner) {
        SetCaption(u"Parvox Demo");
        SetBorderStyle(bsSingle);
        SetBorderIcons(biSystemMenu);
        SetPosition(poScreenCenter);
        SetClientWidth(297);
        SetClientHeight(313);
        btnExit->SetParent(this);
        btnExit->SetCaption(u"Exit");
        btnExit->OnClick = [this](TObject*) { Close(); };
        // Both events read the button's caption, which shows the child control still exists when
        // each of them fires.
        OnCreate = [this](TObject*) { log->push_back("create:" + ToUtf8(btnExit->Caption())); };
        OnDestroy = [this](TObject*) { log->push_back("destroy:" + ToUtf8(btnExit->Caption())); };
    }

    // The default member initializer runs before the constructor body, so the body can already
    // parent and caption the button.
    TBitBtn* btnExit = new TBitBtn(this);
    // Points at the running ApplicationTest's log, and the create and destroy handlers dereference
    // it, so a TDialog may only exist while that fixture is alive.
    static inline std::vector<std::string>* log = nullptr;
};
PARVOX_CLASS_INFO(TDialog, TForm)

class ApplicationTest : public ::testing::Test {
protected:
    ApplicationTest() { TDialog::log = &log; }
    ~ApplicationTest() override { TDialog::log = nullptr; }
    std::vector<std::string> log;
};

TEST_F(ApplicationTest, FirstFormIsMainRunEndsWhenItClosesFormsDieWithTheApplication) {
    {
        TApplication app(gArgc, gArgv);
        EXPECT_EQ(Application(), &app);
        app.Initialize();
        app.SetTitle(u"Parvox Demo");
        TDialog* main = nullptr;
        TDialog* second = nullptr;
        // CreateForm fills in the pointer it is given; the first form created becomes MainForm,
        // which the next check confirms.
        app.CreateForm(main);
        app.CreateForm(second);
        EXPECT_EQ(app.MainForm(), main);
        EXPECT_EQ(log, (std::vector<std::string>{"create:Exit", "create:Exit"}));

        // The user clicks Exit once the loop runs.
        QTimer::singleShot(0, [main] {
            QTest::mouseClick(static_cast<QPushButton*>(main->btnExit->Widget()), Qt::LeftButton);
        });
        // Returns once the main form is closed by its Exit handler, which the queued click
        // triggers.
        app.Run();
        EXPECT_FALSE(main->Visible());
        EXPECT_TRUE(app.Terminated());
        // Run has returned but the application still exists, so neither form has been destroyed
        // yet.
        EXPECT_EQ(log.size(), 2u) << "Run returns with the forms still alive";
    }
    // Leaving the scope destroys the application, and with it both forms and their destroy events.
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "destroy:Exit");
    EXPECT_EQ(Application(), nullptr);
}

TEST_F(ApplicationTest, FixedDialogWithCloseButtonOnlyCentredWhenFirstShown) {
    TDialog form(nullptr);
    QWidget& w = *form.Widget();
    EXPECT_EQ(w.size(), QSize(297, 313));
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the user cannot resize it";
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Color(), clBtnFace);
    EXPECT_EQ(w.palette().color(w.backgroundRole()),
              QApplication::palette().color(QPalette::Button));

    form.Show();
    const QPoint centre = w.screen()->availableGeometry().center();
    // Allows two pixels of slack between the frame's centre and the screen's available centre for
    // rounding.
    EXPECT_LE((w.frameGeometry().center() - centre).manhattanLength(), 2);
    form.SetLeft(3);
    form.Close();
    form.Show();  // only the first showing centres
    EXPECT_EQ(form.Left(), 3);
    form.Close();
}

TEST_F(ApplicationTest, IconComesFromIconData) {
    TDialog form(nullptr);
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::red);
    TIcon icon;
    icon.SetImage(image);
    form.SetIcon(&icon);
    // Clearing the source icon after assigning it must leave the form's own icon at 32 pixels
    // wide.
    icon.Clear();
    EXPECT_EQ(form.Icon()->Width(), 32);
    EXPECT_FALSE(form.Widget()->windowIcon().isNull());
}

TEST_F(ApplicationTest, ActiveControlIsAWritableObjectProperty) {
    TDialog form(nullptr);
    auto* edit = new TEdit(&form);
    edit->SetParent(&form);
    const TPropInfo* prop = form.ClassType()->FindProperty(u"ActiveControl");
    ASSERT_NE(prop, nullptr);
    prop->WriteObject(form, edit);
    EXPECT_EQ(GetObjectProp(form, u"ActiveControl"), edit);
    form.Show();
    // When no window can take focus, as can happen without a real display, focus cannot be checked
    // and only the property write is required to hold.
    EXPECT_TRUE(edit->Focused() || !QGuiApplication::focusWindow());
    form.Close();
}

// ---- exceptions from event handlers ------------------------------------------------------

struct HandlerCase {
    const char* name;
    std::function<void()> raise;
    const char16_t* message;
};

class HandlerExceptionTest : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(HandlerExceptionTest, ReachesTheHookAndTheApplicationGoesOn) {
    const HandlerCase& c = GetParam();
    TApplication app(gArgc, gArgv);
    std::vector<String> reported;
    TObject* reportedSender = nullptr;
    app.OnException = [&](TObject* sender, const Exception& e) {
        reportedSender = sender;
        reported.push_back(e.Message());
    };
    TForm form(nullptr);
    auto* button = new TBitBtn(&form);
    button->SetParent(&form);
    // Captures the case by reference; the parameter returned by GetParam outlives both clicks.
    button->OnClick = [&c](TObject*) { c.raise(); };
    form.Show();
    auto* qbutton = static_cast<QPushButton*>(button->Widget());
    QTest::mouseClick(qbutton, Qt::LeftButton);
    // The second click shows that the application still handles events after the first exception.
    QTest::mouseClick(qbutton, Qt::LeftButton);
    form.Close();
    EXPECT_EQ(reported, (std::vector<String>{c.message, c.message}));
    // The sender given to OnException is the control whose handler threw.
    EXPECT_EQ(reportedSender, button);
}

std::vector<HandlerCase> HandlerCases() {
    // The std::runtime_error case carries UTF-8 bytes in what(), expected to arrive as the
    // matching UTF-16 message; a thrown value that is not an exception, such as an int, gets a
    // fixed text.
    return {
        {"OurException", [] { throw Exception(u"Error loading languagefile"); },
         u"Error loading languagefile"},
        {"ListError", [] { throw EListError(u"List index out of bounds (3)"); },
         u"List index out of bounds (3)"},
        {"StandardException", [] { throw std::runtime_error("gr\xc3\xbc\xc3\x9f"); },
         u"gr\u00fc\u00df"},
        {"AnythingElse", [] { throw 42; }, u"Unknown exception"},
    };
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerExceptionTest, ::testing::ValuesIn(HandlerCases()),
                         testing::CaseName());

TEST(HandlerExceptionTest, CreateEventFailureIsReportedAndTheFormStays) {
    TApplication app(gArgc, gArgv);
    std::vector<String> reported;
    app.OnException = [&](TObject*, const Exception& e) { reported.push_back(e.Message()); };
    TForm form(nullptr);
    form.OnCreate = [](TObject*) { throw Exception(u"No Language could be determined"); };
    // DoCreate is called directly: the exception must be caught and reported rather than escape,
    // because an escaping exception would fail this test.
    form.DoCreate();
    EXPECT_EQ(reported, (std::vector<String>{u"No Language could be determined"}));
}

}  // namespace
}  // namespace parvox
