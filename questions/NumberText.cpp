#include "questions/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

namespace zun::questions {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The parts of a decimal number read from text, before conversion to a double.
struct Digits {
    bool negative = false;
    std::string whole;     // digits before the separator
    std::string fraction;  // digits after it
    long long exponent = 0;
};

// Converts the parts to a double. Overflow when too large; a too small value is 0.
NumberResult toDouble(const Digits& d) {
    // The sign is applied after conversion, and an empty whole part becomes "0", so the text for
    // from_chars always starts with a digit. For example, "-,5" converts "0.5" and returns -0.5.
    std::string text = d.whole.empty() ? "0" : d.whole;
    if (!d.fraction.empty()) {
        text += '.';
        text += d.fraction;
    }
    if (d.exponent != 0) {
        text += 'e';
        text += std::to_string(d.exponent);
    }
    double value = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        // Decimal magnitude of the first significant digit decides overflow or underflow.
        long long magnitude = 0;
        // "1e400" has magnitude 1, and 1 + 400 > 0, so it gives Overflow. "0,0005e-400" has
        // magnitude -3, since its first non-zero fraction digit is at index 3, so it comes back as
        // 0 without error.
        const size_t firstWhole = d.whole.find_first_not_of('0');
        if (firstWhole != std::string::npos) {
            magnitude = static_cast<long long>(d.whole.size() - firstWhole);
        } else {
            const size_t firstFraction = d.fraction.find_first_not_of('0');
            if (firstFraction == std::string::npos) {
                return {0, NumberError::None};
            }
            magnitude = -static_cast<long long>(firstFraction);
        }
        if (magnitude + d.exponent > 0) {
            return {0, NumberError::Overflow};
        }
        return {0, NumberError::None};
    }
    if (ec != std::errc{}) {
        return {0, NumberError::TypeMismatch};
    }
    return {d.negative ? -value : value, NumberError::None};
}

// Reads a number accepted by the platform rule; nullopt when the text is not one.
std::optional<Digits> readPlatformDigits(std::string_view text) {
    // After trimming, this accepts an optional sign, then digits with an optional "," or "."
    // fraction, with at least one digit in all. An optional e or E exponent may follow, with its
    // own sign and at least one digit. Anything left over rejects the text. So "-3,5", ",5" and
    // "1.5e3" are read, while "-", "1e", "1,2,3" and "12abc" are not.
    const std::string t = trimBlanks(text);
    size_t i = 0;
    Digits d;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        d.negative = t[i] == '-';
        ++i;
    }
    while (i < t.size() && isDigit(t[i])) {
        d.whole += t[i++];
    }
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        ++i;
        while (i < t.size() && isDigit(t[i])) {
            d.fraction += t[i++];
        }
    }
    if (d.whole.empty() && d.fraction.empty()) {
        return std::nullopt;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            negativeExponent = t[i] == '-';
            ++i;
        }
        if (i >= t.size() || !isDigit(t[i])) {
            return std::nullopt;
        }
        long long e = 0;
        while (i < t.size() && isDigit(t[i])) {
            e = std::min<long long>(e * 10 + (t[i++] - '0'), 1'000'000'000LL);
        }
        d.exponent = negativeExponent ? -e : e;
    }
    if (i != t.size()) {
        return std::nullopt;
    }
    return d;
}

}  // namespace

std::string describe(NumberError e) {
    switch (e) {
        case NumberError::None:
            return {};
        case NumberError::DivisionByZero:
            return "Division by zero";
        case NumberError::Overflow:
            return "Overflow";
        case NumberError::TypeMismatch:
            return "Type mismatch";
    }
    return {};
}

std::string trimBlanks(std::string_view text) {
    size_t b = 0;
    size_t e = text.size();
    while (b < e && isBlank(text[b])) {
        ++b;
    }
    while (e > b && isBlank(text[e - 1])) {
        --e;
    }
    return std::string(text.substr(b, e - b));
}

std::string removeBlanks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isBlank(c)) {
            out += c;
        }
    }
    return out;
}

std::string numberText(double v, char decimalSeparator) {
    if (std::isnan(v)) {
        return "NaN";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-Infinity" : "Infinity";
    }
    if (v == 0) {
        return "0";
    }
    // 15 significant digits in scientific form: d.dddddddddddddde[+-]x
    char buf[64];
    // Scientific form with 14 fraction digits gives 15 significant digits, already rounded. The
    // digits are then taken without the point, trailing zeros are dropped, and the digits are
    // placed by the exponent. With ",": 1234.5 has digits "12345" and exponent 3, giving "1234,5".
    // 2500 pads "25" to "2500", and 0.05 (exponent -2) becomes "0,05". 1e20 gives "1E+20" and
    // 0.00001 gives "1E-05".
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i) {
        if (isDigit(sci[i])) {
            digits += sci[i];
        }
    }
    const int exponent = std::atoi(sci.c_str() + ePos + 1);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    std::string out = v < 0 ? "-" : "";
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        const int a = std::abs(exponent);
        if (a < 10) {
            out += '0';
        }
        out += std::to_string(a);
        return out;
    }
    if (exponent >= 0) {
        const size_t wholeDigits = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= wholeDigits) {
            out += digits + std::string(wholeDigits - digits.size(), '0');
        } else {
            out += digits.substr(0, wholeDigits);
            out += decimalSeparator;
            out += digits.substr(wholeDigits);
        }
        return out;
    }
    out += '0';
    out += decimalSeparator;
    out += std::string(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
    return out;
}

std::string wholeText(int64_t v) {
    return std::to_string(v);
}

bool isPlatformNumber(std::string_view text) {
    return platformNumber(text).ok();
}

// A number too large for a double is reported as TypeMismatch, not Overflow; one too small to hold
// reads as 0.
NumberResult platformNumber(std::string_view text) {
    const auto digits = readPlatformDigits(text);
    if (!digits) {
        return {0, NumberError::TypeMismatch};
    }
    NumberResult r = toDouble(*digits);
    if (r.error == NumberError::Overflow) {
        r.error = NumberError::TypeMismatch;  // not a number the platform can hold
    }
    return r;
}

// Reads only the number at the start of the text, after blanks: an optional sign, digits and a "."
// fraction. It takes no "," and no exponent, and it ignores whatever follows. " 3abc" gives 3,
// "12,5" gives 12, and a text without digits gives 0 with no error. Only a digit run too long for
// a double fails, with Overflow.
NumberResult leadingNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    Digits d;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        d.negative = text[i] == '-';
        ++i;
    }
    while (i < text.size() && isDigit(text[i])) {
        d.whole += text[i++];
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            d.fraction += text[i++];
        }
    }
    if (d.whole.empty() && d.fraction.empty()) {
        return {0, NumberError::None};
    }
    return toDouble(d);
}

double angkalokal(std::string_view text) {
    const NumberResult r = platformNumber(text);
    return r.ok() ? r.value : 0.0;
}

// Rounds to 15 significant digits through the number text: 0.30000000000000004 comes back as 0.3.
double angkalokal(double v) {
    return angkalokal(numberText(v, '.'));
}

// Without "/", the text is read by angkalokal, so an unreadable text is 0 with no error. With "/",
// the denominator is the leading number after it, and 0 gives DivisionByZero. The part before "/"
// is a numerator, or a whole part and a numerator split at its first blank: "3/4" is 0.75 and "2
// 3/4" is 2.75. leadingNumber reads these parts, so "1,5/2" takes 1 as its numerator.
NumberResult nilaipecahan(std::string_view text) {
    const std::string t = trimBlanks(text);
    const size_t slash = t.find('/');
    if (slash == std::string::npos) {
        return {angkalokal(t), NumberError::None};
    }
    const NumberResult denominator = leadingNumber(std::string_view(t).substr(slash + 1));
    if (!denominator.ok()) {
        return denominator;
    }
    if (denominator.value == 0) {
        return {0, NumberError::DivisionByZero};
    }
    const std::string head = trimBlanks(std::string_view(t).substr(0, slash));
    size_t blank = std::string::npos;
    for (size_t i = 0; i < head.size(); ++i) {
        if (isBlank(head[i])) {
            blank = i;
            break;
        }
    }
    double result = 0;
    if (blank == std::string::npos) {
        const NumberResult numerator = leadingNumber(head);
        if (!numerator.ok()) {
            return numerator;
        }
        result = numerator.value / denominator.value;
    } else {
        const NumberResult whole = leadingNumber(std::string_view(head).substr(0, blank));
        const NumberResult numerator = leadingNumber(std::string_view(head).substr(blank + 1));
        if (!whole.ok()) {
            return whole;
        }
        if (!numerator.ok()) {
            return numerator;
        }
        const double part = numerator.value / denominator.value;
        // A mixed number takes the sign of its whole part: -1 1/2 is -1.5.
        result = head[0] == '-' ? whole.value - part : whole.value + part;
    }
    if (!std::isfinite(result)) {
        return {0, NumberError::Overflow};
    }
    return {result, NumberError::None};
}

// The first term is floor(1 / |x|), so the expansion is of 1 / |x|, and folding back yields p/q =
// |x|. Expansion stops once the remainder is about 2e-6 or less. For 0.75, 1/0.75 gives term 1
// with remainder 1/3, and 3 gives term 3 with remainder near 0. The terms are [1, 3], and folding
// from p = 1, q = 3 gives p = 3, q = 3·1 + 1 = 4.
FractionResult desimalkepecahan(double x) {
    if (!std::isfinite(x)) {
        return {0, 1, NumberError::Overflow};
    }
    if (x == 0) {
        return {0, 1, NumberError::None};
    }
    const bool negative = x < 0;
    // The continued-fraction terms, first to last, then folded back from the last.
    std::vector<double> wholes;
    double rest = std::fabs(x);
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    for (int depth = 0;; ++depth) {
        if (depth > 64) {
            return {0, 1, NumberError::Overflow};
        }
        const double y = 1.0 / rest;
        const double w = std::floor(y);
        const double f = std::fabs(y) - std::floor(std::fabs(y));
        if (!std::isfinite(y) || w > kMax) {
            return {0, 1, NumberError::Overflow};
        }
        wholes.push_back(w);
        if (1.0 / (f + 1e-16) >= 500000) {
            break;
        }
        rest = f;
    }
    int64_t p = 1;
    int64_t q = static_cast<int64_t>(wholes.back());
    // Every term and every q before a step is at most the int32 maximum, so q·w + p fits in int64
    // before the check against kMax.
    for (size_t i = wholes.size() - 1; i-- > 0;) {
        const int64_t np = q;
        const int64_t nq = q * static_cast<int64_t>(wholes[i]) + p;
        if (nq > kMax || np > kMax) {
            return {0, 1, NumberError::Overflow};
        }
        p = np;
        q = nq;
    }
    if (q == 0) {
        // |x| of 500000 and more has no fractional part worth a term: a whole number.
        const double whole = roundHalfEven(std::fabs(x));
        if (whole > kMax) {
            return {0, 1, NumberError::Overflow};
        }
        p = static_cast<int64_t>(whole);
        q = 1;
    }
    return {static_cast<int32_t>(negative ? -p : p), static_cast<int32_t>(q), NumberError::None};
}

// Takes "+", "-", "x" and "/". Any other operator gives 0 with no error, a zero divisor gives
// DivisionByZero, and a non-finite result gives Overflow.
NumberResult operasihitung(double a, double b, std::string_view op) {
    double r = 0;
    if (op == "+") {
        r = a + b;
    } else if (op == "-") {
        r = a - b;
    } else if (op == "x") {
        r = a * b;
    } else if (op == "/") {
        if (b == 0) {
            return {0, NumberError::DivisionByZero};
        }
        r = a / b;
    } else {
        return {0, NumberError::None};
    }
    if (!std::isfinite(r)) {
        return {0, NumberError::Overflow};
    }
    return {r, NumberError::None};
}

// Only an exact .5 goes to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, odd)
// gives -2. Non-finite values pass through.
double roundHalfEven(double x) {
    if (!std::isfinite(x)) {
        return x;
    }
    const double r = std::floor(x);
    const double diff = x - r;
    if (diff > 0.5) {
        return r + 1;
    }
    if (diff < 0.5) {
        return r;
    }
    return std::fmod(r, 2.0) == 0 ? r : r + 1;
}

// 2.71828 at 4 decimals scales to 27182.8, rounds to 27183 and gives 2.7183. When the scaled value
// is not finite, x comes back unrounded.
double roundHalfEven(double x, int decimals) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = x * scale;
    if (!std::isfinite(scaled)) {
        return x;
    }
    return roundHalfEven(scaled) / scale;
}

}  // namespace zun::questions

namespace zun::questions {

// Rounds half to even, then requires -32768 to 32767. 32767.5 rounds to 32768 and fails, while
// -32768.5 rounds to the even -32768 and fits. The negated test also rejects NaN.
std::optional<int16_t> toInt16(double v) {
    const double r = roundHalfEven(v);
    if (!(r >= -32768 && r <= 32767)) {
        return std::nullopt;
    }
    return static_cast<int16_t>(r);
}

}  // namespace zun::questions
