// The layout check on a live window: what is cut in each language and nothing else, the texts
// left untranslated, the lost mnemonics, and the reports (JSON, the outlined picture, the
// directory the environment names).
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QToolButton>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BridgeTesting.h"
#include "LayoutFixture.h"
#include "parvox/qtbridge/AutoRetranslator.h"
#include "parvox/qtbridge/LayoutCheck.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace parvox::qtbridge::testing {
namespace {

using parvox::testing::CaseName;
using parvox::testing::TempDir;

// Turns each finding kind into the short word that starts a described line, so expected sets can
// be written as plain strings; the "?" after the switch gives a result for a value outside the
// four kinds.
const char* KindName(LayoutFinding::Kind kind) {
    switch (kind) {
        case LayoutFinding::Kind::Cut:
            return "cut";
        case LayoutFinding::Kind::MnemonicClash:
            return "clash";
        case LayoutFinding::Kind::MnemonicLost:
            return "lost";
        case LayoutFinding::Kind::Untranslated:
            return "untranslated";
    }
    return "?";
}

// "kind path property": what a finding is about, without the pixels, which depend on fonts.
std::set<std::string> Described(const std::vector<LayoutFinding>& findings) {
    // A set, so the comparison ignores the order of the findings, and findings with the same kind,
    // path and property count once: two untranslated items of one combo box give a single
    // "untranslated Win/cmb item".
    std::set<std::string> out;
    for (const LayoutFinding& f : findings) {
        out.insert(std::string(KindName(f.kind)) + " " + f.path.toStdString() + " " +
                   f.property.toStdString());
    }
    return out;
}

// Formats a described set for a failure message, one entry per indented line; an empty set prints
// " none", so the message reads "found: none".
std::string Listed(const std::set<std::string>& described) {
    std::string out;
    for (const std::string& d : described) out += "\n  " + d;
    return out.empty() ? " none" : out;
}

// Each test gets its own manager, loaded from kLayoutProject written into a temporary directory,
// instead of the global one. Members are destroyed in reverse order, so the retranslator goes
// before the manager it points to, and the directory goes last.
class LayoutCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If loading fails fatally, SetUp stops here and the test body does not run against an
        // empty manager.
        ASSERT_NO_FATAL_FAILURE(Load(manager, dir.Write("fixture.lng", kLayoutProject)));
        manager.SetLanguage(u"en");
    }

    // Shown(): `window` shown and watched, then switched to `language`.
    void Shown(QWidget& window, const char* language) {
        // The window is shown before the switch so that it has real geometry when the check
        // measures it; Settle lets the pass that the switch sets off run before the caller checks.
        window.show();
        retranslator.Watch(&window);
        manager.SetLanguage(FromUtf8(language));
        Settle();
    }

    TempDir dir;
    TLanguageManager manager;
    // No parent, only windows passed to Watch, and the fixture's manager rather than the one
    // BridgeTest uses.
    AutoRetranslator retranslator{nullptr, AutoRetranslator::Scope::WatchedWindows, &manager};
};

// One language to switch the fixture into, with the described findings the check must return for
// it.
struct RoomCase {
    const char* name;
    const char* language;
    std::set<std::string> expected;
};

// Only German runs out of room: the fixed label, the button in the tight container and one tab of
// the tab bar. English and French must give nothing at all.
std::vector<RoomCase> RoomCases() {
    return {
        {"english_fits", "en", {}},
        {"german_cuts_the_fixed_the_tight_and_the_tab",
         "de",
         {"cut Fixture/central/lblName text", "cut Fixture/central/tight/btnGo text",
          "cut Fixture/central/tabs/QTabBar tab 1"}},
        {"french_fits", "fr", {}},
    };
}

class LayoutRoomTest : public LayoutCheckTest, public ::testing::WithParamInterface<RoomCase> {};

// Besides the expected set, every finding must name the shown language, need more than it has,
// still point at a live widget, and lie inside the window.
TEST_P(LayoutRoomTest, FindsWhatIsCutAndNothingElse) {
    const RoomCase& c = GetParam();
    LayoutFixture window;
    Shown(window, c.language);
    const LayoutCheck check(&manager);
    // The retranslator's walker is passed so that the check can reuse the source texts tracked
    // during the pass.
    const std::vector<LayoutFinding> findings = check.Check(&window, &retranslator.Walker());
    EXPECT_EQ(Described(findings), c.expected)
        << "found:" << Listed(Described(findings)) << "\nexpected:" << Listed(c.expected) << "\n"
        << LayoutCheck::Text(findings).toStdString();
    for (const LayoutFinding& f : findings) {
        EXPECT_EQ(f.language.toStdString(), c.language);
        EXPECT_GT(f.needed, f.available) << f.path.toStdString();
        EXPECT_FALSE(f.widget.isNull()) << f.path.toStdString();
        EXPECT_TRUE(window.rect().contains(f.rect)) << f.path.toStdString();
    }
    // A check with a walker of its own finds the sources through the manager: the same.
    EXPECT_EQ(Described(check.Check(&window)), Described(findings));
}

INSTANTIATE_TEST_SUITE_P(Fixture, LayoutRoomTest, ::testing::ValuesIn(RoomCases()), CaseName());

// A window whose texts the project knows in part.
const std::string kTextsProject = parvox::testing::ProjectText({
    "[settings]",
    "version=1",
    "name=Texts",
    "primarylanguage=en",
    "[languages]",
    "id=en",
    "id=de",
    "id=fr",
    "[entries]",
    "text_id=Hello",
    "text_de=Hallo",
    "text_fr=Bonjour",
    "text_id=Missing",
    "text_de=",
    "text_fr=Manquant",
    "text_id=&Print",
    "text_de=Drucken",
    "text_fr=&Imprimer",
    "text_id=&Save",
    "text_de=&Speichern",
    "text_fr=&Enregistrer",
    "text_id=Same",
    "text_de=Same",
    "text_fr=Pareil",
});

// Each child covers one case of kTextsProject: a known text, an empty German translation, a text
// no entry has, a translation equal to its source, a mnemonic dropped in German (&Print to
// Drucken), a mnemonic kept (&Save), a combo box with a known and an unknown item, and text that
// the user typed.
class TextsWindow : public QWidget {
public:
    TextsWindow() {
        setObjectName(QStringLiteral("Win"));
        auto* layout = new QVBoxLayout(this);
        auto add = [&](QWidget* w, const char* name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
        };
        add(new QLabel(QStringLiteral("Hello")), "lblHello");
        add(new QLabel(QStringLiteral("Missing")), "lblMissing");
        add(new QLabel(QStringLiteral("Hard-coded text")), "lblHard");
        add(new QLabel(QStringLiteral("Same")), "lblSame");
        add(new QPushButton(QStringLiteral("&Print")), "btnPrint");
        add(new QPushButton(QStringLiteral("&Save")), "btnSave");
        auto* combo = new QComboBox;
        combo->addItems({QStringLiteral("Hello"), QStringLiteral("Unknown item")});
        add(combo, "cmb");
        // What the user types is data, never untranslated.
        add(new QLineEdit(QStringLiteral("typed by the user")), "txtTyped");
    }
};

struct TextCase {
    const char* name;
    const char* language;
    const char* sourceLanguage;
    std::set<std::string> expected;
};

// Traced for German: Missing has an empty text_de, "Hard-coded text" and "Unknown item" have no
// entry, and Drucken loses the & of &Print, so it is "lost". Same maps to Same and is not
// reported. French fills Missing and keeps &Imprimer, so only the two unknown texts remain. With
// source language de while English shows, every text counts as untranslated, Same included.
std::vector<TextCase> TextCases() {
    return {
        {"source_language_has_nothing_untranslated", "en", "en", {}},
        {"german_misses_an_empty_a_hard_coded_and_an_item_and_loses_a_mnemonic",
         "de",
         "en",
         {"untranslated Win/lblMissing text", "untranslated Win/lblHard text",
          "untranslated Win/cmb item", "lost Win/btnPrint text"}},
        {"french_misses_what_no_project_has",
         "fr",
         "en",
         {"untranslated Win/lblHard text", "untranslated Win/cmb item"}},
        {"another_source_language_is_checked_while_english_shows",
         "en",
         "de",
         {"untranslated Win/lblMissing text", "untranslated Win/lblHard text",
          "untranslated Win/cmb item", "untranslated Win/lblHello text",
          "untranslated Win/btnPrint text", "untranslated Win/btnSave text",
          "untranslated Win/lblSame text"}},
    };
}

class LayoutTextsTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LayoutTextsTest, FindsUntranslatedTextsAndLostMnemonics) {
    const TextCase& c = GetParam();
    TempDir dir;
    TLanguageManager manager;
    ASSERT_NO_FATAL_FAILURE(Load(manager, dir.Write("texts.lng", kTextsProject)));
    manager.SetLanguage(u"en");
    // The test's own manager is passed, so the global language state plays no part in these cases.
    AutoRetranslator retranslator(nullptr, AutoRetranslator::Scope::WatchedWindows, &manager);
    TextsWindow window;
    window.show();
    retranslator.Watch(&window);
    manager.SetLanguage(FromUtf8(c.language));
    Settle();
    LayoutCheck check(&manager);
    // The language that shown texts are compared against; the last case sets it apart from the
    // shown language.
    check.SetSourceLanguage(QString::fromLatin1(c.sourceLanguage));
    const std::vector<LayoutFinding> findings = check.Check(&window, &retranslator.Walker());
    EXPECT_EQ(Described(findings), c.expected)
        << "found:" << Listed(Described(findings)) << "\nexpected:" << Listed(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, LayoutTextsTest, ::testing::ValuesIn(TextCases()), CaseName());

// One widget short of room in each of the ways a text is cut, and its roomy twin that fits.
struct CutCase {
    const char* name;
    std::function<void(QMainWindow&, QVBoxLayout&)> build;
    std::set<std::string> expected;
};

std::vector<CutCase> CutCases() {
    // Sets the object name that ends the finding's path and returns a QWidget*, which is why each
    // case casts back to the concrete class.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    // Long enough to overflow each fixed room below: 40-pixel sections, 60-pixel buttons, an
    // 80-by-20 label.
    const QString longText = QStringLiteral("A text far longer than the room it gets");
    return {
        {"header_section_narrower_than_its_text",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* tree = static_cast<QTreeWidget*>(named(new QTreeWidget, "tree"));
             tree->setHeaderLabels({longText, QStringLiteral("B")});
             tree->header()->setStretchLastSection(false);
             // Section 0 is fixed at 40 pixels, narrower than longText; with stretching off, the
             // header does not resize it.
             tree->header()->resizeSection(0, 40);
             layout.addWidget(tree);
         },
         {"cut Win/central/tree/QHeaderView section 1"}},
        {"header_section_sized_to_its_text",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* tree = static_cast<QTreeWidget*>(named(new QTreeWidget, "tree"));
             tree->setHeaderLabels({longText, QStringLiteral("B")});
             // Resizing to contents makes each section at least as wide as its text, so nothing is
             // cut.
             tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
             layout.addWidget(tree);
         },
         {}},
        {"combo_item_wider_than_the_combo_box",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* combo = static_cast<QComboBox*>(named(new QComboBox, "combo"));
             combo->addItem(QStringLiteral("Short"));
             // Polished first so that the style's metrics are in the size hint. The width is then
             // fixed to fit "Short" alone, and only afterwards is the long item added.
             combo->ensurePolished();
             combo->setFixedWidth(combo->sizeHint().width());
             combo->addItem(longText);
             layout.addWidget(combo);
         },
         {"cut Win/central/combo item 2"}},
        {"combo_box_sized_to_its_items",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* combo = static_cast<QComboBox*>(named(new QComboBox, "combo"));
             // The box grows to its widest item, so the same two items fit.
             combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
             combo->addItems({QStringLiteral("Short"), longText});
             layout.addWidget(combo);
         },
         {}},
        {"tool_button_text_in_a_fixed_width",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* tool = static_cast<QToolButton*>(named(new QToolButton, "tool"));
             // Text only, so the text is drawn and has to fit in 60 pixels.
             tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
             tool->setText(longText);
             tool->setFixedWidth(60);
             layout.addWidget(tool);
         },
         {"cut Win/central/tool text"}},
        {"icon_only_tool_button_shows_no_text",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* tool = static_cast<QToolButton*>(named(new QToolButton, "tool"));
             // The same text in 30 pixels is not reported, because an icon-only button does not
             // draw its text.
             tool->setToolButtonStyle(Qt::ToolButtonIconOnly);
             tool->setText(longText);
             tool->setFixedWidth(30);
             layout.addWidget(tool);
         },
         {}},
        {"wrapped_label_lower_than_its_lines",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* label = static_cast<QLabel*>(named(new QLabel(longText), "label"));
             label->setWordWrap(true);
             // Both sizes fixed: the wrapped lines of longText at 80 pixels wide need more than 20
             // pixels of height.
             label->setFixedSize(80, 20);
             layout.addWidget(label);
         },
         {"cut Win/central/label text"}},
        {"wrapped_label_that_may_grow",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* label = static_cast<QLabel*>(named(new QLabel(longText), "label"));
             label->setWordWrap(true);
             // Only the width is fixed, so the height grows to hold every wrapped line.
             label->setFixedWidth(80);
             layout.addWidget(label);
         },
         {}},
        {"group_box_title_wider_than_the_box",
         [=](QMainWindow&, QVBoxLayout& layout) {
             auto* box = named(new QGroupBox(longText), "box");
             // The title is longer than the 60 pixels the box gets.
             box->setFixedWidth(60);
             layout.addWidget(box);
         },
         {"cut Win/central/box title"}},
        {"menu_bar_entries_beyond_the_bar",
         [=](QMainWindow& window, QVBoxLayout&) {
             // Four menu titles in a 120-pixel window cannot all show in the bar; the set holds
             // one line for the bar however many entries are cut.
             for (const char* title : {"&First menu", "&Second menu", "&Third menu", "F&ourth"}) {
                 window.menuBar()->addMenu(QString::fromLatin1(title));
             }
             window.setFixedWidth(120);
         },
         {"cut Win/QMenuBar menu"}},
        {"menu_wider_than_the_screen",
         [=](QMainWindow& window, QVBoxLayout&) {
             QMenu* menu = window.menuBar()->addMenu(QStringLiteral("&Edit"));
             menu->setObjectName(QStringLiteral("mEdit"));
             menu->addAction(QStringLiteral("&Copy"));
             // An action text of 400 characters, wider than the screen; the menu's object name
             // makes the path Win/mEdit.
             menu->addAction(QString(400, QLatin1Char('W')));
         },
         {"cut Win/mEdit/QAction action"}},
    };
}

class LayoutCutTest : public ::testing::TestWithParam<CutCase> {};

// The window and central widget are named Win and central to match the expected paths, and they
// are shown and settled so the layout is done before the check. Kinds other than cut are dropped,
// so only the cut under test is compared.
TEST_P(LayoutCutTest, FindsEachWayATextIsCut) {
    const CutCase& c = GetParam();
    QMainWindow window;
    window.setObjectName(QStringLiteral("Win"));
    auto* central = new QWidget(&window);
    central->setObjectName(QStringLiteral("central"));
    auto* layout = new QVBoxLayout(central);
    c.build(window, *layout);
    window.setCentralWidget(central);
    window.show();
    Settle();
    std::vector<LayoutFinding> findings = LayoutCheck().Check(&window);
    std::erase_if(findings,
                  [](const LayoutFinding& f) { return f.kind != LayoutFinding::Kind::Cut; });
    EXPECT_EQ(Described(findings), c.expected)
        << "found:" << Listed(Described(findings)) << "\nexpected:" << Listed(c.expected);
}

INSTANTIATE_TEST_SUITE_P(Widgets, LayoutCutTest, ::testing::ValuesIn(CutCases()), CaseName());

// Each JSON entry must match the finding at the same index, with kind cut and language de. The
// rect is an array of x, y, width and height, rebuilt here with QRect's four-int constructor.
TEST_F(LayoutCheckTest, JsonNamesEachFindingWithItsRoom) {
    LayoutFixture window;
    Shown(window, "de");
    const std::vector<LayoutFinding> findings = LayoutCheck(&manager).Check(&window);
    ASSERT_FALSE(findings.empty());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(LayoutCheck::Json(findings), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const QJsonArray list = doc.object().value(QStringLiteral("findings")).toArray();
    // Equal sizes make the pairing by index below valid.
    ASSERT_EQ(static_cast<std::size_t>(list.size()), findings.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const LayoutFinding& f = findings[static_cast<std::size_t>(i)];
        const QJsonObject o = list[i].toObject();
        EXPECT_EQ(o.value(QStringLiteral("kind")).toString(), QStringLiteral("cut"));
        EXPECT_EQ(o.value(QStringLiteral("path")).toString(), f.path);
        EXPECT_EQ(o.value(QStringLiteral("property")).toString(), f.property);
        EXPECT_EQ(o.value(QStringLiteral("text")).toString(), f.text);
        EXPECT_EQ(o.value(QStringLiteral("language")).toString(), QStringLiteral("de"));
        EXPECT_EQ(o.value(QStringLiteral("needed")).toInt(), f.needed);
        EXPECT_EQ(o.value(QStringLiteral("available")).toInt(), f.available);
        const QJsonArray rect = o.value(QStringLiteral("rect")).toArray();
        ASSERT_EQ(rect.size(), 4);
        EXPECT_EQ(QRect(rect[0].toInt(), rect[1].toInt(), rect[2].toInt(), rect[3].toInt()),
                  f.rect);
    }
    // Relies on the order of the findings: the cut label is reported first.
    EXPECT_EQ(findings.front().text, QStringLiteral("Vollständiger Name des Kunden:"));
}

TEST_F(LayoutCheckTest, PictureOutlinesAndNumbersEachFinding) {
    LayoutFixture window;
    Shown(window, "de");
    const std::vector<LayoutFinding> findings = LayoutCheck(&manager).Check(&window);
    // The three German cuts of the fixture, as the room test expects.
    ASSERT_EQ(findings.size(), 3u);
    const QImage plain = window.grab().toImage();
    const QImage picture = LayoutCheck::Picture(&window, findings);
    ASSERT_EQ(picture.size(), plain.size());
    // Finding rects are in logical coordinates while the image's pixels are scaled; at a ratio of
    // 2, a point at x 10 reads pixel 20.
    const qreal scale = picture.devicePixelRatio();
    const QColor red(220, 30, 30);
    // One pixel inside the left and right edges, half-way down, must be red in the picture but not
    // in a plain grab, so the outline comes from Picture and not from the window.
    for (const LayoutFinding& f : findings) {
        // The left and right edges, half-way down.
        for (const QPoint at : {QPoint(f.rect.left() + 1, f.rect.center().y()),
                                QPoint(f.rect.right() - 1, f.rect.center().y())}) {
            const QPoint pixel = (QPointF(at) * scale).toPoint();
            EXPECT_EQ(picture.pixelColor(pixel).rgb(), red.rgb()) << f.path.toStdString();
            EXPECT_NE(plain.pixelColor(pixel).rgb(), red.rgb()) << f.path.toStdString();
        }
    }
}

TEST_F(LayoutCheckTest, EnvironmentWritesReportsAfterEachPass) {
    TempDir reports;
    const QString where = QString::fromStdString(reports.Path().string());
    // The variable is set before the retranslator is built and unset right after. Reports are
    // still expected, so the directory must be taken when the retranslator is constructed.
    qputenv(LayoutCheck::kReportVariable, where.toLocal8Bit());
    {
        AutoRetranslator reporting(nullptr, AutoRetranslator::Scope::WatchedWindows, &manager);
        qunsetenv(LayoutCheck::kReportVariable);
        LayoutFixture window;
        // Watched while hidden; the first report, Fixture-en.json, is only expected once the
        // window shows.
        reporting.Watch(&window);  // hidden: reported once shown
        window.show();
        Settle();
        // Passes that follow each other before the event loop turns: each reports the
        // language it translated into.
        manager.SetLanguage(u"de");
        // RetranslateNow runs the pass at once, so the German and French passes each write their
        // own report before the event loop runs.
        reporting.RetranslateNow();
        manager.SetLanguage(u"fr");
        reporting.RetranslateNow();
        // Leaving the scope destroys the retranslator and the window before the reports are read.
        Settle();
    }
    // Reads one report and reduces it to the same "kind path property" lines as Described. A file
    // that fails to open is an error and yields an empty set.
    auto findingsIn = [&](const char* file) {
        QFile json(where + QLatin1Char('/') + QLatin1String(file));
        EXPECT_TRUE(json.open(QIODevice::ReadOnly)) << file;
        const QJsonArray list = QJsonDocument::fromJson(json.readAll())
                                    .object()
                                    .value(QStringLiteral("findings"))
                                    .toArray();
        std::set<std::string> out;
        for (const QJsonValue& v : list) {
            const QJsonObject o = v.toObject();
            out.insert(o.value(QStringLiteral("kind")).toString().toStdString() + " " +
                       o.value(QStringLiteral("path")).toString().toStdString() + " " +
                       o.value(QStringLiteral("property")).toString().toStdString());
        }
        return out;
    };
    // Reports are named after the window and the language; German also writes the outlined picture
    // and a text report next to its JSON.
    EXPECT_EQ(findingsIn("Fixture-en.json"), std::set<std::string>{});
    EXPECT_EQ(findingsIn("Fixture-fr.json"), std::set<std::string>{});
    EXPECT_EQ(findingsIn("Fixture-de.json"),
              (std::set<std::string>{"cut Fixture/central/lblName text",
                                     "cut Fixture/central/tight/btnGo text",
                                     "cut Fixture/central/tabs/QTabBar tab 1"}));
    EXPECT_TRUE(QImage(where + QStringLiteral("/Fixture-de.png")).width() > 0);
    EXPECT_TRUE(QFile::exists(where + QStringLiteral("/Fixture-de.txt")));
}

}  // namespace
}  // namespace parvox::qtbridge::testing
