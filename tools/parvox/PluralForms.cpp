/*
 * Maps gettext Plural-Forms headers to the plural category that each msgstr index stands for. A
 * table of usual headers answers the common languages directly; any other header is parsed by
 * PluralExpressionParser into a node array, PluralExpression evaluates it for counts from 0 to
 * 1000, and each form's counts are compared with the categories that PluralRules selects for the
 * language. UsualPluralForms and UsualCategories work the other way, from a language ID to a
 * header or to the categories for a given number of forms.
 */
#include "PluralForms.h"

#include <array>
#include <initializer_list>

#include "Printable.h"
#include "parvox/SysUtils.h"

namespace parvox::tool {

namespace {

using C = TPluralCategory;

// One table row: languages that share a header, and the category of each msgstr index in order. A
// language may appear in several rows, one for each header it accepts; the lookups below take the
// first matching row.
struct Usual {
    std::initializer_list<std::string_view> languages;
    std::string_view header;
    std::initializer_list<TPluralCategory> categories;
};

// The expressions as gettext's manual and translation platforms give them. French and its
// neighbours keep a form for round millions that CLDR names "many"; their older two-form
// expression follows, for the files that still use it (its second form stands for both).
const Usual kUsual[] = {
    {{"ja", "zh", "ko", "vi", "th", "id", "ms", "lo", "my"}, "nplurals=1; plural=0;", {C::Other}},
    {{"en", "de", "nl", "sv", "da", "nb", "nn", "no", "fi", "et", "el", "hu",
      "bg", "eo", "tr", "az", "ka", "ur", "sq", "af", "eu", "gl", "fy", "lb"},
     "nplurals=2; plural=(n != 1);",
     {C::One, C::Other}},
    {{"fr", "pt"},
     "nplurals=3; plural=(n == 0 || n == 1) ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;",
     {C::One, C::Many, C::Other}},
    {{"fr", "pt"}, "nplurals=2; plural=(n > 1);", {C::One, C::Other}},
    {{"es", "it", "ca"},
     "nplurals=3; plural=n == 1 ? 0 : n != 0 && n % 1000000 == 0 ? 1 : 2;",
     {C::One, C::Many, C::Other}},
    {{"es", "it", "ca"}, "nplurals=2; plural=(n != 1);", {C::One, C::Other}},
    {{"pl"},
     "nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
     {C::One, C::Few, C::Many}},
    {{"ru", "uk", "be"},
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
     "n%100>=20) ? 1 : 2);",
     {C::One, C::Few, C::Many}},
    {{"hr", "sr", "bs"},
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || "
     "n%100>=20) ? 1 : 2);",
     {C::One, C::Few, C::Other}},
    {{"cs", "sk"},
     "nplurals=3; plural=(n==1) ? 0 : (n>=2 && n<=4) ? 1 : 2;",
     {C::One, C::Few, C::Other}},
    {{"lt"},
     "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && (n%100<10 || n%100>=20) ? 1 : "
     "2);",
     {C::One, C::Few, C::Other}},
    {{"sl"},
     "nplurals=4; plural=(n%100==1 ? 0 : n%100==2 ? 1 : n%100==3 || n%100==4 ? 2 : 3);",
     {C::One, C::Two, C::Few, C::Other}},
    {{"he"}, "nplurals=3; plural=(n == 1) ? 0 : (n == 2) ? 1 : 2;", {C::One, C::Two, C::Other}},
    {{"ga"},
     "nplurals=5; plural=(n==1 ? 0 : n==2 ? 1 : n>=3 && n<=6 ? 2 : n>=7 && n<=10 ? 3 : 4);",
     {C::One, C::Two, C::Few, C::Many, C::Other}},
    {{"ar"},
     "nplurals=6; plural=(n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 "
     "? 4 : 5);",
     {C::Zero, C::One, C::Two, C::Few, C::Many, C::Other}},
};

// The longest Plural-Forms value read; the usual ones are under 150 bytes.
constexpr size_t kMaxHeaderBytes = 1024;

// Counts whose categories decide a form that the expression does not come from the table.
constexpr std::uint64_t kCheckedCounts = 1000;

// Drops spaces, tabs, line breaks and one trailing ';', so "nplurals=2; plural=(n != 1);" and
// "nplurals=2;plural=(n!=1)" compare equal.
std::string WithoutBlanks(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') out += c;
    }
    if (!out.empty() && out.back() == ';') out.pop_back();
    return out;
}

// An exact, case-sensitive comparison: "FR" or "fr_FR" names no row.
bool Names(const Usual& usual, std::string_view languageId) {
    for (std::string_view id : usual.languages) {
        if (id == languageId) return true;
    }
    return false;
}

std::string CategoryName(TPluralCategory category) {
    return ToUtf8(PluralCategoryName(category));
}

}  // namespace

// Recursive descent over C's operators that Plural-Forms expressions use, nested at most
// kMaxDepth deep: the header comes from a file, and the parser's stack must stay bounded.
class PluralExpressionParser {
public:
    // Appends nodes to the caller's vector and returns their indexes; each child is added before
    // its parent, and -1 stands for an unused child or a failed sub-parse.
    PluralExpressionParser(std::string_view text, std::vector<PluralExpression::Node>& nodes)
        : text_(text), nodes_(nodes) {}

    // The whole text must be one ternary expression; anything left after it other than blanks is
    // an error, so "n != 1 x" fails at 'x'.
    int Parse() {
        const int root = Ternary(0);
        Skip();
        if (at_ != text_.size()) Error("unexpected '" + std::string(1, text_[at_]) + "'");
        return root;
    }
    const std::string& Problem() const { return error_; }

private:
    // Depth grows only through parentheses, '?' and '!'; operators of one precedence loop at the
    // same depth, so a long "n+n+n" adds nodes, not stack.
    static constexpr int kMaxDepth = 64;

    void Skip() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
    }
    bool Eat(std::string_view token) {
        Skip();
        if (text_.substr(at_, token.size()) != token) return false;
        // "<" is not "<=", "!" is not "!=", "=" alone is no operator.
        if (token.size() == 1 && at_ + 1 < text_.size() && text_[at_ + 1] == '=' &&
            (token == "<" || token == ">" || token == "!")) {
            // Refusing here leaves the two-character operator to the level that reads it, so Unary
            // does not take the '!' of "!=" as a negation.
            return false;
        }
        at_ += token.size();
        return true;
    }
    void Error(std::string why) {
        // Only the first error is kept, since later ones usually follow from it.
        if (error_.empty()) error_ = std::move(why);
    }
    // Nodes are referred to by index, which stays valid as the vector reallocates.
    int Add(PluralExpression::Node node) {
        nodes_.push_back(node);
        return static_cast<int>(nodes_.size()) - 1;
    }
    // The fields are, in order, op, op2, value, a, b and c; op2 holds the second character of a
    // two-character operator, so "<=" is '<', '='.
    int Binary(char op, char op2, int a, int b) { return Add({op, op2, 0, a, b, -1}); }

    // Both branches recurse into Ternary, so "n==1 ? 0 : n==2 ? 1 : 2" nests the second test
    // inside the else branch.
    int Ternary(int depth) {
        if (depth > kMaxDepth) {
            Error("nested too deep");
            return -1;
        }
        const int condition = Or(depth);
        if (!Eat("?")) return condition;
        const int yes = Ternary(depth + 1);
        // After a missing ':' the else branch is still parsed, but the first error recorded is the
        // one reported.
        if (!Eat(":")) Error("'?' without ':'");
        const int no = Ternary(depth + 1);
        return Add({'?', 0, 0, condition, yes, no});
    }
    int Or(int depth) {
        int left = And(depth);
        while (error_.empty() && Eat("||")) left = Binary('|', '|', left, And(depth));
        return left;
    }
    int And(int depth) {
        int left = Equality(depth);
        while (error_.empty() && Eat("&&")) left = Binary('&', '&', left, Equality(depth));
        return left;
    }
    int Equality(int depth) {
        int left = Relation(depth);
        while (error_.empty()) {
            if (Eat("==")) {
                left = Binary('=', '=', left, Relation(depth));
            } else if (Eat("!=")) {
                // '!' with op2 '=' marks "!="; Eval uses op2 to tell it apart from negation.
                left = Binary('!', '=', left, Relation(depth));
            } else {
                break;
            }
        }
        return left;
    }
    int Relation(int depth) {
        int left = Sum(depth);
        while (error_.empty()) {
            // The two-character operators are tried first, and Eat also refuses "<" or ">" before
            // '=', so "<=" never parses as "<" followed by "=".
            if (Eat("<=")) {
                left = Binary('<', '=', left, Sum(depth));
            } else if (Eat(">=")) {
                left = Binary('>', '=', left, Sum(depth));
            } else if (Eat("<")) {
                left = Binary('<', 0, left, Sum(depth));
            } else if (Eat(">")) {
                left = Binary('>', 0, left, Sum(depth));
            } else {
                break;
            }
        }
        return left;
    }
    int Sum(int depth) {
        int left = Product(depth);
        while (error_.empty()) {
            if (Eat("+")) {
                left = Binary('+', 0, left, Product(depth));
            } else if (Eat("-")) {
                left = Binary('-', 0, left, Product(depth));
            } else {
                break;
            }
        }
        return left;
    }
    int Product(int depth) {
        int left = Unary(depth);
        while (error_.empty()) {
            if (Eat("*")) {
                left = Binary('*', 0, left, Unary(depth));
            } else if (Eat("/")) {
                left = Binary('/', 0, left, Unary(depth));
            } else if (Eat("%")) {
                left = Binary('%', 0, left, Unary(depth));
            } else {
                break;
            }
        }
        return left;
    }
    int Unary(int depth) {
        if (depth > kMaxDepth) {
            Error("nested too deep");
            return -1;
        }
        // Negation recurses one level deeper, so a long "!!!!n" is bounded by kMaxDepth like
        // nested parentheses.
        if (Eat("!")) return Add({'!', 0, 0, Unary(depth + 1), -1, -1});
        return Primary(depth);
    }
    int Primary(int depth) {
        Skip();
        // 'n' is the only variable; any other letter reaches the error below.
        if (at_ < text_.size() && text_[at_] == 'n') {
            ++at_;
            return Add({'n'});
        }
        if (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
            std::uint64_t value = 0;
            int digits = 0;
            while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') {
                // At most 18 digits keep the value under 10^18, far below the uint64_t limit of
                // about 1.8 * 10^19, so value * 10 + digit cannot wrap.
                if (++digits > 18) {
                    Error("a number too large");
                    return -1;
                }
                value = value * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
            }
            return Add({'#', 0, value});
        }
        if (Eat("(")) {
            // Parentheses restart the full grammar one level deeper and add no node of their own.
            const int inner = Ternary(depth + 1);
            if (!Eat(")")) Error("'(' without ')'");
            return inner;
        }
        // For "n %" the text ends where the right operand should be, which gives the second
        // message.
        Error(at_ < text_.size() ? "unexpected '" + std::string(1, text_[at_]) + "'"
                                 : "the expression ends too early");
        return -1;
    }

    std::string_view text_;
    std::vector<PluralExpression::Node>& nodes_;
    size_t at_ = 0;
    std::string error_;
};

// Takes the "nplurals" and "plural" fields of a header such as "nplurals=2; plural=(n != 1);",
// checks the count and parses the expression; on failure `error` gets the reason and nothing is
// returned.
std::optional<PluralExpression> PluralExpression::Parse(std::string_view header,
                                                        std::string& error) {
    // Import evaluates the expression for a thousand counts, recursing along its operators:
    // a bounded length bounds both the time and the stack.
    if (header.size() > kMaxHeaderBytes) {
        error = "longer than " + std::to_string(kMaxHeaderBytes) + " bytes";
        return std::nullopt;
    }
    // A name counts only at the start or after a space, tab or ';', followed by optional blanks
    // and '='. In "nplurals=2", "plural" is found at index 1 after 'n' and is skipped, so the
    // search moves on to the real "plural=".
    auto field = [&](std::string_view name) -> std::optional<std::string_view> {
        for (size_t at = header.find(name); at != std::string_view::npos;
             at = header.find(name, at + 1)) {
            if (at > 0 && header[at - 1] != ' ' && header[at - 1] != ';' &&
                header[at - 1] != '\t') {
                continue;
            }
            size_t begin = at + name.size();
            while (begin < header.size() && (header[begin] == ' ' || header[begin] == '\t')) {
                ++begin;
            }
            if (begin >= header.size() || header[begin] != '=') continue;
            ++begin;
            // A value runs to the next ';' or to the end of the header.
            const size_t end = std::min(header.find(';', begin), header.size());
            return header.substr(begin, end - begin);
        }
        return std::nullopt;
    };
    const std::optional<std::string_view> count = field("nplurals");
    const std::optional<std::string_view> plural = field("plural");
    if (!count || !plural) {
        error = "it lacks nplurals= or plural=";
        return std::nullopt;
    }
    const std::string digits = WithoutBlanks(*count);
    // Exactly one digit from 1 to 6 is accepted: "nplurals=07" or "nplurals=10" fails here.
    if (digits.size() != 1 || digits[0] < '1' || digits[0] > '6') {
        error = "nplurals is not from 1 to 6";
        return std::nullopt;
    }
    PluralExpression expression;
    expression.count_ = digits[0] - '0';
    PluralExpressionParser parser(*plural, expression.nodes_);
    const int root = parser.Parse();
    if (!parser.Problem().empty()) {
        error = "its plural expression: " + parser.Problem();
        return std::nullopt;
    }
    // The root last, so that Form() starts there.
    if (root != static_cast<int>(expression.nodes_.size()) - 1) {
        // A copy of the root keeps its child indexes, which all point to earlier nodes, so
        // evaluation from the last node sees the same tree.
        expression.nodes_.push_back(expression.nodes_[static_cast<size_t>(root)]);
    }
    return expression;
}

// Uses unsigned 64-bit arithmetic: "-" wraps, so 0 - 1 gives 2^64 - 1, and comparisons and logic
// give 0 or 1. `ok` turns false on division or modulo by zero, or on an op that none of the cases
// names.
std::uint64_t PluralExpression::Eval(int index, std::uint64_t n, bool& ok) const {
    const Node& node = nodes_[static_cast<size_t>(index)];
    switch (node.op) {
        case 'n':
            return n;
        case '#':
            return node.value;
        case '?':
            // Only the chosen branch is evaluated, so a division by zero in the other branch
            // leaves `ok` set.
            return Eval(node.a, n, ok) != 0 ? Eval(node.b, n, ok) : Eval(node.c, n, ok);
        case '!':
            return node.op2 == '=' ? Eval(node.a, n, ok) != Eval(node.b, n, ok)
                                   : Eval(node.a, n, ok) == 0;
        default:
            break;
    }
    // As in C, || and && evaluate their right side only when needed, so "n == 0 || 100 % n" does
    // not fail at n = 0.
    if (node.op == '|') return Eval(node.a, n, ok) != 0 || Eval(node.b, n, ok) != 0;
    if (node.op == '&') return Eval(node.a, n, ok) != 0 && Eval(node.b, n, ok) != 0;
    const std::uint64_t a = Eval(node.a, n, ok), b = Eval(node.b, n, ok);
    switch (node.op) {
        case '=':
            return a == b;
        case '<':
            return node.op2 == '=' ? a <= b : a < b;
        case '>':
            return node.op2 == '=' ? a >= b : a > b;
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        case '/':
        case '%':
            if (b == 0) {
                ok = false;
                return 0;
            }
            return node.op == '/' ? a / b : a % b;
    }
    ok = false;
    return 0;
}

std::optional<int> PluralExpression::Form(std::uint64_t n) const {
    bool ok = true;
    const std::uint64_t form = Eval(static_cast<int>(nodes_.size()) - 1, n, ok);
    // A failed evaluation or a form outside 0..count-1 gives no form: with "nplurals=2;
    // plural=n;", n = 0 gives 0, n = 1 gives 1, and n = 2 gives none.
    if (!ok || form >= static_cast<std::uint64_t>(count_)) return std::nullopt;
    return static_cast<int>(form);
}

std::optional<PluralForms> UsualPluralForms(std::string_view languageId) {
    // The first row that names the language wins, so "fr" gets the three-form header rather than
    // its two-form alternative.
    for (const Usual& usual : kUsual) {
        if (Names(usual, languageId))
            return PluralForms{std::string(usual.header), usual.categories};
    }
    // A language the table lacks, with one of the two simplest shapes.
    const PluralRules& rules = PluralRules::For(FromUtf8(languageId));
    // Rules that only ever select Other get the one-form header of the table's first row.
    if (rules.Categories() == PluralBit(C::Other))
        return PluralForms{std::string(kUsual[0].header), {C::Other}};
    if (rules.Categories() != (PluralBit(C::One) | PluralBit(C::Other))) return std::nullopt;
    bool oneIsOne = true, oneIsUpToOne = true;
    // One is compared over the counts 0 to 1000: One exactly at n = 1 gives (n != 1), One at 0 and
    // 1 gives (n > 1), and any other pattern, such as One also at 21, gives no header.
    for (std::int64_t n = 0; n <= static_cast<std::int64_t>(kCheckedCounts); ++n) {
        const bool one = rules.Select(n) == C::One;
        oneIsOne = oneIsOne && one == (n == 1);
        oneIsUpToOne = oneIsUpToOne && one == (n <= 1);
    }
    if (oneIsOne) return PluralForms{"nplurals=2; plural=(n != 1);", {C::One, C::Other}};
    if (oneIsUpToOne) return PluralForms{"nplurals=2; plural=(n > 1);", {C::One, C::Other}};
    return std::nullopt;
}

std::optional<std::vector<TPluralCategory>> UsualCategories(std::string_view languageId,
                                                            size_t count) {
    for (const Usual& usual : kUsual) {
        // A row whose number of forms matches is preferred, so "fr" with two forms gets {One,
        // Other} from the second row, even though the three-form row comes first.
        if (Names(usual, languageId) && usual.categories.size() == count) {
            return std::vector<TPluralCategory>(usual.categories);
        }
    }
    // Without a matching row, the header derived from the rules is used, if it has the same number
    // of forms.
    std::optional<PluralForms> forms = UsualPluralForms(languageId);
    if (forms && forms->categories.size() == count) return std::move(forms->categories);
    return std::nullopt;
}

// Gives the category behind each msgstr index of `header` in `languageId`, or nothing, with
// `problem` set. A header equal to a table row for the language, blanks aside, is taken as the row
// gives it. Otherwise every count from 0 to 1000 is checked: all the counts of one form must share
// a category, every form must get some count, and no two forms may share a category.
std::optional<std::vector<TPluralCategory>> FormCategories(std::string_view header,
                                                           std::string_view languageId,
                                                           std::string& problem) {
    const std::string bare = WithoutBlanks(header);
    for (const Usual& usual : kUsual) {
        if (Names(usual, languageId) && WithoutBlanks(usual.header) == bare) {
            return std::vector<TPluralCategory>(usual.categories);
        }
    }
    std::string error;
    const std::optional<PluralExpression> expression = PluralExpression::Parse(header, error);
    if (!expression) {
        // Quoted in part: the report repeats the reason for each unit it shows, and a hostile
        // value may fill the file.
        problem = "Plural-Forms " + ExcerptUtf8(header) + ": " + error;
        return std::nullopt;
    }
    const PluralRules& rules = PluralRules::For(FromUtf8(languageId));
    constexpr int kNone = -1;
    // Both arrays are indexed by form number; kNone marks a form that no count has reached yet,
    // and `first` keeps that first count for the message.
    std::array<int, kPluralCategoryCount> seen{};  // per form, the category of its first count
    std::array<std::uint64_t, kPluralCategoryCount> first{};
    seen.fill(kNone);
    for (std::uint64_t n = 0; n <= kCheckedCounts; ++n) {
        const std::optional<int> form = expression->Form(n);
        if (!form) {
            problem = "Plural-Forms gives no form for n = " + std::to_string(n);
            return std::nullopt;
        }
        const TPluralCategory category = rules.Select(static_cast<std::int64_t>(n));
        const size_t f = static_cast<size_t>(*form);
        if (seen[f] == kNone) {
            seen[f] = static_cast<int>(category);
            first[f] = n;
        } else if (seen[f] != static_cast<int>(category)) {
            problem = "Plural-Forms gives msgstr[" + std::to_string(f) +
                      "] to n = " + std::to_string(first[f]) + " (" +
                      CategoryName(static_cast<TPluralCategory>(seen[f])) +
                      ") and to n = " + std::to_string(n) + " (" + CategoryName(category) +
                      ") in " + std::string(languageId);
            return std::nullopt;
        }
    }
    std::vector<TPluralCategory> categories;
    for (int f = 0; f < expression->Count(); ++f) {
        // A form that no count reaches, such as the third in "nplurals=3; plural=(n != 1);", has
        // no category.
        if (seen[static_cast<size_t>(f)] == kNone) {
            problem = "Plural-Forms gives msgstr[" + std::to_string(f) + "] to no count up to " +
                      std::to_string(kCheckedCounts);
            return std::nullopt;
        }
        const auto category = static_cast<TPluralCategory>(seen[static_cast<size_t>(f)]);
        // With "nplurals=3; plural=n==1?0:n==2?1:2" and rules that select Other for every count
        // but 1, forms 1 and 2 both get Other and are refused here.
        for (size_t g = 0; g < categories.size(); ++g) {
            if (categories[g] == category) {
                problem = "Plural-Forms gives msgstr[" + std::to_string(g) + "] and msgstr[" +
                          std::to_string(f) + "] both to " + CategoryName(category) + " in " +
                          std::string(languageId);
                return std::nullopt;
            }
        }
        // Categories follow form order, so categories[f] belongs to msgstr[f].
        categories.push_back(category);
    }
    return categories;
}

}  // namespace parvox::tool
