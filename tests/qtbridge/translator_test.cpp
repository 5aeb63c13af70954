// tr() answered from the projects: the same texts as the walk, LanguageChange after each
// switch, calls from many threads.
#include <QAction>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <set>
#include <thread>
#include <type_traits>
#include <vector>

#include "BridgeTesting.h"
#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/Translator.h"
#include "parvox/qtbridge/TreeTranslator.h"

namespace parvox::qtbridge::testing {
namespace {

using TranslatorTest = BridgeTest;

// Code written against the classes' first names still builds, with a warning, until they go.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
static_assert(std::is_same_v<TQtTranslator, Translator>);
static_assert(std::is_same_v<TQtTreeTranslator, TreeTranslator>);
static_assert(std::is_same_v<TQtAutoRetranslator, AutoRetranslator>);
#pragma GCC diagnostic pop

// Goes through QCoreApplication::translate, the same path tr() calls take, so every installed
// translator is asked under the fixed context "BridgeForm"; an n of -1 asks for no plural form.
QString Tr(const char* source, int n = -1) {
    return QCoreApplication::translate("BridgeForm", source, nullptr, n);
}

// Installed for the test's duration.
class InstalledTranslator {
public:
    // EXPECT_TRUE fails the test if Qt refuses the translator. The destructor body runs before the
    // member is destroyed, so Qt drops the pointer while the object still exists.
    InstalledTranslator() { EXPECT_TRUE(QCoreApplication::installTranslator(&translator)); }
    ~InstalledTranslator() { QCoreApplication::removeTranslator(&translator); }
    // Qt holds only this member's address, so it has to stay alive for as long as it is installed.
    Translator translator;
};

// Two routes to the same texts. walked is rewritten by the walker after each switch, and byTr sets
// its own texts through Tr. After settling, both must agree with each other and with the expected
// row, for three rounds through kCycle.
TEST_F(TranslatorTest, TrAndTheWalkGiveTheSameTexts) {
    InstalledTranslator installed;
    // One form translated by the walk, one by its own retranslateUi() on LanguageChange.
    BridgeForm walked;
    // Every text this form sets goes through Tr, so its texts depend only on the installed
    // Translator.
    BridgeForm byTr([](BridgeForm& f) { f.SetTexts([](const char* s) { return Tr(s); }); });
    TreeTranslator walker;
    // A pass before the first switch, so every pass in the loop meets texts that an earlier pass
    // has already seen.
    walker.Translate(&walked);
    for (int round = 0; round < 3; ++round) {
        for (const char* id : kCycle) {
            Switch(id);
            walker.Translate(&walked);
            // Settling lets queued events reach byTr before its texts are read. Without it, the
            // comparison could see the previous language.
            Settle();
            for (const TextRow& row : Rows()) {
                EXPECT_EQ(row.read(byTr), row.read(walked)) << row.what << " in " << id;
                EXPECT_EQ(row.read(byTr), Expected(row, id)) << row.what << " in " << id;
            }
        }
    }
}

// Calls translate directly on a translator that is not installed. A null QString is how it says it
// has no answer, which Qt treats as a reason to fall back to the source.
TEST_F(TranslatorTest, AnswersLikeTranslateString) {
    Translator translator;
    struct Case {
        const char* language;
        const char* source;
        const char* expected;  // nullptr: a null QString
    };
    // Each row is one language and source. Only the first two have translations; the rest must
    // give null, including the primary language and an empty source.
    const Case cases[] = {
        {"de", "&File", "&Datei"},
        {"fr", "<b>Bold</b> text", "Texte <b>gras</b>"},
        {"de", "Schlüssel", nullptr},  // a translation is no source
        {"de", "Name:", nullptr},      // translated as itself
        {"en", "&File", nullptr},      // the primary language shows the source
        {"de", "Not in the project", nullptr},
        {"de", "", nullptr},
    };
    for (const Case& c : cases) {
        Switch(c.language);
        const QString got = translator.translate("Any context", c.source);
        if (c.expected == nullptr) {
            EXPECT_TRUE(got.isNull()) << c.source << " gave " << got.toStdString();
        } else {
            EXPECT_EQ(got, QString::fromUtf8(c.expected)) << c.source;
        }
        // Another context, a disambiguation and n = 2 must give the same answer, so lookups go by
        // the source text alone.
        EXPECT_EQ(translator.translate("Other", c.source, "disambiguation", 2), got) << c.source;
    }
    // A null source pointer gives a null result.
    EXPECT_TRUE(translator.translate("ctx", nullptr).isNull());
    EXPECT_FALSE(translator.isEmpty());
}

// Installed, the translator answers tr(). Sources it returns null for are shown as they are, and
// Qt still expands %n itself.
TEST_F(TranslatorTest, InstalledItServesTrWithQtsFallbacks) {
    InstalledTranslator installed;
    Switch("fr");
    EXPECT_EQ(Tr("Cancel"), "Annuler");
    EXPECT_EQ(Tr("Not in the project"), "Not in the project");
    EXPECT_EQ(Tr("%n file(s)", 3), "3 file(s)");  // Qt still fills in %n
    // Once removed, tr() shows the source again. Reinstalling leaves the object installed, so its
    // destructor's removeTranslator has something to remove.
    QCoreApplication::removeTranslator(&installed.translator);
    EXPECT_EQ(Tr("Cancel"), "Cancel");
    QCoreApplication::installTranslator(&installed.translator);
}

// Counts the LanguageChange events a window receives.
class Listening : public QWidget {
public:
    // The test zeroes it after each case, so each count covers one change.
    int changes = 0;

protected:
    void changeEvent(QEvent* e) override {
        // The event is passed on so QWidget's own handling still runs.
        if (e->type() == QEvent::LanguageChange) ++changes;
        QWidget::changeEvent(e);
    }
};

// Each case counts the LanguageChange events one change produces. A switch made on another thread
// still arrives through this thread's loop, several switches before the loop runs merge into one
// event, and switching to the language already shown sends none.
TEST_F(TranslatorTest, EverySwitchSendsOneLanguageChangeFromTheEventLoop) {
    InstalledTranslator installed;
    Listening window;
    Settle();  // installing sends one
    // Zeroed after settling, so the event from installing is not counted.
    window.changes = 0;
    struct Case {
        const char* name;
        std::function<void()> change;
        int expected;
    };
    const Case cases[] = {
        {"on this thread", [] { Switch("de"); }, 1},
        {"on another thread", [] { std::thread([] { Switch("fr"); }).join(); }, 1},
        {"three switches before the loop runs",
         [] {
             // Two switches on another thread and a third here, all before Settle, so the window
             // must see a single event.
             std::thread([] {
                 Switch("de");
                 Switch("en");
             }).join();
             Switch("fr");
         },
         1},
        {"the same language again", [] { Switch("fr"); }, 0},
    };
    for (const Case& c : cases) {
        c.change();
        Settle();
        EXPECT_EQ(window.changes, c.expected) << c.name;
        window.changes = 0;
    }
}

// Three reader threads call Tr in a loop while this thread switches 300 times. Any answer that is
// not one of the three known forms of Cancel is counted.
TEST_F(TranslatorTest, TrFromManyThreadsWhileTheLanguageChanges) {
    InstalledTranslator installed;
    const std::set<QString> valid = {"Cancel", "Abbrechen", "Annuler"};
    std::atomic<bool> stop{false};
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        // Capturing by reference holds up because every reader is joined before the captured
        // locals go out of scope.
        readers.emplace_back([&] {
            while (!stop) {
                if (valid.count(Tr("Cancel")) == 0) ++wrong;
            }
        });
    }
    for (int i = 0; i < 300; ++i) {
        // i % 3 walks kCycle in order; for example, i = 4 picks kCycle[1]. Every 50th switch also
        // runs the event loop, so queued events do not only pile up.
        Switch(kCycle[i % 3]);
        if (i % 50 == 0) Settle();
    }
    stop = true;
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(wrong, 0);
}

// Twenty times over, a translator is installed and then removed and deleted while another thread
// may still be switching through LanguageManager. The test passes if this neither crashes nor
// hangs; Settle then flushes what the switches queued.
TEST_F(TranslatorTest, DestroyedWhileAnotherThreadSwitches) {
    for (int i = 0; i < 20; ++i) {
        auto translator = std::make_unique<Translator>();
        QCoreApplication::installTranslator(translator.get());
        std::thread switcher([] {
            // Odd j gives de and even j gives fr, so each of the 20 calls is a real change.
            for (int j = 0; j < 20; ++j) LanguageManager->SetLanguage(j % 2 ? u"de" : u"fr");
        });
        // May deliver some of the switcher's events while it is still running.
        QCoreApplication::processEvents();
        QCoreApplication::removeTranslator(translator.get());
        // Deleted only after removal, so Qt no longer holds this pointer.
        translator.reset();
        switcher.join();
        Settle();
    }
}

}  // namespace
}  // namespace parvox::qtbridge::testing
