// A global object in its own translation unit that reads the resources while static objects
// are being constructed, before main and in no particular order relative to the others.
#include "platform/resources_static_init.h"

#include "parvox/ResourceService.h"

namespace parvox::test {

namespace {

struct EarlyReader {
    EarlyReader() {
        StaticInitObservation& seen = ObservedDuringStaticInit();
        seen.rawDataNames = HostResources().RawDataNames();
        try {
            seen.firstBytes = HostResources().OpenRawData(TResourceName(u"PARVOXLANGA"))->Size();
        } catch (const EResNotFound&) {
            seen.firstBytes = -2;  // reported by the test, not by a crash before main
        }
        seen.hello = LoadResString(u"SHello");
        seen.iconSize = HostResources().FindIcon(u"de").size();
    }
};

EarlyReader gEarlyReader;

}  // namespace

StaticInitObservation& ObservedDuringStaticInit() {
    static StaticInitObservation seen;
    return seen;
}

}  // namespace parvox::test
