// The resource service: the real one reads what tests/CMakeLists.txt embeds into this test
// program with parvox_add_resources(); the fake plays any module.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

#include <string>
#include <string_view>
#include <vector>

#include "parvox/ResourceService.h"
#include "parvox/testing/FakeResourceService.h"
#include "platform/resources_static_init.h"
#include "support/CaseName.h"

namespace parvox {
namespace {

std::string ReadAll(TStream& stream) {
    std::string bytes(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

std::string ReadFixture(const std::string& file) {
    TMemoryStream stream;
    stream.LoadFromFile(std::string(PARVOX_TEST_RESOURCES) + "/" + file);
    return ReadAll(stream);
}

std::string AsString(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// True when `address` lies inside an executable or library that the system loaded.
bool InsideLoadedImage(const void* address) {
#ifdef _WIN32
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              static_cast<LPCWSTR>(address), &module) != 0;
#else
    Dl_info info{};
    return dladdr(address, &info) != 0;
#endif
}

// The raw data that tests/CMakeLists.txt embeds, in the host's order: on Linux the order of
// declaration across kinds and across the two calls on the target; on Windows the system's
// order of a module's resources, names sorted by their capitals before numbers.
std::vector<TResourceName> DeclaredRawData() {
#ifdef _WIN32
    return {TResourceName(u"EMPTY"), TResourceName(u"LATE"), TResourceName(u"OTHER"),
            TResourceName(u"PARVOXLANGA"), TResourceName(7)};
#else
    return {TResourceName(u"PARVOXLANGA"), TResourceName(7), TResourceName(u"OTHER"),
            TResourceName(u"EMPTY"), TResourceName(u"LATE")};
#endif
}

// Every raw-data resource, integer names kept, in the host's order.
TEST(LinkedResources, ListsRawDataInHostOrder) {
    EXPECT_EQ(HostResources().RawDataNames(), DeclaredRawData());
}

TEST(LinkedResources, AreReadyDuringStaticInitialisation) {
    const test::StaticInitObservation& seen = test::ObservedDuringStaticInit();
    EXPECT_EQ(seen.rawDataNames, DeclaredRawData());
    EXPECT_EQ(seen.firstBytes, 11);
    EXPECT_EQ(seen.hello, u"Hello");
    EXPECT_EQ(seen.iconSize, ReadFixture("DE.ico").size());
}

struct OpenCase {
    const char* name;
    TResourceName resource;
    const char* file;
};

class LinkedRawData : public ::testing::TestWithParam<OpenCase> {};

TEST_P(LinkedRawData, OpensTheEmbeddedBytesWithoutCopying) {
    const OpenCase& c = GetParam();
    std::unique_ptr<TCustomMemoryStream> first = HostResources().OpenRawData(c.resource);
    std::unique_ptr<TCustomMemoryStream> second = HostResources().OpenRawData(c.resource);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ReadAll(*first), ReadFixture(c.file));
    EXPECT_EQ(first->Position(), first->Size());
    // Both streams view the same constant bytes inside the executable's image, not a copy.
    EXPECT_EQ(first->Memory(), second->Memory());
    EXPECT_TRUE(InsideLoadedImage(first->Memory())) << "not inside a loaded image";
    EXPECT_EQ(second->Write("x", 1), 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, LinkedRawData,
    ::testing::Values(OpenCase{"TextName", TResourceName(u"PARVOXLANGA"), "PARVOXLANGA.bin"},
                      OpenCase{"IntegerName", TResourceName(7), "id7.bin"},
                      OpenCase{"AfterAnIcon", TResourceName(u"OTHER"), "OTHER.bin"},
                      OpenCase{"Empty", TResourceName(u"EMPTY"), "empty.bin"},
                      OpenCase{"SecondCall", TResourceName(u"LATE"), "LATE.bin"}),
    testing::CaseName());

struct MissingCase {
    const char* name;
    TResourceName resource;
    const char* message;
};

class MissingRawData : public ::testing::TestWithParam<MissingCase> {};

TEST_P(MissingRawData, RaisesResNotFound) {
    const MissingCase& c = GetParam();
    try {
        HostResources().OpenRawData(c.resource);
        FAIL() << "no exception";
    } catch (const EResNotFound& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, MissingRawData,
    ::testing::Values(
        MissingCase{"Unknown", TResourceName(u"MISSING"), "Resource MISSING not found"},
        // Raw-data names are exact: letter case counts.
        MissingCase{"OtherCase", TResourceName(u"parvoxlanga"), "Resource parvoxlanga not found"},
        MissingCase{"UnknownId", TResourceName(8), "Resource #8 not found"},
        // The text "7" is not the integer name 7.
        MissingCase{"DigitsAsText", TResourceName(u"7"), "Resource 7 not found"},
        // Kinds do not mix: an icon and a string are not raw data.
        MissingCase{"IconName", TResourceName(u"DE"), "Resource DE not found"},
        MissingCase{"StringName", TResourceName(u"SHello"), "Resource SHello not found"}),
    testing::CaseName());

struct IconCase {
    const char* name;
    String resource;
    bool found;
};

class LinkedIcons : public ::testing::TestWithParam<IconCase> {};

TEST_P(LinkedIcons, MatchNamesIgnoringAsciiCase) {
    const IconCase& c = GetParam();
    std::span<const std::byte> icon = HostResources().FindIcon(c.resource);
    if (c.found) {
        EXPECT_EQ(AsString(icon), ReadFixture("DE.ico"));
    } else {
        EXPECT_TRUE(icon.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    All, LinkedIcons,
    ::testing::Values(IconCase{"Declared", u"DE", true}, IconCase{"Lower", u"de", true},
                      IconCase{"Mixed", u"dE", true}, IconCase{"Longer", u"DEU", false},
                      IconCase{"Prefix", u"D", false}, IconCase{"Empty", u"", false},
                      IconCase{"RawDataName", u"OTHER", false}),
    testing::CaseName());

struct StringCase {
    const char* name;
    String resource;
    std::optional<String> text;
};

class LinkedStrings : public ::testing::TestWithParam<StringCase> {};

TEST_P(LinkedStrings, MatchNamesExactly) {
    const StringCase& c = GetParam();
    EXPECT_EQ(HostResources().FindString(c.resource), c.text);
    EXPECT_EQ(LoadResString(c.resource), c.text.value_or(u""));
}

INSTANTIATE_TEST_SUITE_P(
    All, LinkedStrings,
    ::testing::Values(StringCase{"Plain", u"SHello", u"Hello"},
                      StringCase{"OtherCase", u"shello", std::nullopt},
                      // UTF-8 in the build files becomes UTF-16; quotes, backslashes, semicolons
                      // and line breaks survive the generated source.
                      StringCase{"NonAscii", u"SGr\u00fc\u00dfe",
                                 u"Gr\u00fc\u00dfe \u20ac \"q\" \\ end\nline 2; semicolon kept"},
                      StringCase{"EmptyText", u"SEmpty", u""},
                      StringCase{"RawDataName", u"PARVOXLANGA", std::nullopt},
                      StringCase{"Unknown", u"SNone", std::nullopt}),
    testing::CaseName());

// The fake, installed by a guard, plays a module with its own resources.
TEST(FakeResources, ReplaceTheHostServiceWhileInstalled) {
    testing::FakeResourceService fake;
    fake.AddRawData(TResourceName(u"PARVOXLANGB"), "bee")
        .AddRawData(TResourceName(3), "three")
        .AddUnopenableRawData(TResourceName(u"BROKEN"))
        .AddIcon(u"FR", "icon bytes")
        .AddString(u"SIncludeTest", u"Include Test");
    {
        ScopedResourceService guard(fake);
        IResourceService& host = HostResources();
        EXPECT_EQ(&host, &fake);
        EXPECT_EQ(host.RawDataNames(), (std::vector{TResourceName(u"PARVOXLANGB"), TResourceName(3),
                                                    TResourceName(u"BROKEN")}));
        EXPECT_EQ(ReadAll(*host.OpenRawData(TResourceName(3))), "three");
        EXPECT_EQ(host.OpenRawData(TResourceName(3))->Memory(),
                  host.OpenRawData(TResourceName(3))->Memory());
        EXPECT_THROW(host.OpenRawData(TResourceName(u"BROKEN")), EResNotFound);
        EXPECT_THROW(host.OpenRawData(TResourceName(u"parvoxlangb")), EResNotFound);
        EXPECT_EQ(AsString(host.FindIcon(u"fr")), "icon bytes");
        EXPECT_TRUE(host.FindIcon(u"DE").empty());
        EXPECT_EQ(LoadResString(u"SIncludeTest"), u"Include Test");
        EXPECT_EQ(LoadResString(u"SHello"), u"");

        testing::FakeResourceService empty;
        {
            ScopedResourceService inner(empty);
            EXPECT_TRUE(HostResources().RawDataNames().empty());
        }
        EXPECT_EQ(&HostResources(), &fake);
    }
    EXPECT_EQ(HostResources().RawDataNames(), DeclaredRawData());
}

// Streams and spans handed out earlier stay valid while more resources are added.
TEST(FakeResources, KeepEarlierBytesInPlaceWhileGrowing) {
    testing::FakeResourceService fake;
    fake.AddRawData(TResourceName(u"FIRST"), "first").AddIcon(u"A", "a");
    std::unique_ptr<TCustomMemoryStream> stream = fake.OpenRawData(TResourceName(u"FIRST"));
    std::span<const std::byte> icon = fake.FindIcon(u"a");
    for (std::uint16_t i = 1; i <= 100; ++i) {
        fake.AddRawData(TResourceName(i), std::string(i, 'x')).AddIcon(u"I" + UIntToStr(i), "i");
    }
    EXPECT_EQ(ReadAll(*stream), "first");
    EXPECT_EQ(AsString(icon), "a");
}

}  // namespace
}  // namespace parvox
