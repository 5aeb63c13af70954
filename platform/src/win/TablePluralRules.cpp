// Plural rules without ICU: the CLDR table of PluralTable.cpp.
#include <cmath>
#include <string>

#include "../PluralTable.h"
#include "parvox/PluralRules.h"

namespace parvox {

struct PluralRules::Engine {
    const detail::TPluralTableEntry* entry = nullptr;
};

PluralRules::PluralRules(StringView languageId) : engine_(std::make_unique<Engine>()) {
    // The language of a locale ID ("de_AT", "pt-BR"), in lower case as the table has it. An ID
    // is ASCII; anything else names no language the table has.
    std::string id;
    for (char16_t c : languageId) {
        if (c == u'_' || c == u'-') break;
        id += c < 0x80 ? static_cast<char>(LowerAscii(c)) : '?';
    }
    engine_->entry = detail::FindPluralTableEntry(id);
    if (engine_->entry) categories_ = engine_->entry->categories;
    for (int n = 0; n < kTable; ++n) small_[n] = Ask(n);
}

PluralRules::~PluralRules() = default;

TPluralCategory PluralRules::Ask(double n) const {
    if (!engine_->entry || !std::isfinite(n)) return TPluralCategory::Other;
    return engine_->entry->select(detail::OperandsOf(std::fabs(n)));
}

}  // namespace parvox
