/*
 * Classifies question texts. The special kinds come from questionKindOfText first; the rest are
 * tested in order as fraction (" / "), decimal, negative or whole. operationOfText removes sign
 * minuses and fraction bars before taking the first operator, and shapeOfText replaces digit runs
 * with "n" and then cuts the result to 64 UTF-8 characters.
 */
#include "questions/AnswerKind.h"

#include "questions/QuestionKindOfText.h"

namespace zun::questions {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isOperator(char c) {
    return c == '+' || c == '-' || c == 'x' || c == 'X' || c == '/';
}

// A minus right after the start, an operator or "=" (blanks between allowed). A "?" before it
// is the missing operand, so the minus after it is the operation.
bool isSign(std::string_view t, size_t i) {
    // Steps back over blanks: in "5x -3" the minus follows 'x' and is a sign, in "12-5" it follows
    // '2' and is the operation.
    size_t j = i;
    while (j > 0 && t[j - 1] == ' ') {
        --j;
    }
    if (j == 0) {
        return true;
    }
    const char before = t[j - 1];
    return isOperator(before) || before == '=';
}

bool hasDecimal(std::string_view t) {
    // The loop starts at 1 and stops one short of the end so both neighbours exist; "0,25" counts,
    // while ",5" and "5." do not.
    for (size_t i = 1; i + 1 < t.size(); ++i) {
        if ((t[i] == ',' || t[i] == '.') && isDigit(t[i - 1]) && isDigit(t[i + 1])) {
            return true;
        }
    }
    return false;
}

bool hasSign(std::string_view t) {
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '-' && isSign(t, i)) {
            return true;
        }
    }
    return false;
}

// The text without sign minuses, then without fraction bars (" / "): what is left shows the
// operation alone.
std::string bare(std::string_view soal) {
    std::string noSigns;
    for (size_t i = 0; i < soal.size(); ++i) {
        if (!(soal[i] == '-' && isSign(soal, i))) {
            noSigns += soal[i];
        }
    }
    std::string out;
    for (size_t i = 0; i < noSigns.size(); ++i) {
        // "1 / 2-1 / 3" becomes "12-13", so its '-' is found and the fraction bars are not taken
        // for division; "6/3" keeps its bar and reads as division.
        if (std::string_view(noSigns).substr(i, 3) == " / ") {
            i += 2;
            continue;
        }
        out += noSigns[i];
    }
    return out;
}

}  // namespace

AnswerKind answerKindOfText(std::string_view soal) {
    switch (questionKindOfText(soal)) {
        case kMissingOperand:
            return kKindMissingOperand;
        case kConversion:
            return kKindConversion;
        case kComparison:
            return kKindComparison;
        case kSimplification:
            return kKindSimplification;
        default:
            break;
    }
    if (soal.find(" / ") != std::string_view::npos) {
        return kKindFraction;
    }
    if (hasDecimal(soal)) {
        return kKindDecimal;
    }
    return hasSign(soal) ? kKindNegative : kKindWhole;
}

char operationOfText(std::string_view soal) {
    // Comparison, conversion and simplification (kinds 5 to 7) show no operation.
    if (answerKindOfText(soal) >= kKindComparison) {
        return 0;
    }
    for (const char c : bare(soal)) {
        if (isOperator(c)) {
            // Both multiplication letters are reported as lower-case 'x'.
            return c == 'X' ? 'x' : c;
        }
    }
    return 0;
}

std::string shapeOfText(std::string_view soal) {
    std::string out;
    for (size_t i = 0; i < soal.size(); ++i) {
        if (isDigit(soal[i])) {
            while (i + 1 < soal.size() && isDigit(soal[i + 1])) {
                ++i;
            }
            // A whole run of digits becomes a single "n": "12+?=30" gives "n+?=n".
            out += 'n';
        } else {
            out += soal[i];
        }
    }
    // At most 64 characters, as the column holds them (whole UTF-8 characters).
    size_t cut = 0;
    int chars = 0;
    while (cut < out.size() && chars < 64) {
        ++cut;
        // Skips UTF-8 continuation bytes (10xxxxxx), so the cut counts characters and never splits
        // a multi-byte character.
        while (cut < out.size() && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            ++cut;
        }
        ++chars;
    }
    out.resize(cut);
    return out;
}

}  // namespace zun::questions
