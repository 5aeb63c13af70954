/*
 * Tests the stream classes: the growable TMemoryStream, the read-only view TReadOnlyMemoryStream,
 * seeks whose result would overflow or go below zero, and saving and loading files by UTF-8 path.
 * The refusal tests put content into the stream first and check that a failed load leaves it
 * there. File tests run inside a TempDir, so each case starts from an empty directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>

#include "parvox/Streams.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

namespace parvox {
namespace {

using testing::TempDir;

namespace fs = std::filesystem;

// Writing "XYZ" at position 1 over "abc" replaces two bytes and adds one, giving "aXYZ" with size
// 4. Once all four bytes have been read, a one-byte ReadBuffer raises EReadError because
// ReadBuffer requires the full count.
TEST(MemoryStreamTest, WritesGrowAndReadBack) {
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(1);
    s.WriteBuffer("XYZ", 3);
    EXPECT_EQ(s.Size(), 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(s.Memory()), 4), "aXYZ");
    s.SetPosition(0);
    char buf[4];
    s.ReadBuffer(buf, 4);
    EXPECT_THROW(s.ReadBuffer(buf, 1), EReadError);
}

// The array holds six bytes including its terminator; giving the stream 5 leaves the terminator
// out. The pointer comparison shows that the stream views the caller's bytes directly instead of
// copying them.
TEST(ReadOnlyStreamTest, ViewsWithoutCopyingAndRefusesWrites) {
    static const char data[] = "const";
    TReadOnlyMemoryStream s(data, 5);
    EXPECT_EQ(static_cast<const void*>(s.Memory()), static_cast<const void*>(data));
    EXPECT_EQ(s.Size(), 5);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    EXPECT_THROW(s.Seek(-1, TSeekOrigin::soBeginning), EStreamError);
}

// Each case either overflows int64 or lands below zero. For example, soEnd on the 4-byte stream
// gives 4 + kMax, which overflows, and 4 + kMin, which is negative. After the throw, the position
// must still be the one set before the seek.
TEST(MemoryStreamTest, PositionArithmeticThatWouldOverflowRaises) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    const struct {
        std::int64_t start;  // position before the seek
        std::int64_t offset;
        TSeekOrigin origin;
    } seeks[] = {
        {kMax, 1, TSeekOrigin::soCurrent}, {1, kMax, TSeekOrigin::soCurrent},
        {0, kMax, TSeekOrigin::soEnd},  // the stream holds 4 bytes
        {0, kMin, TSeekOrigin::soEnd},     {0, kMin, TSeekOrigin::soBeginning},
    };
    for (const auto& c : seeks) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.offset));
        TMemoryStream s;
        s.WriteBuffer("abcd", 4);
        s.SetPosition(c.start);
        EXPECT_THROW(s.Seek(c.offset, c.origin), EStreamError);
        EXPECT_EQ(s.Position(), c.start);
    }

    // An empty stream accepts a position of kMax. Writing from there would end past the int64
    // range, so both writes raise EWriteError, and Size staying 0 shows that a refused write does
    // not grow the stream.
    TMemoryStream s;
    s.SetPosition(kMax);
    EXPECT_THROW(s.WriteBuffer("x", 1), EWriteError);
    s.SetPosition(kMax - 1);
    EXPECT_THROW(s.WriteBuffer("xy", 2), EWriteError);
    EXPECT_EQ(s.Size(), 0);
}

struct FileNameCase {
    const char* name;
    const char8_t* file;  // a file name in UTF-8
};

class FileNameTest : public ::testing::TestWithParam<FileNameCase> {};

// Paths are UTF-8 on every host: a name outside the host's 8-bit code page (Windows's ANSI
// code page) names that file, for reading and for replacing.
TEST_P(FileNameTest, SavesAndLoadsByItsUtf8Name) {
    // The u8string bytes are copied into a std::string so that SaveToFile and LoadFromFile receive
    // the name as UTF-8 on every host.
    TempDir dir;
    const fs::path file = dir.Path() / fs::path(std::u8string(GetParam().file));
    const std::u8string u8 = file.u8string();
    const std::string path(u8.begin(), u8.end());
    TMemoryStream out;
    out.WriteBuffer("bytes", 5);
    out.SaveToFile(path);
    EXPECT_TRUE(fs::exists(file));
    TMemoryStream in;
    in.LoadFromFile(path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(in.Memory()), 5), "bytes");
    // Replaced, not appended to.
    out.SaveToFile(path);
    in.LoadFromFile(path);
    EXPECT_EQ(in.Size(), 5);
}

INSTANTIATE_TEST_SUITE_P(Names, FileNameTest,
                         ::testing::Values(FileNameCase{"Ascii", u8"plain.bin"},
                                           FileNameCase{"Polish", u8"\u0141\u00f3d\u017a.lng"},
                                           FileNameCase{"Japanese", u8"\u65e5\u672c\u8a9e.lng"},
                                           FileNameCase{"Emoji", u8"\U0001F600.lng"}),
                         testing::CaseName());

// Cut at the U+0000, the path would name good.bin. The load must refuse it with a message that
// names U+0000 and keep "keep" in the stream. SaveToFile must likewise refuse, and it must not
// create out.bin.
TEST(LoadFromFileTest, RefusesAPathWithU0000) {
    TempDir dir;
    const std::string good = dir.Write("good.bin", "hello").string();
    const std::string cut = good + std::string(1, '\0') + "/anything";
    TMemoryStream s;
    s.WriteBuffer("keep", 4);
    try {
        s.LoadFromFile(cut);
        ADD_FAILURE() << "loaded " << good;
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.what()).find("U+0000"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.Size(), 4);
    EXPECT_THROW(s.SaveToFile((dir / "out.bin").string() + std::string(1, '\0') + "x"),
                 EFOpenError);
    EXPECT_FALSE(fs::exists(dir / "out.bin"));
}

TEST(LoadFromFileTest, ReadsARegularFile) {
    TempDir dir;
    dir.Write("ok.bin", "hello");
    TMemoryStream s;
    s.LoadFromFile((dir / "ok.bin").string());
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 0);
}

TEST(LoadFromFileTest, EmptyFileGivesEmptyStream) {
    TempDir dir;
    dir.Write("empty.bin", "");
    TMemoryStream s;
    s.LoadFromFile((dir / "empty.bin").string());
    EXPECT_EQ(s.Size(), 0);
}

// Each message must contain the path in single quotes and the reason, and the stream's earlier 4
// bytes must survive the refusal.
TEST(LoadFromFileTest, RefusesWhatIsNotARegularFileAndKeepsContent) {
    TempDir dir;
    fs::create_directory(dir / "sub");
    struct Case {
        std::string path;
        const char* reason;
    };
    std::vector<Case> cases = {
        {(dir / "missing").string(), "No such file or directory"},
        {(dir / "sub").string(), "it is a directory"},
    };
#ifndef _WIN32
    // Special files that Windows does not have.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // The FIFO and /dev/zero both exist without being regular files, so they must be refused with
    // the same reason.
    cases.push_back({(dir / "fifo").string(), "it is not a regular file"});
    cases.push_back({"/dev/zero", "it is not a regular file"});
#endif
    for (const Case& c : cases) {
        TMemoryStream s;
        s.WriteBuffer("keep", 4);
        try {
            s.LoadFromFile(c.path);
            ADD_FAILURE() << c.path;
        } catch (const EFOpenError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find("'" + c.path + "'"), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.reason), std::string::npos) << msg;
        }
        EXPECT_EQ(s.Size(), 4);
    }
}

// The file is one byte over kMaxFileSize, the smallest size that must be refused.
TEST(LoadFromFileTest, RefusesAFileLargerThanTheLimit) {
    TempDir dir;
    fs::path big = dir / "big.bin";
    dir.Write("big.bin", "");
    // A sparse file: no disk space is used.
    fs::resize_file(big, static_cast<std::uintmax_t>(TMemoryStream::kMaxFileSize) + 1);
    TMemoryStream s;
    EXPECT_THROW(s.LoadFromFile(big.string()), EFOpenError);
}

}  // namespace
}  // namespace parvox
