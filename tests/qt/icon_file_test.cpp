/*
 * Tests two icon decoders, DecodeIcon, which returns the one chosen image, and DecodeIconImages,
 * which returns every usable image, on ICO files built in memory with IcoFile and the helpers of
 * IcoBytes. Malformed files must be refused from the directory and headers alone, with the same
 * reason from both entry points. Well-formed files must give the same choice as decoding every
 * image with Qt's own reader and passing the sizes to PickIconSize. Further tests check that
 * unusable images are skipped, that Qt's process-wide allocation limit is left unchanged, and that
 * an oversized stream is refused before it is read.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>
#include <functional>
#include <string>
#include <vector>

#include "parvox/Streams.h"
#include "parvox/qt/Graphics.h"
#include "parvox/qt/IconFile.h"
#include "qt/IcoBytes.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

using namespace parvox::testing;

// Views the array's bytes without copying, so the span is valid only while bytes lives unchanged.
std::span<const std::byte> Span(const QByteArray& bytes) {
    return {reinterpret_cast<const std::byte*>(bytes.constData()),
            static_cast<std::size_t>(bytes.size())};
}

// ---- files the decoder refuses ------------------------------------------------------------

struct RefusedCase {
    const char* name;
    std::function<QByteArray()> file;
    const char* message;
};

class IconFileRefusedTest : public ::testing::TestWithParam<RefusedCase> {};

// Every case is refused from the directory and the image headers alone: no image of a claimed
// size is allocated, and both entry points say why in the same words.
TEST_P(IconFileRefusedTest, RaisesWithTheReason) {
    const RefusedCase& c = GetParam();
    const QByteArray bytes = c.file();
    // Runs each case through both entry points, and each must throw the same message.
    for (const bool all : {false, true}) {
        try {
            if (all) {
                DecodeIconImages(Span(bytes));
            } else {
                DecodeIcon(Span(bytes));
            }
            // Reached only when the decoder returned without throwing.
            ADD_FAILURE() << "accepted, all images: " << all;
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Cannot decode icon: ") + c.message);
        }
    }
}

// The directory of `count` 256x256 records that all point at the data of the first.
QByteArray SharedData(int count, const QByteArray& data) {
    // Every record keeps the default listed size of 0, which icon files use for 256, as
    // ZeroForNotTwoHundredFiftySix shows.
    std::vector<IcoEntry> entries(static_cast<size_t>(count));
    entries[0].data = data;
    for (size_t i = 1; i < entries.size(); ++i) {
        // Points just past the directory, at 6 header bytes plus 16 per record: 518 for 32
        // records, where the first record's data lies.
        entries[i].offset = static_cast<std::uint32_t>(6 + 16 * count);
        entries[i].length = static_cast<std::uint32_t>(data.size());
    }
    return IcoFile(entries);
}

std::vector<RefusedCase> RefusedCases() {
    // This header is the whole image: 22 bytes of file header and one-record directory plus these
    // 40 make the 62 that the length cases report.
    const QByteArray header16 = BitmapHeader(16, 32);  // 40 bytes: a file of one is 62 bytes
    return {
        // 65 KB in the wild: 32 records of 256x256 sharing one PNG that claims 4096x4096
        {"HugePngBehindEveryRecord", [] { return SharedData(32, PngHeader(4096, 4096)); },
         "image 1 is 4096x4096 pixels; an icon image is at most 256x256"},
        {"HugeBitmap",
         [] {
             // A bitmap header's height counts the image and its mask, so 140000 reads as 70000
             // tall, as the message shows.
             return IcoFile({{0, 0, BitmapHeader(70000, 140000)}});
         },
         "image 1 is 70000x70000 pixels; an icon image is at most 256x256"},
        {"PngJustOverTheLimit",
         [] {
             return IcoFile({{0, 0, PngImage({257, 1})}});
         },
         "image 1 is 257x1 pixels; an icon image is at most 256x256"},
        {"BitmapUpsideDown",
         [] {
             // Halving -32 gives -16, and a negative height is refused like an oversized one.
             return IcoFile({{16, 16, BitmapHeader(16, -32)}});
         },
         "image 1 is 16x-16 pixels; an icon image is at most 256x256"},
        {"PngWithoutPixels",
         [] {
             return IcoFile({{16, 16, PngHeader(0, 16)}});
         },
         "image 1 is 0x16 pixels; an icon image is at most 256x256"},
        {"ListedSizeDisagrees",
         [] {
             // Halving 64 gives 32, so the header holds 32x32 while the directory lists 16x16.
             return IcoFile({{16, 16, BitmapHeader(32, 64)}});
         },
         "image 1 is listed as 16x16 but holds 32x32"},
        {"ZeroForNotTwoHundredFiftySix",
         [] {
             // A listed 0 stands for 256, which a 48x48 PNG does not match.
             return IcoFile({{0, 0, PngImage({48, 48})}});
         },
         "image 1 is listed as 256x256 but holds 48x48"},
        {"TooManyImages",
         [] {
             // kIconMaxImages + 1 records, which is 65 by the expected message.
             return SharedData(kIconMaxImages + 1, BitmapImage({16, 16}));
         },
         "the icon file lists 65 images, more than 64"},
        {"OffsetBeyondTheEnd",
         [=] {
             // 40 bytes at offset 5000 cannot fit in a file of 22 bytes.
             return IcoFile({{16, 16, header16, 5000u, 40u}});
         },
         "image 1 lies outside the data (40 bytes at offset 5000 of 22)"},
        {"LengthRunsPastTheEnd",
         [=] {
             // The data starts right after the directory at 22, and 41 bytes from there end at 63,
             // one past the 62-byte file.
             return IcoFile({{16, 16, header16, {}, 41u}});
         },
         "image 1 lies outside the data (41 bytes at offset 22 of 62)"},
        // offset + length wraps around in 32 bits
        {"LengthWrapsAround",
         [=] {
             // 22 + 0xFFFFFFF0 is 6 modulo 2^32, which would look in range if the end were
             // computed in 32 bits.
             return IcoFile({{16, 16, header16, {}, 0xFFFFFFF0u}});
         },
         "image 1 lies outside the data (4294967280 bytes at offset 22 of 62)"},
        {"OffsetWrapsAround",
         [=] {
             // 0xFFFFFFF0 + 40 wraps to 24 in 32 bits, so the check must not rely on that sum.
             return IcoFile({{16, 16, header16, 0xFFFFFFF0u, 40u}});
         },
         "image 1 lies outside the data (40 bytes at offset 4294967280 of 22)"},
        {"ZeroSizeImage",
         [=] {
             return IcoFile({{16, 16, header16, {}, 0u}});
         },
         "image 1 has no data"},
        {"BitmapHeaderCut",
         [=] {
             // One byte short of the 40-byte header.
             return IcoFile({{16, 16, header16.left(39)}});
         },
         "image 1 is too short for a bitmap header"},
        {"PngHeaderCut",
         [] {
             return IcoFile({{16, 16, PngHeader(16, 16).left(23)}});
         },
         "image 1 is a PNG image without its header"},
        {"DirectoryCut",
         [=] {
             // Claims 3 records, which need 6 + 16 * 3 = 54 bytes of directory, more than the 22
             // the file holds.
             return IcoFile({{16, 16, header16, 22u}}, 3);
         },
         "the directory of 3 images needs 54 bytes, the data has 22"},
        {"NoImages", [] { return IcoFile({}); }, "the icon file lists no images"},
        {"HeaderCut", [] { return QByteArray("\0\0\1\0", 4); },
         "the data is too short for an icon file (4 bytes)"},
        {"Empty", [] { return QByteArray(); }, "the data is too short for an icon file (0 bytes)"},
        {"Cursor", [] { return QByteArray("\0\0\2\0\1\0", 6); }, "the data is not an icon file"},
        {"NotAnIcon", [] { return QByteArray("not an icon at all"); },
         "the data is not an icon file"},
        // each record is refused for its own reason; the first one is reported
        {"FirstReasonOfMany",
         [=] {
             // Both records are bad; the first record's reason wins even though the second claims
             // a huge size.
             return IcoFile({{16, 16, header16, {}, 0u}, {0, 0, PngHeader(4096, 1)}});
         },
         "image 1 has no data"},
    };
}

INSTANTIATE_TEST_SUITE_P(Ico, IconFileRefusedTest, ::testing::ValuesIn(RefusedCases()),
                         testing::CaseName());

// ---- ordinary files -----------------------------------------------------------------------

// What reading every image with Qt's "ico" reader and choosing among the decoded sizes gives:
// the choice icons were always made by.
QImage ChoiceOfAFullDecode(const QByteArray& bytes) {
    // QBuffer takes a non-const array, so it reads a copy.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    std::vector<QImage> images;
    std::vector<QSize> sizes;
    // Stops at the first image the reader cannot jump to, so any later images are not read.
    for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
        images.push_back(reader.read());
        sizes.push_back(images.back().size());
    }
    const int pick = PickIconSize(sizes);
    // A null image means no choice was made, which PickIconSize signals with a negative index.
    return pick < 0 ? QImage() : images[static_cast<size_t>(pick)];
}

struct OrdinaryCase {
    const char* name;
    std::vector<IcoEntry> entries;
    QSize expected;
};

class IconFileOrdinaryTest : public ::testing::TestWithParam<OrdinaryCase> {};

TEST_P(IconFileOrdinaryTest, ChoosesAsAFullDecodeWouldAndDecodesEveryImage) {
    const OrdinaryCase& c = GetParam();
    const QByteArray bytes = IcoFile(c.entries);
    const QImage chosen = DecodeIcon(Span(bytes));
    EXPECT_EQ(chosen.size(), c.expected);
    // Each helper image is expected to carry its side modulo 256 as the red of its first pixel, a
    // second sign of which image came back; a 256 image gives 0.
    EXPECT_EQ(chosen.pixelColor(0, 0).red(), c.expected.width() % 256);
    EXPECT_EQ(chosen, ChoiceOfAFullDecode(bytes));

    const std::vector<QImage> all = DecodeIconImages(Span(bytes));
    ASSERT_EQ(all.size(), c.entries.size());
    for (size_t i = 0; i < all.size(); ++i) {
        // PNG records list 256 as 0, so widths are compared modulo 256.
        EXPECT_EQ(all[i].width() % 256, c.entries[i].width) << i;
        EXPECT_EQ(all[i].pixelColor(0, 0).red(), c.entries[i].width) << i;
    }
}

std::vector<OrdinaryCase> OrdinaryCases() {
    auto bmp = [](int side) { return IcoEntry{side, side, BitmapImage({side, side})}; };
    // A PNG record lists its side modulo 256, so a 256 image is listed as 0.
    auto png = [](int side) { return IcoEntry{side % 256, side % 256, PngImage({side, side})}; };
    // The expected sizes fit one pattern: 16 when present, else the smallest above 16, else the
    // largest; so 256, 48, 24, 32 gives 24, and 8, 12, 4 gives 12.
    return {
        {"BitmapsSixteenInTheMiddle", {bmp(32), bmp(16), bmp(48)}, {16, 16}},
        {"PngAndBitmapsNoSixteen", {png(256), bmp(48), bmp(24), png(32)}, {24, 24}},
        {"OnlyTheLargestPng", {png(256)}, {256, 256}},
        {"PngsAllTooSmall", {png(8), png(12), bmp(4)}, {12, 12}},
    };
}

INSTANTIATE_TEST_SUITE_P(Ico, IconFileOrdinaryTest, ::testing::ValuesIn(OrdinaryCases()),
                         testing::CaseName());

TEST(IconFileTest, UnusableImagesAreLeftOutOfTheChoice) {
    // A 16x16 record that holds a 4096x4096 claim, and a 16x16 whose pixels are missing: the
    // one that would be chosen first is refused unread, the other fails in Qt's decoder.
    const QByteArray bytes = IcoFile({
        {16, 16, PngHeader(4096, 4096)},
        {16, 16, BitmapHeader(16, 32)},
        {48, 48, BitmapImage({48, 48})},
        {32, 32, BitmapImage({32, 32})},
    });
    // With both 16x16 records dropped, 32 is the smallest above 16 among the rest.
    EXPECT_EQ(DecodeIcon(Span(bytes)).size(), QSize(32, 32));
    const std::vector<QImage> all = DecodeIconImages(Span(bytes));
    // Only the two usable images come back, in file order.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].size(), QSize(48, 48));
    EXPECT_EQ(all[1].size(), QSize(32, 32));
}

TEST(IconFileTest, PixelsMissingBehindAGoodHeaderRaiseQtsReason) {
    const QByteArray bytes = IcoFile({{16, 16, BitmapHeader(16, 32)}});
    try {
        DecodeIcon(Span(bytes));
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        // Only the prefix is checked; the rest of the message is whatever Qt's reader reports.
        EXPECT_EQ(std::string(e.what()).rfind("Cannot decode icon: image 1: ", 0), 0u) << e.what();
    }
}

// Qt's allocation limit is process-wide and unsynchronised: decoding an icon must leave the
// limit the application chose alone.
TEST(IconFileTest, QtsAllocationLimitIsLeftAlone) {
    // Restored at the end so later tests in the same process see the limit they started with.
    const int original = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(7);
    const QByteArray good = IcoBytes({{16, 16}, {32, 32}});
    const QByteArray broken = IcoFile({{16, 16, BitmapHeader(16, 32)}});
    DecodeIcon(Span(good));
    EXPECT_EQ(QImageReader::allocationLimit(), 7);
    DecodeIconImages(Span(good));
    EXPECT_EQ(QImageReader::allocationLimit(), 7);
    // The failing decode must leave the limit unchanged as well.
    EXPECT_THROW(DecodeIcon(Span(broken)), Exception);
    EXPECT_EQ(QImageReader::allocationLimit(), 7);
    QImageReader::setAllocationLimit(original);
}

// A stream that claims more bytes than an icon file can need, and fails every read.
class ClaimingStream : public TStream {
public:
    // Every read returns 0 bytes, so the refusal has to come from Size alone.
    std::int64_t Read(void*, std::int64_t) override { return 0; }
    std::int64_t Write(const void*, std::int64_t) override { return 0; }
    std::int64_t Seek(std::int64_t, TSeekOrigin) override { return 0; }
    std::int64_t Size() override { return kIconMaxFileSize + 1; }
};

TEST(IconFileTest, AStreamLargerThanAnIconFileIsRefusedUnread) {
    TIcon icon;
    ClaimingStream stream;
    try {
        icon.LoadFromStream(stream);
        ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot decode icon: the stream holds 33554433 bytes, more than the 33554432 "
                  "an icon file can need");
    }
    // A refused load leaves the icon empty.
    EXPECT_TRUE(icon.Empty());
}

}  // namespace
}  // namespace parvox
