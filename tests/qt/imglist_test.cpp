/*
 * Tests how TIcon picks one image out of a multi-image icon file, and how TCustomImageList stores
 * 16x16 copies of the icons added to it. Each test builds its icon data with IcoBytes from a list
 * of image sizes, and IconOf loads such data into a fresh icon. The pick cases check both the
 * chosen size and the fill colour. The list cases check indexes, refusals, and that the list's
 * copies stay apart from the icons given to it and taken from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "parvox/Streams.h"
#include "parvox/qt/ImgList.h"
#include "qt/IcoBytes.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using testing::IcoBytes;

// Returns a heap-owned icon, so a test can pass *IconOf({...}) straight into AddIcon; the
// temporary lives to the end of the full expression.
std::unique_ptr<TIcon> IconOf(const std::vector<QSize>& sizes) {
    auto icon = std::make_unique<TIcon>();
    const QByteArray bytes = IcoBytes(sizes);
    icon->LoadFromBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return icon;
}

// ---- which image of an icon file is taken -------------------------------------------------

struct PickCase {
    const char* name;
    // Sizes in file order; SixteenAmongLarger puts 16x16 in the middle to show that its position
    // does not matter.
    std::vector<QSize> sizes;
    QSize expected;
};

class IconPickTest : public ::testing::TestWithParam<PickCase> {};

TEST_P(IconPickTest, TakesTheSixteenOrTheNearestLargerImage) {
    const PickCase& c = GetParam();
    TIcon icon;
    const QByteArray bytes = IcoBytes(c.sizes);
    ASSERT_FALSE(bytes.isEmpty());
    icon.LoadFromBytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    // Width and height must both reach 16: in WideButLowIsTooSmall a 32x8 image is wide enough but
    // too low, so 20x20 is expected.
    EXPECT_EQ(QSize(icon.Width(), icon.Height()), c.expected);
    // The fill colour tells the images apart even where two sizes would scale alike.
    EXPECT_EQ(icon.Image().pixelColor(0, 0).red(), c.expected.width() % 256);
}

// Each case gives the sizes written and the one expected. For example, NearestAboveSixteen writes
// 48, 24 and 15; 15 is too small, and 24 is the smallest one left.
std::vector<PickCase> PickCases() {
    return {
        // an exact 16x16 wins wherever it stands
        {"SixteenAmongLarger", {{32, 32}, {16, 16}, {48, 48}}, {16, 16}},
        {"SixteenAlone", {{16, 16}}, {16, 16}},
        // otherwise the smallest that is not too small
        {"NearestAboveSixteen", {{48, 48}, {24, 24}, {15, 15}}, {24, 24}},
        {"WideButLowIsTooSmall", {{32, 8}, {20, 20}}, {20, 20}},
        // nothing big enough: the largest, which an image list will then refuse
        {"AllTooSmall", {{8, 8}, {15, 15}}, {15, 15}},
    };
}

INSTANTIATE_TEST_SUITE_P(Ico, IconPickTest, ::testing::ValuesIn(PickCases()), testing::CaseName());

TEST(IconTest, UndecodableDataRaisesAndLeavesTheIconAsItWas) {
    auto icon = IconOf({{16, 16}});
    const char junk[] = "not an icon at all";
    // sizeof junk counts the terminating zero, so 19 bytes are passed; the icon must keep its
    // earlier 16x16 image after both failed loads.
    EXPECT_THROW(icon->LoadFromBytes(junk, sizeof junk), Exception);
    EXPECT_THROW(icon->LoadFromBytes(nullptr, 0), Exception);
    EXPECT_EQ(icon->Width(), 16);
}

TEST(IconTest, LoadsFromAStreamAndCopiesOnAssign) {
    const QByteArray bytes = IcoBytes({{32, 32}});
    // bytes lives to the end of the test, so the stream's source outlives every read.
    TReadOnlyMemoryStream stream(bytes.constData(), bytes.size());
    TIcon icon;
    EXPECT_TRUE(icon.Empty());
    icon.LoadFromStream(stream);
    TIcon copy;
    copy.Assign(icon);
    // Clearing the original after Assign shows that the copy holds its own image: it still reports
    // 32 wide.
    icon.Clear();
    EXPECT_TRUE(icon.Empty());
    EXPECT_EQ(copy.Width(), 32);
}

// ---- the image list -----------------------------------------------------------------------

TEST(ImageListTest, AddsSixteenPixelCopiesAtConsecutiveIndexes) {
    TCustomImageList list(nullptr);
    EXPECT_EQ(list.Width(), 16);
    EXPECT_EQ(list.Height(), 16);
    EXPECT_EQ(list.AddIcon(*IconOf({{16, 16}})), 0);
    EXPECT_EQ(list.AddIcon(*IconOf({{48, 48}})), 1);  // scaled down
    ASSERT_EQ(list.Count(), 2);
    TIcon out;
    list.GetIcon(1, out);
    EXPECT_EQ(QSize(out.Width(), out.Height()), QSize(16, 16));
    // The centre pixel of the scaled copy keeps the 48x48 image's fill, red 48, so index 1 really
    // holds the second icon.
    EXPECT_EQ(out.Image().pixelColor(8, 8).red(), 48);
    // Valid indexes run from 0 to Count()-1; both 2 and -1 raise EListError.
    EXPECT_THROW(list.GetIcon(2, out), EListError);
    EXPECT_THROW(list.GetIcon(-1, out), EListError);
}

TEST(ImageListTest, RefusesSmallOrEmptyIconsAndKeepsIndexesConsecutive) {
    TCustomImageList list(nullptr);
    EXPECT_EQ(list.AddIcon(*IconOf({{16, 16}})), 0);
    try {
        list.AddIcon(*IconOf({{15, 15}}));
        ADD_FAILURE() << "a 15x15 icon was accepted";
    } catch (const Exception& e) {
        // The message names the refused size and the list's own size, here 15x15 against 16x16.
        EXPECT_EQ(e.Message(), u"Icon of 15x15 pixels is smaller than the image list's 16x16");
    }
    EXPECT_THROW(list.AddIcon(*IconOf({{32, 15}})), Exception);  // wide enough, too low
    EXPECT_THROW(list.AddIcon(TIcon()), Exception);
    // None of the three refusals took an index, so the next accepted icon gets 1.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.AddIcon(*IconOf({{16, 16}})), 1);
}

TEST(ImageListTest, TheListsCopyOutlivesTheIcon) {
    TCustomImageList list(nullptr);
    {
        auto icon = IconOf({{16, 16}});
        list.AddIcon(*icon);
        // Clearing the source icon after AddIcon must not reach the copy the list stored.
        icon->Clear();
    }
    TIcon a, b;
    list.GetIcon(0, a);
    list.GetIcon(0, b);
    // a and b are filled from the same entry, yet clearing a leaves b intact, so GetIcon hands out
    // separate copies.
    a.Clear();
    EXPECT_FALSE(b.Empty());
    EXPECT_FALSE(list.Image(0).isNull());
}

}  // namespace
}  // namespace parvox
