// gettext's Plural-Forms header: the expression that numbers a message's msgstr[N] forms for a
// count, and which of CLDR's categories each of those forms stands for in a language.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "parvox/PluralRules.h"

namespace parvox::tool {

// A Plural-Forms value and the category of each form it numbers, in msgstr order.
struct PluralForms {
    std::string header;  // "nplurals=N; plural=EXPR;"
    std::vector<TPluralCategory> categories;
};

// UsualPluralForms(): the expression gettext users write for the language `languageId` (an
// ISO 639 code), where it agrees with ICU's categories for every count; for another language
// whose categories are Other alone, or One for 1 and Other for the rest, the expression for
// that. Nothing when no such expression is known.
std::optional<PluralForms> UsualPluralForms(std::string_view languageId);

// UsualCategories(): the categories of the usual expression of `languageId` with `count` forms
// (a file without Plural-Forms, as Qt's tools write, numbers its forms that way).
std::optional<std::vector<TPluralCategory>> UsualCategories(std::string_view languageId,
                                                            size_t count);

// A parsed Plural-Forms value.
class PluralExpression {
public:
    // Parse(): the value `header`; nothing, with `error` saying why, when it is not of the form
    // "nplurals=N; plural=EXPR;" with N from 1 to 6 and EXPR a C expression of n, or when it
    // is longer than 1024 bytes.
    static std::optional<PluralExpression> Parse(std::string_view header, std::string& error);

    int Count() const { return count_; }
    // Form(): the form the expression gives `n`; nothing when it divides by zero or gives a
    // number outside 0 .. Count() - 1.
    std::optional<int> Form(std::uint64_t n) const;

    struct Node {
        char op;  // 'n', '#' (number), '?', '!', or the first character of a binary operator
        char op2 = 0;
        std::uint64_t value = 0;
        int a = -1, b = -1, c = -1;
    };

private:
    int count_ = 0;
    std::vector<Node> nodes_;  // the root last
    std::uint64_t Eval(int node, std::uint64_t n, bool& ok) const;
    friend class PluralExpressionParser;
};

// FormCategories(): the category each form of `header` stands for in the language
// `languageId`: the usual expression's where `header` is one of them (blanks aside), else the
// one ICU gives every count from 0 to 1000 that the expression sends to that form. Nothing,
// with `problem` naming the form and the categories, when a form gets counts of two
// categories, no count, or the expression does not parse.
std::optional<std::vector<TPluralCategory>> FormCategories(std::string_view header,
                                                           std::string_view languageId,
                                                           std::string& problem);

}  // namespace parvox::tool
