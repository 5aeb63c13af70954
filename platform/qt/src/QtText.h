// Conversions between our UTF-16 text and QString, for the Qt controls' sources only.
#pragma once

#include <QString>

#include "parvox/SysUtils.h"

namespace parvox::detail {

inline QString ToQ(StringView s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

inline String FromQ(const QString& s) {
    return s.toStdU16String();
}

}  // namespace parvox::detail
