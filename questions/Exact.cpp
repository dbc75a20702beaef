/*
 * Exact rational arithmetic and the reading of answer texts into exact values. Every arithmetic
 * step goes through the checked `times` and `plus`, and every result goes through `exact`, which
 * reduces it and makes the denominator positive, so any overflow becomes nullopt instead of a
 * wrong value. `readDecimal` turns digits, separator and exponent into digits × 10^power.
 * `exactValue` adds whole fractions and mixed numbers on top of it. `exactAnswerRight` compares a
 * typed answer first as an exact value, then against the key's shown text, and last as a double.
 */
#include "questions/Exact.h"

#include <numeric>

#include "questions/NumberText.h"

namespace zun::questions {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Uses the GCC/Clang overflow builtin: nullopt when the true product does not fit in int64_t.
std::optional<int64_t> times(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_mul_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

std::optional<int64_t> plus(int64_t a, int64_t b) {
    int64_t r = 0;
    if (__builtin_add_overflow(a, b, &r)) {
        return std::nullopt;
    }
    return r;
}

// Works over the least common denominator. Example 1/4 + 1/6: g = 2, den = 2 × 6 = 12, left = 1 ×
// 3 = 3, right = 1 × 2 = 2, which gives 5/12.
std::optional<Exact> add(const Exact& a, const Exact& b) {
    // Over the least common denominator, so sums of hundredths stay small.
    const int64_t g = std::gcd(a.denominator, b.denominator);
    const auto den = times(a.denominator / g, b.denominator);
    const auto left = times(a.numerator, b.denominator / g);
    const auto right = times(b.numerator, a.denominator / g);
    if (!den || !left || !right) {
        return std::nullopt;
    }
    const auto num = plus(*left, *right);
    return num ? exact(*num, *den) : std::nullopt;
}

std::optional<Exact> negate(const Exact& a) {
    // -INT64_MIN does not fit in int64_t.
    if (a.numerator == INT64_MIN) {
        return std::nullopt;
    }
    return Exact{-a.numerator, a.denominator};
}

// Example 2/3 x 9/4: g1 = gcd(2, 4) = 2 and g2 = gcd(9, 3) = 3. That gives num = 1 × 3 = 3 and den
// = 1 × 2 = 2, so 3/2 is reached without forming 18/12.
std::optional<Exact> multiply(const Exact& a, const Exact& b) {
    // Cross-cancel first: both factors are in lowest terms already.
    const int64_t g1 = std::gcd(a.numerator, b.denominator);
    const int64_t g2 = std::gcd(b.numerator, a.denominator);
    const auto num = times(g1 ? a.numerator / g1 : 0, g2 ? b.numerator / g2 : 0);
    const auto den = times(a.denominator / (g2 ? g2 : 1), b.denominator / (g1 ? g1 : 1));
    if (!num || !den) {
        return std::nullopt;
    }
    return exact(*num, *den);
}

std::optional<Exact> divide(const Exact& a, const Exact& b) {
    if (b.numerator == 0) {
        return std::nullopt;
    }
    // `exact` moves a negative sign to the numerator: dividing by -2/3 multiplies by -3/2.
    const auto reciprocal = exact(b.denominator, b.numerator);
    return reciprocal ? multiply(a, *reciprocal) : std::nullopt;
}

// A decimal number read from text: sign, digits, an optional separator and digits, and an
// optional exponent.
struct Reading {
    std::optional<Exact> value;
    size_t end = 0;     // where the reading stopped
    bool read = false;  // at least one digit
};

// `comma` also takes "," as separator; `exponent` takes "E"/"e" and digits after the number.
Reading readDecimal(std::string_view t, size_t i, bool comma, bool exponent) {
    // Worked example "0,50" with `comma`: digits "050", fractionDigits 2, power -2. The trailing
    // zero is dropped, giving "05" and power -1. Reading from the first non-zero digit gives n = 5
    // and den = 10, which `exact` reduces to 1/2.
    Reading r;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    std::string digits;  // whole and fraction digits together
    int64_t fractionDigits = 0;
    bool any = false;
    while (i < t.size() && isDigit(t[i])) {
        digits += t[i++];
        any = true;
    }
    if (i < t.size() && (t[i] == '.' || (comma && t[i] == ','))) {
        const size_t separator = i++;
        bool fraction = false;
        while (i < t.size() && isDigit(t[i])) {
            digits += t[i++];
            ++fractionDigits;
            fraction = true;
        }
        // Backing up leaves `end` on the separator, so a caller checking for leftover text sees
        // it.
        if (!any && !fraction) {
            i = separator;  // a lone separator is no number
        }
        any = any || fraction;
    }
    r.end = i;
    r.read = any;
    // With no digits the value is 0 and `read` is false. `end` may still have moved past a sign.
    if (!any) {
        r.value = Exact{};
        return r;
    }
    int64_t power = -fractionDigits;
    // An "e" is taken only when digits follow it; otherwise `end` stays before the "e". The
    // exponent is capped at 1,000,000 so that `e` cannot overflow. Such powers then fail in the
    // scaling loops below.
    if (exponent && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
            negativeExponent = t[j] == '-';
            ++j;
        }
        if (j < t.size() && isDigit(t[j])) {
            int64_t e = 0;
            while (j < t.size() && isDigit(t[j])) {
                e = std::min<int64_t>(e * 10 + (t[j++] - '0'), 1'000'000);
            }
            power += negativeExponent ? -e : e;
            r.end = j;
        }
    }
    // Trailing zeros and leading zeros carry no value; dropping them keeps 0,50000 small.
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    // A digit string of only zeros, or an empty one, is exactly 0.
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        r.value = Exact{};
        return r;
    }
    // On overflow `end` and `read` are already set, so the caller can tell "too large" (value
    // nullopt) from "not a number".
    int64_t n = 0;
    for (size_t k = first; k < digits.size(); ++k) {
        const auto scaled = times(n, 10);
        const auto next = scaled ? plus(*scaled, digits[k] - '0') : std::nullopt;
        if (!next) {
            return r;  // value stays nullopt: too many digits
        }
        n = *next;
    }
    int64_t den = 1;
    // Example "2.5e3": digits "25", power -1 + 3 = 2, so n becomes 2500 and den stays 1.
    for (; power > 0; --power) {
        const auto m = times(n, 10);
        if (!m) {
            return r;
        }
        n = *m;
    }
    for (; power < 0; ++power) {
        const auto m = times(den, 10);
        if (!m) {
            return r;
        }
        den = *m;
    }
    r.value = exact(negative ? -n : n, den);
    return r;
}

// The leading number of `leadingNumber`: blanks, a sign, digits and "." as separator.
std::optional<Exact> leading(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    // No comma and no exponent. Reading stops at the first character that cannot continue the
    // number, so "100 x" gives 100.
    return readDecimal(text, i, false, false).value;
}

// A text accepted as a number, or 0 for any other text (as `angkalokal` reads it).
std::optional<Exact> platformExact(std::string_view text) {
    // A text not accepted as a number counts as 0. An accepted text must be read to its very end,
    // or the result is nullopt.
    if (!isPlatformNumber(text)) {
        return Exact{};
    }
    const std::string t = trimBlanks(text);
    const Reading r = readDecimal(t, 0, true, true);
    return r.end == t.size() ? r.value : std::nullopt;
}

}  // namespace

double Exact::toDouble() const {
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

std::optional<Exact> exact(int64_t numerator, int64_t denominator) {
    // INT64_MIN is refused because flipping its sign would overflow. std::gcd of 0 and d is |d|,
    // so 0/d always becomes 0/1. Example: 6/-4 becomes 3/-2 and then -3/2.
    if (denominator == 0 || numerator == INT64_MIN || denominator == INT64_MIN) {
        return std::nullopt;
    }
    const int64_t g = std::gcd(numerator, denominator);
    numerator /= g;
    denominator /= g;
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    return Exact{numerator, denominator};
}

std::optional<Exact> exactOperation(const Exact& a, const Exact& b, std::string_view op) {
    if (op == "+") {
        return add(a, b);
    }
    if (op == "-") {
        // Subtraction is done as a + (-b).
        const auto minusB = negate(b);
        return minusB ? add(a, *minusB) : std::nullopt;
    }
    if (op == "x") {
        return multiply(a, b);
    }
    if (op == "/") {
        return divide(a, b);
    }
    return std::nullopt;
}

std::optional<Exact> exactValue(std::string_view text) {
    const std::string t = trimBlanks(text);
    const size_t slash = t.find('/');
    if (slash == std::string::npos) {
        return platformExact(t);
    }
    // `leading` skips the blanks after the slash, so "9 / 100" reads 100 as the denominator.
    const auto denominator = leading(std::string_view(t).substr(slash + 1));
    if (!denominator || denominator->numerator == 0) {
        return std::nullopt;
    }
    const std::string head = trimBlanks(std::string_view(t).substr(0, slash));
    // The first blank in the trimmed head splits a mixed number: "1 1" becomes whole 1 and
    // numerator 1.
    size_t blank = std::string::npos;
    for (size_t i = 0; i < head.size(); ++i) {
        if (isBlank(head[i])) {
            blank = i;
            break;
        }
    }
    if (blank == std::string::npos) {
        const auto numerator = leading(head);
        return numerator ? divide(*numerator, *denominator) : std::nullopt;
    }
    const auto whole = leading(std::string_view(head).substr(0, blank));
    const auto numerator = leading(std::string_view(head).substr(blank + 1));
    if (!whole || !numerator) {
        return std::nullopt;
    }
    const auto part = divide(*numerator, *denominator);
    if (!part) {
        return std::nullopt;
    }
    // A mixed number takes the sign of its whole part: -1 1/2 is -1.5.
    return exactOperation(*whole, *part, head[0] == '-' ? "-" : "+");
}

std::optional<std::string> finiteDecimalText(const Exact& v, char separator) {
    // The value has a finite decimal exactly when its denominator has no prime factors but 2 and
    // 5. Denominators from `exact` are at least 1, so these loops end.
    int64_t rest = v.denominator;
    while (rest % 2 == 0) {
        rest /= 2;
    }
    while (rest % 5 == 0) {
        rest /= 5;
    }
    // A denominator up to INT64_MAX / 10 keeps `remainder * 10` in range, since the remainder is
    // always below the denominator.
    if (rest != 1 || v.denominator > INT64_MAX / 10 || v.numerator == INT64_MIN) {
        return std::nullopt;
    }
    const int64_t magnitude = v.numerator < 0 ? -v.numerator : v.numerator;
    std::string out = v.numerator < 0 ? "-" : "";
    out += std::to_string(magnitude / v.denominator);
    int64_t remainder = magnitude % v.denominator;
    if (remainder != 0) {
        out += separator;
        // Long division. Example 9/100: whole part 0 and remainder 9; then 90 / 100 gives digit 0
        // with remainder 90, and 900 / 100 gives digit 9 with remainder 0. The result is "0.09".
        while (remainder != 0) {
            remainder *= 10;
            out += static_cast<char>('0' + remainder / v.denominator);
            remainder %= v.denominator;
        }
    }
    return out;
}

std::string keyNumberText(const Exact& key, char separator) {
    if (auto text = finiteDecimalText(key, separator)) {
        return *text;
    }
    return numberText(key.toDouble(), separator);
}

bool exactAnswerRight(std::string_view typed, const Exact& key) {
    const auto value = exactValue(typed);
    if (value && *value == key) {
        return true;
    }
    // A key with a finite decimal is shown exactly, so only the exact match above counts.
    if (finiteDecimalText(key, '.')) {
        return false;  // shown as exactly the key
    }
    // Example 7/12 shown as "0.583333333333333": a typed "0,583333333333333" reads as the same
    // exact value, even though it is not 7/12.
    const std::string shownText = keyNumberText(key, '.');
    const auto shown = exactValue(shownText);
    if (value && shown) {
        return *value == *shown;
    }
    // 1,53590956564477E-05 (1/65108) has more decimals than 64 bits hold: the same text
    // reads as the same double.
    const NumberResult typedNumber = nilaipecahan(typed);
    const NumberResult shownNumber = platformNumber(shownText);
    return typedNumber.ok() && shownNumber.ok() && typedNumber.value == shownNumber.value;
}

}  // namespace zun::questions
