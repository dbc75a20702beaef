#include "questions/QuestionKindOfText.h"

namespace zun::questions {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits, then optionally one separator ("," "." or "/") and more digits: the numbers a
// simplification question shows. Standard questions always hold an operator between two
// operands, and their fractions are written with blanks around the slash.
bool isLoneNumber(std::string_view t) {
    size_t i = 0;
    const auto digits = [&] {
        const size_t start = i;
        while (i < t.size() && isDigit(t[i])) {
            ++i;
        }
        return i > start;
    };
    if (!digits()) {
        return false;
    }
    if (i < t.size() && (t[i] == ',' || t[i] == '.' || t[i] == '/')) {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    return i == t.size();
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && t.back() == ' ') {
        t.remove_suffix(1);
    }
    return t;
}

}  // namespace

QuestionKind questionKindOfText(std::string_view soal) {
    const bool asks = soal.find('?') != std::string_view::npos;
    if (soal.find('=') != std::string_view::npos) {
        return asks ? kMissingOperand : kConversion;
    }
    // A comparison sets its question mark apart; a standard question may show the "?" a
    // missing-operand question left in an operand it did not draw again.
    if (soal.find(" ? ") != std::string_view::npos) {
        return kComparison;
    }
    const std::string_view t = trimmed(soal);
    if (t.empty() || isLoneNumber(t)) {
        return kSimplification;
    }
    return kStandard;
}

}  // namespace zun::questions
