// PO files with plural forms for the hostile-input benchmark, each with the project `parvox
// import --po` reads it into: Plural-Forms headers that the import must refuse, and files of
// many plural messages, next to an ordinary file of as many bytes.
#pragma once

#include <cstddef>
#include <string>

#include "HostileShapes.h"

namespace parvox::bench {

struct PoShape {
    std::string po;
    std::string language;  // the language the file is imported as
    Shape project;
};

// OrdinaryPo(): German messages without plural forms up to about `size` bytes, and the
// project with those entries translated as the file has them (the import changes nothing).
PoShape OrdinaryPo(std::size_t size);

// PluralPo(): German plural messages (msgid, msgid_plural, two forms) up to about `size`
// bytes under the Plural-Forms value `pluralForms`, and the project with those plural
// entries translated as the file has them.
PoShape PluralPo(std::size_t size, const std::string& pluralForms);

// HugePluralFormsPo(): PluralPo() whose Plural-Forms value, "nplurals=2; plural=n+n+...;",
// fills half the file.
PoShape HugePluralFormsPo(std::size_t size);

// ArabicPo(): Arabic plural messages, each with the six forms of Arabic's usual Plural-Forms,
// and every other one with `extraForms` more after them; the project with those entries
// translated as the file's six-form messages have them.
PoShape ArabicPo(std::size_t size, int extraForms);

}  // namespace parvox::bench
