#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Exact rational numbers for keys computed from operands as they are shown: 0,92 - 0,83 is
// 9/100 here, not the 0,0900000000000001 that binary doubles give.
namespace zun::questions {

// A rational number in lowest terms with a positive denominator. Build it with `exact`.
struct Exact {
    int64_t numerator = 0;
    int64_t denominator = 1;

    double toDouble() const;
    bool operator==(const Exact&) const = default;
};

// numerator / denominator in lowest terms; nullopt for a zero denominator or a value that
// does not fit 64 bits.
std::optional<Exact> exact(int64_t numerator, int64_t denominator = 1);

// a + b, a - b, a x b or a / b for "+", "-", "x", "/"; nullopt on overflow, for "/" by 0
// and for any other operator.
std::optional<Exact> exactOperation(const Exact& a, const Exact& b, std::string_view op);

// The exact value of a text read as `nilaipecahan` reads it (whole numbers, decimals with ","
// or ".", exponents, fractions "9 / 100", mixed numbers "1 1/2" and "-1 1/2"; a text that is
// not a number reads as 0). nullopt when a zero denominator is written or the value does not
// fit 64 bits.
std::optional<Exact> exactValue(std::string_view text);

// The finite decimal of the value ("0,09", "-2,5", "420"), written without exponent; nullopt
// when it has none (the denominator has a prime factor other than 2 and 5).
std::optional<std::string> finiteDecimalText(const Exact& v, char decimalSeparator);

// The number text that shows a key: its finite decimal, or else the decimal of 15
// significant digits that number texts have.
std::string keyNumberText(const Exact& key, char decimalSeparator);

// A typed answer is right when its exact value is the key, or is the number text that shows
// the key (for keys without a finite decimal, such as 7/12 shown 0,583333333333333).
bool exactAnswerRight(std::string_view typed, const Exact& key);

}  // namespace zun::questions
