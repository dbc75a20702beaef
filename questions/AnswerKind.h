#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zun::questions {

// The kinds the views across races count answers by, as recorded with each answer row
// (t_det_race.jenis; db/schema.sql's zun_jenis applies the same rule on the server).
enum AnswerKind : int {
    kKindWhole = 0,           // whole numbers, none negative
    kKindNegative = 1,        // whole numbers with a negative operand
    kKindMissingOperand = 2,  // "12+?=30"
    kKindFraction = 3,        // "1 / 2+1 / 3"
    kKindDecimal = 4,         // "0,25x0,4"
    kKindComparison = 5,      // "0,37 ? 0,5"
    kKindConversion = 6,      // "7 jam = "
    kKindSimplification = 7   // "3/6"
};
inline constexpr int kAnswerKinds = 8;

// Indonesian captions of the kinds, in kind order.
inline constexpr std::array<const char*, kAnswerKinds> kAnswerKindCaptions = {
    "Bilangan Bulat", "Bilangan Negatif", "Bilangan Hilang", "Pecahan",
    "Desimal",        "Komparasi",        "Konversi",        "Penyederhanaan"};

// The kind of question a question text is, over questionKindOfText's form: a standard
// question is a fraction (a bar with blanks around it), else a decimal (a digit, separator,
// digit), else negative (a minus at the start or right after an operator), else whole.
AnswerKind answerKindOfText(std::string_view soal);

// The operation the question shows ('+', '-', 'x', '/'), or 0 where it shows none
// (comparison, conversion, simplification): the first operator that is neither a sign nor
// a fraction's bar.
char operationOfText(std::string_view soal);

// The question's shape: every run of digits as "n" ("n / n+n / n"), at most 64 characters.
std::string shapeOfText(std::string_view soal);

}  // namespace zun::questions
