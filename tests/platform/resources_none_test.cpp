// A program that embeds no resources links, and its service has none.
#include <gtest/gtest.h>

#include "parvox/ResourceService.h"

namespace parvox {
namespace {

TEST(NoResources, TheLinkedServiceFindsNothing) {
    IResourceService& host = HostResources();
    EXPECT_TRUE(host.RawDataNames().empty());
    EXPECT_THROW(host.OpenRawData(TResourceName(u"PARVOXLANG")), EResNotFound);
    EXPECT_TRUE(host.FindIcon(u"de").empty());
    EXPECT_EQ(host.FindString(u"SIncludeTest"), std::nullopt);
    EXPECT_EQ(LoadResString(u"SIncludeTest"), u"");
}

}  // namespace
}  // namespace parvox
