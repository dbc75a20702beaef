#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number texts shared by question generation and marking.
//
// "Accepted as a number" (the platform's reading of a typed or stored text), the rule every
// procedure here uses:
//   - blanks (spaces, tabs) before and after the number are ignored;
//   - one optional sign, "+" or "-";
//   - digits with at most one decimal separator, which may be "," or "." whatever the
//     chosen separator is, and at least one digit ("5", "-0,25", ".5", "5." are numbers);
//   - an optional exponent "E" or "e", an optional sign and digits ("1E-05");
//   - nothing else: no grouping separators, no blanks inside, no second separator; a value
//     too large for a double is not a number.
namespace zun::questions {

// Named failures of the number procedures; the descriptions are what the user is shown.
enum class NumberError { None, DivisionByZero, Overflow, TypeMismatch };

// "Division by zero", "Overflow", "Type mismatch"; empty for None.
std::string describe(NumberError e);

// A number or the failure that prevented it.
struct NumberResult {
    double value = 0;
    NumberError error = NumberError::None;
    bool ok() const { return error == NumberError::None; }
};

// A numerator and denominator, or the failure that prevented them.
struct FractionResult {
    int32_t numerator = 0;
    int32_t denominator = 1;
    NumberError error = NumberError::None;
    bool ok() const { return error == NumberError::None; }
};

// The text with blanks (spaces, tabs) removed at both ends.
std::string trimBlanks(std::string_view text);

// The text with every blank removed.
std::string removeBlanks(std::string_view text);

// The number text of v: up to 15 significant digits, `decimalSeparator` ("," or "."), no
// grouping, a leading "-" for negatives, "0" before the separator below 1, exponent form
// ("1E-05", "1,5E+15") below 0.0001 and from 1E+15 up. -0 is written "0".
std::string numberText(double v, char decimalSeparator);

// Whole number text of a 32-bit value ("-7").
std::string wholeText(int64_t v);

// True when the text is accepted as a number (rule above).
bool isPlatformNumber(std::string_view text);

// The value of a text accepted as a number; TypeMismatch otherwise.
NumberResult platformNumber(std::string_view text);

// The leading number of a text: leading blanks, a sign, digits and "." as decimal separator,
// stopping at the first other character; 0 when nothing is read ("5abc" 5, "abc" 0).
// Overflow when the digits do not fit a double.
NumberResult leadingNumber(std::string_view text);

// `angkalokal`: the value of a text with "," or "." as decimal separator; a text that is
// not accepted as a number (the empty text included) reads as 0. Never fails.
double angkalokal(std::string_view text);

// `angkalokal` of a computed number: written as number text and read back, so the value is
// rounded to 15 significant digits.
double angkalokal(double v);

// `nilaipecahan`: the value of a whole, decimal, fraction ("3 / 4") or mixed-number
// ("1 1/2", "-1 1/2" = -1.5) text; other texts read as `angkalokal`. A zero denominator is
// DivisionByZero; a result too large for a double is Overflow.
NumberResult nilaipecahan(std::string_view text);

// `desimalkepecahan`: the lowest-terms fraction of x found by continued fractions
// (0.125 -> 1/8, 1.5 -> 3/2). 0 gives 0/1 and a negative x the negated fraction of |x|.
// Overflow when a term does not fit 32 bits, or x is not finite.
FractionResult desimalkepecahan(double x);

// `operasihitung`: a + b, a - b, a x b or a / b for "+", "-", "x", "/"; 0 for any other
// operator text. DivisionByZero for "/" with b = 0.
NumberResult operasihitung(double a, double b, std::string_view op);

// Round half to even to a whole number.
double roundHalfEven(double x);

// A value taken as a 16-bit whole number: rounded half to even, nullopt when out of range.
std::optional<int16_t> toInt16(double v);

// Round half to even to `decimals` decimals.
double roundHalfEven(double x, int decimals);

}  // namespace zun::questions
