#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "questions/Exact.h"

namespace zun::questions {

// 0 standard, 1 missing operand, 2 conversion, 3 comparison, 4 simplification.
enum QuestionKind : int16_t {
    kStandard = 0,
    kMissingOperand = 1,
    kConversion = 2,
    kComparison = 3,
    kSimplification = 4
};

// 0 whole numbers, 1 fractions, 2 decimal fractions.
enum NumberKind : int16_t { kWhole = 0, kFraction = 1, kDecimal = 2 };

// The package parameters the race screen holds (refreshed with the package row).
struct PackageParameters {
    std::string packageCode;    // kd_paket, as displayed, not trimmed
    std::string negativesFlag;  // bil_negatif as text; its leading number decides signs
    std::string rangeLimit;     // batas_atas as text; its leading number is L
    int16_t lowerBound = 0;     // batas_bawah; operands always start at 0
};

// What the race screen renders.
struct QuestionDisplay {
    std::string Label1;
    std::string Label2;
    std::string Label3;
    std::string Label5;
    std::string lbbelakang;
    bool lbbelakangSmall = false;  // instruction texts are shown in font size 10
};

// The question state the race screen keeps between ticks; everything starts at 0 or empty.
struct QuestionState {
    QuestionDisplay display;
    std::string soal;  // question text of the answer record

    int16_t operatorIndex = 0;  // into {"+", "-", "x", "/"}
    int16_t questionKind = kStandard;
    int16_t numberKind = kWhole;
    int16_t fractionModelIndex = 0;
    int16_t missingSide = 0;  // 1: first operand asked; 0: second
    double missingOperandKey = 0;
    double conversionKey = 0;
    // The same keys computed exactly from the numbers as shown; the doubles above are these
    // values rounded. Empty for a state made without them, whose doubles are then the keys.
    std::optional<Exact> missingOperandExact;
    std::optional<Exact> conversionExact;
    std::string targetUnit;
    std::string comparisonKey;
    int16_t simplificationSubType = 0;
    std::string simplificationKey;
    double fractionKeyValue = 0;  // set at marking of fraction questions

    std::array<int16_t, 3> signs = {1, 1, 1};
    std::string thirdOperand;

    // Set by the tick of a missing-operand question: the answer box is to be emptied.
    bool clearAnswerBox = false;
};

// The operator table, index 0 to 3.
inline constexpr std::array<const char*, 4> kOperators = {"+", "-", "x", "/"};

}  // namespace zun::questions
