/*
 * Checks and marks a typed answer against the question held in a QuestionState, and builds the
 * record for a skipped question. markTypedAnswer and keyText both go through the private mark.
 * mark applies passesFirstCheck first, then branches on questionKind: 0 is operand arithmetic, 1 a
 * missing operand, 2 a conversion, 3 a comparison and 4 a simplification. Each branch ends in
 * refused, failed or recorded. The fraction key value is the only state handed back: mark may
 * recompute it, and markTypedAnswer restores the incoming value for any outcome that is not
 * Recorded.
 */
#include "questions/Marking.h"

#include "questions/Exact.h"
#include "questions/NumberText.h"

namespace zun::questions {
namespace {

Message formatMessage(const char* text) {
    return {text, "Peringatan", MessageIconKind::Critical};
}

MarkResult refused(Message m, bool nextQuestion) {
    MarkResult r;
    r.outcome = MarkOutcome::Refused;
    r.nextQuestion = nextQuestion;
    r.message = std::move(m);
    return r;
}

MarkResult failed() {
    MarkResult r;
    r.outcome = MarkOutcome::Failed;
    r.nextQuestion = true;
    return r;
}

// The grade is 2 or 0, and ket follows from it through ketnilai. The fraction key value is copied
// from s, so the fraction branch gets its recomputed value back by passing a copy that holds it.
MarkResult recorded(const QuestionState& s, std::string_view typed, bool right, std::string key) {
    MarkResult r;
    r.outcome = MarkOutcome::Recorded;
    r.nextQuestion = true;
    r.record.soal = s.soal;
    r.record.jwbsiswa = std::string(typed);
    r.record.nilai = right ? 2 : 0;
    r.record.key = std::move(key);
    r.record.ket = ketnilai(r.record.nilai);
    r.fractionKeyValue = s.fractionKeyValue;
    return r;
}

}  // namespace

std::string ketnilai(int grade) {
    return grade == 2 ? "Benar" : "Salah";
}

bool passesSecondCheck(std::string_view typed) {
    return passesFirstCheck(typed, false);
}

// Only the text after the first "/" is read, and leadingNumber stops at the first character that
// is not a digit or ".". It gives 0 when there are no digits. So "3/0" is refused: its lead is 0,
// it is not "0" and it is not a number. "0,5" passes, because its lead reads as 0 but the whole
// text is a platform number. A text with no digits, such as "abc", passes only in a comparison
// question.
bool passesFirstCheck(std::string_view typed, bool comparison) {
    const size_t slash = typed.find('/');
    const std::string_view after =
        slash == std::string_view::npos ? typed : typed.substr(slash + 1);
    const NumberResult lead = leadingNumber(after);
    if (!lead.ok() || lead.value != 0) {
        return true;  // a number too large to hold is not 0 either
    }
    return typed == "0" || isPlatformNumber(typed) || comparison;
}

bool rightAgainstDoubleKey(double typed, double key) {
    // The key of a decimal question is the computed difference (0,79 - 0,09 is not 0,7 in
    // binary); what the pupil sees and must type is its number text.
    return typed == key || angkalokal(typed) == angkalokal(key);
}

std::string missingOperandKeyText(const QuestionState& s, char separator) {
    return s.missingOperandExact ? keyNumberText(*s.missingOperandExact, separator)
                                 : numberText(s.missingOperandKey, separator);
}

std::string conversionKeyText(const QuestionState& s, char separator) {
    return s.conversionExact ? keyNumberText(*s.conversionExact, separator)
                             : numberText(s.conversionKey, separator);
}

// Operands are read with nilaipecahan, so "1 1/2" and "3/4" both work. An unreadable operand, an
// operator other than + - x /, a zero divisor or an overflow keeps the stored value.
double cek_operatorpecahan(const QuestionState& s) {
    const NumberResult a = nilaipecahan(s.display.Label1);
    const NumberResult b = nilaipecahan(s.display.Label3);
    const std::string& op = s.display.Label2;
    if (!a.ok() || !b.ok() || (op != "+" && op != "-" && op != "x" && op != "/")) {
        return s.fractionKeyValue;
    }
    const NumberResult r = operasihitung(a.value, b.value, op);
    return r.ok() ? r.value : s.fractionKeyValue;
}

namespace {

MarkResult mark(const QuestionState& s, std::string_view typed, char separator) {
    // Comparison answers such as "<" have no leading number, so only the comparison flag lets them
    // past the first check.
    const bool comparison = s.questionKind == 3;
    if (!passesFirstCheck(typed, comparison)) {
        return refused(formatMessage("Format Isian tidak sesuai standar RODE"), false);
    }
    const std::string compact = removeBlanks(trimBlanks(typed));
    switch (s.questionKind) {
        case 0: {
            // Fraction question: the key is recomputed from the labels and read back through its
            // own number text, so both sides are parsed the same way. Both values are rounded to
            // four decimals, half to even, before comparing, so a key of 1/3 (0,333333333333333)
            // matches a typed 0,3333 or 1/3.
            if (s.numberKind == 1) {
                QuestionState withKey = s;
                withKey.fractionKeyValue = cek_operatorpecahan(s);
                const NumberResult typedValue = nilaipecahan(typed);
                const NumberResult keyValue =
                    nilaipecahan(numberText(withKey.fractionKeyValue, separator));
                if (!typedValue.ok() || !keyValue.ok()) {
                    return failed();
                }
                const bool right =
                    roundHalfEven(typedValue.value, 4) == roundHalfEven(keyValue.value, 4);
                return recorded(withKey, typed, right,
                                numberText(withKey.fractionKeyValue, separator));
            }
            // Labels are read with angkalokal, so an unreadable label counts as 0. An unknown
            // operator gives 0 rather than a failure. The expected value is the result rounded to
            // 15 significant digits, and it is compared exactly with the typed text read the same
            // way.
            const NumberResult r = operasihitung(angkalokal(s.display.Label1),
                                                 angkalokal(s.display.Label3), s.display.Label2);
            if (!r.ok()) {
                return failed();
            }
            const double expected = angkalokal(r.value);
            const bool right = expected == angkalokal(typed);
            std::string key = numberText(expected, separator);
            // Unless numberKind is 2, the key also carries the text of the unrounded result after
            // " atau ".
            if (s.numberKind != 2) {
                key += " atau " + numberText(r.value, separator);
            }
            return recorded(s, typed, right, key);
        }
        case 1: {
            if (!passesSecondCheck(typed)) {
                return refused(formatMessage("Format Isian tidak sesuai standar"), true);
            }
            const NumberResult v = nilaipecahan(typed);
            if (!v.ok()) {
                return failed();
            }
            const bool right = s.missingOperandExact
                                   ? exactAnswerRight(typed, *s.missingOperandExact)
                                   : rightAgainstDoubleKey(v.value, s.missingOperandKey);
            return recorded(s, typed, right, missingOperandKeyText(s, separator));
        }
        case 2: {
            const NumberResult v = nilaipecahan(typed);
            if (!v.ok()) {
                return failed();
            }
            const bool right = s.conversionExact ? exactAnswerRight(typed, *s.conversionExact)
                                                 : rightAgainstDoubleKey(v.value, s.conversionKey);
            return recorded(s, typed, right, conversionKeyText(s, separator) + " " + s.targetUnit);
        }
        case 3: {
            // Blanks are removed first, so " < " counts as "<"; this refusal carries the title
            // "Admin".
            if (compact != "=" && compact != "<" && compact != ">") {
                return refused({"Gunakan Tanda < , > atau =", "Admin", MessageIconKind::Critical},
                               true);
            }
            return recorded(s, typed, compact == s.comparisonKey, s.comparisonKey);
        }
        case 4: {
            if (!passesSecondCheck(typed)) {
                return refused(formatMessage("Format Isian tidak sesuai standar"), true);
            }
            // Sub-type 1 asks for a decimal. The text must be a platform number and is compared by
            // value, so 0,50 and 0.5 both match a key of 0,5. The other sub-types compare the
            // blank-free text with the key exactly.
            if (s.simplificationSubType == 1) {
                if (!isPlatformNumber(typed)) {
                    return refused({"Ketik dalam bentuk desimal (contoh: 4,245)", std::nullopt,
                                    MessageIconKind::Critical},
                                   true);
                }
                return recorded(s, typed, angkalokal(compact) == angkalokal(s.simplificationKey),
                                s.simplificationKey);
            }
            return recorded(s, typed, compact == s.simplificationKey, s.simplificationKey);
        }
        default:
            return failed();
    }
}

}  // namespace

// Only a recorded answer can change the caller's fraction key value.
MarkResult markTypedAnswer(const QuestionState& s, std::string_view typed, char separator) {
    MarkResult r = mark(s, typed, separator);
    if (r.outcome != MarkOutcome::Recorded) {
        r.fractionKeyValue = s.fractionKeyValue;
    }
    return r;
}

// The probe "1" passes both format checks and reads as a number, and "=" is a valid sign. A
// nullopt therefore comes only from a failed computation or an unknown question kind.
std::optional<std::string> keyText(const QuestionState& s, char separator) {
    // The key text does not depend on the answer: mark one that passes every check.
    const MarkResult r = mark(s, s.questionKind == 3 ? "=" : "1", separator);
    if (r.outcome != MarkOutcome::Recorded) {
        return std::nullopt;
    }
    return r.record.key;
}

// With skipLimit 3, counts 0, 1 and 2 are allowed and a count of 3 gets the limit message. An
// allowed skip records grade 0, "-" as answer and key, and the bypass flag.
SkipResult skipQuestion(const QuestionState& s, int skipCount, int skipLimit) {
    SkipResult r;
    if (skipCount < skipLimit) {
        r.allowed = true;
        r.record.soal = s.soal;
        r.record.jwbsiswa = "-";
        r.record.key = "-";
        r.record.bypass = true;
        r.record.nilai = 0;
        r.record.ket = "bypass";
        return r;
    }
    r.message = Message{
        "Anda Tidak Perkenankan Melewati soal lagi Maks ByPass:" + std::to_string(skipLimit),
        std::nullopt, MessageIconKind::Critical};
    return r;
}

}  // namespace zun::questions
