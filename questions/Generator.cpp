/*
 * Builds one question per call of `questionTick`. It copies the previous state, then reads the
 * package letters, the sign flag and the range limit. It draws operands through
 * `drawWholeOperands`, `buatoperan` and `buatoperanketiga`. Then it hands the state to the
 * generator for the question kind (missing operand, conversion, comparison or simplification),
 * which fills the display labels and the key fields of `QuestionState`. Missing-operand keys are
 * computed both as doubles and exactly. Simplification questions draw from a table built once and
 * cached per decimal separator. Any number error ends the call with a critical `Message`.
 */
#include "questions/Generator.h"

#include <cmath>
#include <map>
#include <mutex>

#include "questions/Conversions.h"
#include "questions/Draw.h"
#include "questions/Exact.h"
#include "questions/ModelCode.h"

namespace zun::questions {
namespace {

std::string fraction(int64_t numerator, int64_t denominator) {
    // Spaces around "/" give the "9 / 100" form that `exactValue` reads as a fraction.
    return wholeText(numerator) + " / " + wholeText(denominator);
}

// The smaller over the larger; `fallback` when equal.
std::string proper(int64_t p, int64_t q, const char* fallback) {
    // The comparison is signed: proper(-3, 2) gives "-3 / 2", because -3 < 2.
    if (p < q) {
        return fraction(p, q);
    }
    if (q < p) {
        return fraction(q, p);
    }
    return fallback;
}

// The larger over the smaller; `fallback` when equal.
std::string improper(int64_t p, int64_t q, const char* fallback) {
    if (p < q) {
        return fraction(q, p);
    }
    if (q < p) {
        return fraction(p, q);
    }
    return fallback;
}

// A decimal operand: 0 to 0,99 in hundredths, with the sign.
std::string decimalOperand(int16_t sign, char separator, Random& rnd) {
    // Example: sign -1 and a draw of 37 give -0.37, which is shown with the separator.
    return numberText(draw::intOf(rnd, 100) / 100 * sign, separator);
}

int64_t drawScaled(Random& rnd, int16_t L, int16_t sign) {
    // A magnitude from 0 to L - 1, with the sign applied.
    return static_cast<int64_t>(draw::intOf(rnd, L)) * sign;
}

Message tickError(NumberError e) {
    return {"Terdapat kesalahan 3 " + describe(e), std::nullopt, MessageIconKind::Critical};
}

// The whole-number operands of number type "B".
void drawWholeOperands(QuestionState& s, double L, char separator, Random& rnd) {
    s.numberKind = kWhole;
    s.display.Label1 = numberText(draw::rounded(rnd, L) * s.signs[0], separator);
    s.display.Label3 = numberText(draw::rounded(rnd, L) * s.signs[1], separator);
    s.thirdOperand = numberText(draw::rounded(rnd, L) * s.signs[2], separator);
    const NumberResult second = leadingNumber(s.display.Label3);
    if (second.ok() && second.value == 0) {
        s.display.Label3 = "1";
    }
}

}  // namespace

OperandPair buatoperan(int model, int16_t L, int16_t s1, int16_t s2, char separator, Random& rnd) {
    // All four draws happen for every model, so the random sequence does not depend on the model.
    // Zeros become the distinct values 1, 2, 5 and 6, so no fraction gets a zero denominator and
    // `proper`/`improper` fall back only on true ties.
    int64_t r1 = drawScaled(rnd, L, s1);
    int64_t r2 = drawScaled(rnd, L, s2);
    int64_t r3 = drawScaled(rnd, L, s1);
    int64_t r4 = drawScaled(rnd, L, s2);
    if (r1 == 0)
        r1 = 1;
    if (r2 == 0)
        r2 = 2;
    if (r3 == 0)
        r3 = 5;
    if (r4 == 0)
        r4 = 6;
    OperandPair pair;
    switch (model) {
        case 0:
            pair.first = proper(r1, r2, "1 / 2");
            pair.second = proper(r3, r4, "1 / 3");
            break;
        case 1:
            pair.first = improper(r1, r2, "3 / 2");
            pair.second = improper(r3, r4, "5 / 3");
            break;
        case 2:
            // Here r1 is the denominator; its zero replacement of 1 keeps the fraction defined.
            pair.first = fraction(r2, r1);
            pair.second = fraction(r4, r3);
            break;
        case 3:
            pair.first = wholeText(r1);
            pair.second = wholeText(r2);
            break;
        case 4:
        case 5:
            // Decimal models draw two more numbers after the four scaled ones.
            pair.first = decimalOperand(s1, separator, rnd);
            pair.second = decimalOperand(s2, separator, rnd);
            break;
        case 6:
            pair.first = proper(r1, r2, "1 / 2");
            pair.second = improper(r3, r4, "5 / 3");
            break;
        case 7:
            pair.first = wholeText(r1);
            pair.second = proper(r3, r4, "1 / 3");
            break;
        // Every model value other than 0 to 7 lands here as well.
        default:  // 8
            pair.first = fraction(r2, r1);
            pair.second = decimalOperand(s2, separator, rnd);
            break;
    }
    return pair;
}

std::string buatoperanketiga(int model, int16_t L, int16_t sA, int16_t sB, char separator,
                             Random& rnd) {
    // Both draws happen in every model. A zero in either one sends models 0 and 1 to their fixed
    // fraction.
    const int64_t x1 = drawScaled(rnd, L, sA);
    const int64_t x2 = drawScaled(rnd, L, sB);
    const bool bothNonZero = x1 != 0 && x2 != 0;
    switch (model) {
        case 0:
            return bothNonZero ? proper(x1, x2, "1 / 5") : "1 / 5";
        case 1:
            return bothNonZero ? improper(x1, x2, "2 / 3") : "2 / 3";
        case 2:
            // A zero denominator is replaced by 3.
            return fraction(x2, x1 == 0 ? 3 : x1);
        case 3:
            return wholeText(x2 == 0 ? 3 : x2);
        case 4:
            return decimalOperand(sA, separator, rnd);
        default:  // 5
            return decimalOperand(sB, separator, rnd);
    }
}

namespace {

// The key of a missing operand computed exactly from the numbers as shown, so that
// "? + 0,83 = 0,92" has the key 9/100 and not the binary difference 0,0900000000000001.
std::optional<Exact> exactMissingOperand(const QuestionDisplay& d, int16_t missingSide,
                                         std::string_view cText) {
    const auto c = exactValue(cText);
    const auto known = exactValue(missingSide == 0 ? d.Label1 : d.Label3);
    if (!c || !known) {
        return std::nullopt;
    }
    const std::string& op = d.Label2;
    if (missingSide == 0) {  // a op ? = c
        if (op == "+") {
            return exactOperation(*c, *known, "-");
        }
        if (op == "-") {
            return exactOperation(*known, *c, "-");
        }
        if (op == "x") {
            return exactOperation(*c, *known, "/");
        }
        // For a / ? = c, the answer is a / c. A c of 0 gives nullopt here, and the double key
        // stays in use.
        return exactOperation(*known, *c, "/");
    }
    if (op == "+") {  // ? op b = c
        return exactOperation(*c, *known, "-");
    }
    if (op == "-") {
        return exactOperation(*c, *known, "+");
    }
    if (op == "x") {
        return exactOperation(*c, *known, "/");
    }
    // Every operator other than "+", "-" and "x" is solved as "/": ? / b = c gives c × b.
    return exactOperation(*c, *known, "x");
}

}  // namespace

std::optional<NumberError> tampilsoalmodel1(QuestionState& s, char separator, Random& rnd) {
    s.clearAnswerBox = true;
    // Int(Rnd × 30) ranges over 0 to 29, which has 15 even and 15 odd values, so both sides are
    // equally likely.
    s.missingSide = static_cast<int16_t>(static_cast<int64_t>(draw::intOf(rnd, 30)) % 2);
    const std::string& label5 = s.display.Label5;
    const size_t eq = label5.find('=');
    // `questionTick` sets Label5 to "= " + third operand before calling here; without an "=" the
    // result text is empty.
    const std::string cText = eq == std::string::npos ? std::string() : label5.substr(eq + 1);
    const NumberResult c = nilaipecahan(cText);
    if (!c.ok()) {
        return c.error;
    }
    const std::string op = s.display.Label2;
    NumberResult key{0, NumberError::None};
    if (s.missingSide == 0) {  // a op ? = c
        NumberResult a = nilaipecahan(s.display.Label1);
        if (!a.ok()) {
            return a.error;
        }
        s.display.Label3 = "?";
        if (op == "+") {
            key.value = c.value - a.value;
        } else if (op == "-") {
            key.value = a.value - c.value;
        } else if (op == "x") {
            // "0 x ? = c" has no single answer, so the first operand becomes 2 both on screen and
            // in the computation.
            if (a.value == 0) {
                s.display.Label1 = "2";
                a.value = 2;
            }
            key.value = c.value / a.value;
        } else if (op == "/") {
            // `operasihitung` may return an error, for example for c = 0. That error is returned
            // at the check below.
            key = operasihitung(a.value, c.value, "/");
        }
    } else {  // ? op b = c
        NumberResult b = nilaipecahan(s.display.Label3);
        if (!b.ok()) {
            return b.error;
        }
        s.display.Label1 = "?";
        if (op == "+") {
            key.value = c.value - b.value;
        } else if (op == "-") {
            key.value = c.value + b.value;
        } else if (op == "x") {
            // "? x 0 = c" has no answer: show 2 as second operand, as the first side does.
            if (b.value == 0) {
                s.display.Label3 = "2";
                b.value = 2;
            }
            key.value = c.value / b.value;
        } else if (op == "/") {
            key.value = c.value * b.value;
        }
    }
    if (!key.ok()) {
        return key.error;
    }
    // An infinite or NaN double key is reported as Overflow.
    if (!std::isfinite(key.value)) {
        return NumberError::Overflow;
    }
    s.missingOperandKey = key.value;
    // Runs after the 0-to-2 replacements, so the exact key uses the operand actually shown. When
    // the exact key exists, its double replaces the binary result; otherwise the double key stays.
    s.missingOperandExact = exactMissingOperand(s.display, s.missingSide, cText);
    if (s.missingOperandExact) {
        s.missingOperandKey = s.missingOperandExact->toDouble();
    }
    (void)separator;
    return std::nullopt;
}

std::optional<NumberError> tampilsoal_komparasi(QuestionState& s) {
    s.display.Label5.clear();
    s.display.Label2 = "? ";
    s.display.lbbelakang = "Gunakan tanda > , < atau = ";
    s.display.lbbelakangSmall = true;
    const NumberResult a = nilaipecahan(s.display.Label1);
    if (!a.ok()) {
        return a.error;
    }
    const NumberResult b = nilaipecahan(s.display.Label3);
    if (!b.ok()) {
        return b.error;
    }
    // Compares the double values: "=" only when both read equal.
    s.comparisonKey = a.value > b.value ? ">" : (a.value < b.value ? "<" : "=");
    return std::nullopt;
}

namespace {

struct SimplificationEntry {
    double value;
    FractionResult lowest;
};

// Built on first use (a static local, initialized once even across threads). It takes i from 1 to
// 50 and d from {2, 4, 5, 8, 10, 25}, skipping each i that d divides, which gives 25 + 38 + 40 +
// 44 + 45 + 48 = 240 entries in i-major order. Values can repeat: i = 1, d = 2 and i = 2, d = 4
// both give 0,5.
const std::vector<SimplificationEntry>& simplificationEntries() {
    static const std::vector<SimplificationEntry> entries = [] {
        std::vector<SimplificationEntry> out;
        for (int i = 1; i <= 50; ++i) {
            for (int d : {2, 4, 5, 8, 10, 25}) {
                if (i % d != 0) {
                    const double v = static_cast<double>(i) / d;
                    out.push_back({v, desimalkepecahan(v)});
                }
            }
        }
        return out;
    }();
    return entries;
}

std::string compactFraction(int64_t p, int64_t q) {
    return wholeText(p) + "/" + wholeText(q);
}

}  // namespace

// One list per separator, filled once under the mutex. The returned reference stays valid because
// std::map does not move its elements. Index k matches entry k of `simplificationEntries`.
const std::vector<std::string>& simplificationDecimals(char separator) {
    static std::mutex mutex;
    static std::map<char, std::vector<std::string>> bySeparator;
    std::lock_guard<std::mutex> lock(mutex);
    auto& list = bySeparator[separator];
    if (list.empty()) {
        for (const auto& e : simplificationEntries()) {
            list.push_back(numberText(e.value, separator));
        }
    }
    return list;
}

const std::vector<std::string>& simplificationFractions() {
    // Compact "p/q" texts in lowest terms, index-matched to the entries.
    static const std::vector<std::string> list = [] {
        std::vector<std::string> out;
        for (const auto& e : simplificationEntries()) {
            out.push_back(compactFraction(e.lowest.numerator, e.lowest.denominator));
        }
        return out;
    }();
    return list;
}

void tampilsoalmenyederhanakan(QuestionState& s, int16_t subType, char separator, Random& rnd) {
    // An out-of-range sub type leaves the state untouched.
    if (subType < 0 || subType > 2) {
        return;
    }
    const auto& entries = simplificationEntries();
    const auto& decimals = simplificationDecimals(separator);
    const auto& fractions = simplificationFractions();
    const double n = static_cast<double>(entries.size());
    // Only positions of entries that exist; the last five are never asked.
    const double drawn = draw::intOf(rnd, n - 5);
    const size_t pos = drawn >= 0 && drawn < n - 5 ? static_cast<size_t>(drawn) : 0;
    const FractionResult lowest = entries[pos].lowest;
    if (!lowest.ok()) {
        return;
    }
    std::string shown;
    std::string key;
    const char* instruction = "Jawab dalam bentuk pecahan terkecil";
    if (subType == 0) {
        shown = decimals[pos];
        key = fractions[pos];
    } else if (subType == 1) {
        shown = fractions[pos];
        const NumberResult v = nilaipecahan(shown);
        if (!v.ok()) {
            return;
        }
        key = numberText(v.value, separator);
        instruction = "Jawab dalam bentuk bilangan desimal";
    } else {
        // Int(Rnd × 8) ranges from 0 to 7, and 0 and 1 become 3, so k is from 2 to 7. Example:
        // lowest 3/4 with k = 5 is shown as "15/20", with key "3/4".
        int64_t k = static_cast<int64_t>(draw::intOf(rnd, 8));
        if (k == 0 || k == 1) {
            k = 3;
        }
        shown = compactFraction(k * lowest.numerator, k * lowest.denominator);
        const NumberResult v = nilaipecahan(shown);
        if (!v.ok()) {
            return;
        }
        const FractionResult f = desimalkepecahan(v.value);
        if (!f.ok()) {
            return;
        }
        key = compactFraction(f.numerator, f.denominator);
    }
    s.display.Label1 = shown;
    s.display.lbbelakang = instruction;
    s.display.lbbelakangSmall = true;
    s.simplificationKey = key;
    s.simplificationSubType = subType;
}

TickResult questionTick(const PackageParameters& params, const QuestionState& previous,
                        char separator, Random& rnd) {
    // Works on a copy of `previous`. `fail` returns that copy with the error, so changes made
    // before the failure stay in the returned state.
    TickResult result{previous, std::nullopt};
    QuestionState& s = result.state;
    QuestionDisplay& d = s.display;
    s.clearAnswerBox = false;
    const auto fail = [&](NumberError e) {
        result.error = tickError(e);
        return result;
    };
    const PackageLetters letters = packageLetters(params.packageCode);

    if (letters.operation == "T") {
        s.operatorIndex = 0;
    } else if (letters.operation == "K") {
        s.operatorIndex = 1;
    } else if (letters.operation == "M") {
        s.operatorIndex = 2;
    } else if (letters.operation == "F") {
        // Rounding Rnd × 2 half to even gives 0, 1 or 2. Any other letter keeps the previous
        // index, which is then clamped to 0 to 3.
        s.operatorIndex = static_cast<int16_t>(draw::rounded(rnd, 2));
    }
    if (s.operatorIndex < 0 || s.operatorIndex > 3) {
        s.operatorIndex = 0;
    }
    d.Label2 = kOperators[static_cast<size_t>(s.operatorIndex)];

    if (letters.form == "S") {
        s.questionKind = kStandard;
    } else if (letters.form == "M") {
        s.questionKind = kMissingOperand;
    } else if (letters.form == "K") {
        s.questionKind = kConversion;
    } else if (letters.form == "C") {
        s.questionKind = kComparison;
    } else if (letters.form == "Q") {
        s.questionKind = kSimplification;
    } else if (letters.form == "H") {
        // Rounding Rnd × 1 gives 0 or 1 as the question kind. Any other letter keeps the previous
        // kind.
        s.questionKind = static_cast<int16_t>(draw::rounded(rnd, 1));
    }

    const NumberResult flag = leadingNumber(params.negativesFlag);
    if (!flag.ok()) {
        return fail(flag.error);
    }
    if (flag.value == 1) {
        for (auto& sign : s.signs) {
            // Rnd × 10 is rounded to 0 to 10, and an even result gives +1. A flag of 0 gives all
            // positive signs, and any other value gives all negative ones.
            sign = std::fmod(draw::rounded(rnd, 10), 2.0) == 0 ? 1 : -1;
        }
    } else if (flag.value == 0) {
        s.signs = {1, 1, 1};
    } else {
        s.signs = {-1, -1, -1};
    }

    const NumberResult limit = leadingNumber(params.rangeLimit);
    if (!limit.ok()) {
        return fail(limit.error);
    }
    const double L = limit.value;
    // Stays empty when the limit does not fit int16_t. Only the fraction and decimal draws and
    // conversions need it, and they fail with Overflow.
    const std::optional<int16_t> L16 = toInt16(L);

    const std::string& type = letters.numberType;
    if (type == "B") {
        drawWholeOperands(s, L, separator, rnd);
    } else if (type == "P" || type == "Q" || type == "H") {
        int pairModel = 5;
        int thirdModel = 4;
        bool whole = false;
        if (type == "P") {
            s.numberKind = kFraction;
            // Int(Rnd × 9) is capped at 8, giving fraction models 0 to 8. The third operand's
            // model, from 0 to 4, is drawn only after the pair.
            s.fractionModelIndex = static_cast<int16_t>(std::min(draw::intOf(rnd, 9), 8.0));
            pairModel = s.fractionModelIndex;
            thirdModel = -1;  // drawn after the pair
        } else if (type == "Q") {
            s.numberKind = kDecimal;
        } else {
            // The mixed type picks 0 or 1 as the number kind. When it is not whole, it uses
            // improper fractions for the pair and a proper fraction for the third operand.
            s.numberKind = static_cast<int16_t>(draw::rounded(rnd, 1));
            whole = s.numberKind == kWhole;
            pairModel = 1;
            thirdModel = 0;
        }
        if (whole) {
            drawWholeOperands(s, L, separator, rnd);
        } else {
            if (!L16) {
                return fail(NumberError::Overflow);
            }
            const OperandPair pair =
                buatoperan(pairModel, *L16, s.signs[0], s.signs[1], separator, rnd);
            d.Label1 = pair.first;
            d.Label3 = pair.second;
            if (thirdModel < 0) {
                thirdModel = static_cast<int>(draw::intOf(rnd, 5));
            }
            s.thirdOperand =
                buatoperanketiga(thirdModel, *L16, s.signs[2], s.signs[1], separator, rnd);
        }
    }  // "R", "S" and any other character draw nothing

    switch (s.questionKind) {
        case kStandard:
            d.lbbelakang.clear();
            d.lbbelakangSmall = false;
            d.Label5 = "=";
            // The record joins the labels without spaces.
            s.soal = d.Label1 + d.Label2 + d.Label3;
            break;
        case kMissingOperand: {
            // "= 0,16" on screen, standing apart like the other parts of the question; the
            // record keeps the compact form (12+?=30).
            d.Label5 = "= " + s.thirdOperand;
            if (const auto e = tampilsoalmodel1(s, separator, rnd)) {
                return fail(*e);
            }
            s.soal = d.Label1 + d.Label2 + d.Label3 + "=" + s.thirdOperand;
            break;
        }
        case kConversion:
            d.Label5 = "=";
            d.Label3.clear();
            if (!L16) {
                return fail(NumberError::Overflow);
            }
            tampilsoal_konversi(s, *L16, separator, rnd);
            s.soal = d.Label1 + " " + d.Label2 + " = ";
            break;
        case kComparison:
            d.Label5.clear();
            s.soal = d.Label1 + " ? " + d.Label3;
            if (const auto e = tampilsoal_komparasi(s)) {
                return fail(*e);
            }
            break;
        case kSimplification: {
            d.Label5 = "=";
            d.Label1.clear();
            d.Label2.clear();
            d.Label3.clear();
            d.lbbelakang.clear();
            // A number type that reads as 0, 1 or 2 fixes the sub type. Any other number draws one
            // of the three, and a type that fails to read ends the tick with an error.
            const NumberResult third = platformNumber(type);
            if (!third.ok()) {
                s.soal.clear();
                return fail(third.error);
            }
            int16_t subType = 0;
            if (third.value == 0 || third.value == 1 || third.value == 2) {
                subType = static_cast<int16_t>(third.value);
            } else {
                subType = static_cast<int16_t>(draw::intOf(rnd, 3));
            }
            // The labels were cleared above, so an early return inside leaves an empty question
            // with Label5 "=".
            tampilsoalmenyederhanakan(s, subType, separator, rnd);
            // The record names the number asked, so the answer list can be read back.
            s.soal = d.Label1;
            break;
        }
        default:
            break;
    }
    return result;
}

}  // namespace zun::questions
