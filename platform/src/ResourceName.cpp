// What every host's resource service shares: names as messages show them, and strings by name.
#include "parvox/ResourceService.h"

namespace parvox {

String TResourceName::ToString() const {
    if (!IsInteger()) return Text();
    String text(1, u'#');
    text += UIntToStr(Id());
    return text;
}

String LoadResString(StringView name) {
    return HostResources().FindString(name).value_or(String());
}

}  // namespace parvox
