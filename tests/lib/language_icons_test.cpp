/*
 * Tests of TLanguageIcons: a TestHost holds .ico bytes as resources named by language ID, and
 * constructing TLanguageIcons loads one image per catalogue language with a usable icon. The tests
 * then check the list's count and width, the index lookups and CreateIcon.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <fstream>
#include <iterator>

#include "parvox/LanguageIcons.h"
#include "qt/IcoBytes.h"
#include "support/TestHost.h"

namespace parvox::testing {
namespace {

// Reads the demo's flag icon for `name` whole, as raw bytes.
std::string DemoIcon(const char* name) {
    std::ifstream in(std::string(PARVOX_SOURCE_DIR) + "/demo/resources/icons/" + name + ".ico",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds icon bytes holding one square image of `size` pixels a side.
std::string Ico(int size) {
    QByteArray bytes = IcoBytes({QSize(size, size)});
    return bytes.toStdString();
}

// The host's catalogue is English, German, French, in that order.
TEST(LanguageIconsTest, OneImagePerLanguageWithAFlagInCatalogueOrder) {
    TestHost host;
    host.resources.AddIcon(u"FR", DemoIcon("FR")).AddIcon(u"DE", DemoIcon("DE"));
    TLanguageIcons icons;
    // Only German and French have flags, so English gets -1 and the indexes follow catalogue
    // order: German 0, French 1.
    EXPECT_EQ(icons.List()->Count(), 2);
    EXPECT_EQ(icons.List()->Width(), 16);
    EXPECT_EQ(icons.GetIconIndex(u"de"), 0);
    EXPECT_EQ(icons.GetIconIndex(u"fr"), 1);
    EXPECT_EQ(icons.GetIconIndex(u"en"), -1);
    // Loading ignored letter case; the lookup in the list does not.
    EXPECT_EQ(icons.GetIconIndex(u"DE"), -1);
    EXPECT_EQ(icons.CreateIcon(u"DE"), nullptr);
}

TEST(LanguageIconsTest, EveryCallOfCreateIconGivesANewIcon) {
    TestHost host;
    host.resources.AddIcon(u"DE", DemoIcon("DE"));
    TLanguageIcons icons;
    std::unique_ptr<TIcon> a = icons.CreateIcon(u"de");
    std::unique_ptr<TIcon> b = icons.CreateIcon(u"de");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Each call hands out a distinct object, though both share one image.
    EXPECT_NE(a.get(), b.get());
    EXPECT_EQ(a->Width(), 16);
    EXPECT_EQ(a->Image(), b->Image());
}

TEST(LanguageIconsTest, RefusedIconLeavesNoGapInTheIndexes) {
    TestHost host;
    // The 15-pixel German icon is refused, so French takes index 1 rather than 2, and its 32-pixel
    // icon is listed at 16x16.
    host.resources.AddIcon(u"en", Ico(16)).AddIcon(u"de", Ico(15)).AddIcon(u"fr", Ico(32));
    TLanguageIcons icons;
    EXPECT_EQ(icons.GetIconIndex(u"en"), 0);
    EXPECT_EQ(icons.GetIconIndex(u"de"), -1);
    EXPECT_EQ(icons.GetIconIndex(u"fr"), 1);
    EXPECT_EQ(icons.List()->Count(), 2);
    EXPECT_EQ(icons.List()->Image(1).size(), QSize(16, 16));
}

TEST(LanguageIconsTest, UndecodableIconIsSkipped) {
    TestHost host;
    // Bytes that do not decode as an icon leave English without an index, and French takes index
    // 0.
    host.resources.AddIcon(u"en", "not an icon").AddIcon(u"fr", Ico(16));
    TLanguageIcons icons;
    EXPECT_EQ(icons.GetIconIndex(u"en"), -1);
    EXPECT_EQ(icons.GetIconIndex(u"fr"), 0);
}

TEST(LanguageIconsTest, EmptyCatalogueGivesAnEmptyList) {
    TestHost host;
    host.resources.AddIcon(u"DE", DemoIcon("DE"));
    // With the locale service and language list replaced by empty ones for this scope, the loaded
    // German flag gets no index.
    FakeLocaleService none;
    ScopedLocaleService noLocales(none);
    ScopedLanguageList empty(std::make_unique<TLanguageList>(true));
    TLanguageIcons icons;
    EXPECT_EQ(icons.List()->Count(), 0);
    EXPECT_EQ(icons.GetIconIndex(u"de"), -1);
    EXPECT_EQ(icons.CreateIcon(u"de"), nullptr);
}

}  // namespace
}  // namespace parvox::testing
