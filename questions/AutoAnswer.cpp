#include "questions/AutoAnswer.h"

#include "questions/Exact.h"
#include "questions/NumberText.h"

namespace zun::questions {
namespace {

AutoAnswer answered(const QuestionState& s, std::string text, bool right, std::string key,
                    double fractionKeyValue) {
    AutoAnswer a;
    a.text = std::move(text);
    a.result.outcome = MarkOutcome::Recorded;
    a.result.nextQuestion = true;
    a.result.record.soal = s.soal;
    a.result.record.jwbsiswa = a.text;
    a.result.record.nilai = right ? 2 : 0;
    a.result.record.key = std::move(key);
    a.result.record.ket = ketnilai(a.result.record.nilai);
    a.result.fractionKeyValue = fractionKeyValue;
    return a;
}

AutoAnswer failed(const QuestionState& s, std::string text = {}) {
    AutoAnswer a;
    a.text = std::move(text);
    a.result.outcome = MarkOutcome::Failed;
    a.result.nextQuestion = true;
    a.result.fractionKeyValue = s.fractionKeyValue;
    return a;
}

// Label1 op Label3 computed exactly, when the operands and the operator allow it.
std::optional<Exact> exactFractionKey(const QuestionState& s) {
    const auto a = exactValue(s.display.Label1);
    const auto b = exactValue(s.display.Label3);
    return a && b ? exactOperation(*a, *b, s.display.Label2) : std::nullopt;
}

}  // namespace

AutoAnswer autoAnswer(const QuestionState& s, char separator) {
    switch (s.questionKind) {
        case 0: {
            if (s.numberKind == 1) {
                const double value = cek_operatorpecahan(s);
                // The fraction comes from the operands as shown; continued fractions of the
                // double give up on large denominators (572/698 + 619/982).
                std::optional<Exact> f = exactFractionKey(s);
                if (!f) {
                    const FractionResult approximated = desimalkepecahan(value);
                    if (!approximated.ok()) {
                        return failed(s);
                    }
                    f = exact(approximated.numerator, approximated.denominator);
                }
                const std::string text = numberText(f->toDouble(), separator);
                // Graded as the same text typed by hand: one third written to 15 digits is
                // right for a pupil, so it is for the automatic answer too.
                const MarkResult typed = markTypedAnswer(s, text, separator);
                if (typed.outcome != MarkOutcome::Recorded) {
                    return failed(s, text);
                }
                return answered(
                    s, text, typed.record.nilai == 2,
                    text + " atau " + wholeText(f->numerator) + "/" + wholeText(f->denominator),
                    value);
            }
            // Whole and decimal questions: marked exactly as a typed answer.
            const NumberResult r = operasihitung(angkalokal(s.display.Label1),
                                                 angkalokal(s.display.Label3), s.display.Label2);
            if (!r.ok()) {
                return failed(s);
            }
            const std::string text = numberText(r.value, separator);
            const MarkResult m = markTypedAnswer(s, text, separator);
            if (m.outcome != MarkOutcome::Recorded) {
                return failed(s, text);
            }
            return answered(s, text, m.record.nilai == 2, m.record.key, s.fractionKeyValue);
        }
        case 1:
        case 2: {
            // The key as shown, marked as the same text typed by hand would be.
            const std::string text = s.questionKind == 1 ? missingOperandKeyText(s, separator)
                                                         : conversionKeyText(s, separator);
            const MarkResult m = markTypedAnswer(s, text, separator);
            if (m.outcome != MarkOutcome::Recorded) {
                return failed(s, text);
            }
            return answered(s, text, m.record.nilai == 2, m.record.key, s.fractionKeyValue);
        }
        case 3: {
            const std::string compact = removeBlanks(trimBlanks(s.comparisonKey));
            return answered(s, s.comparisonKey, compact == s.comparisonKey, s.comparisonKey,
                            s.fractionKeyValue);
        }
        case 4: {
            if (s.simplificationKey.empty()) {
                return failed(s);  // no simplification question has been made yet
            }
            if (s.simplificationSubType == 1) {
                const std::string text = numberText(angkalokal(s.simplificationKey), separator);
                return answered(s, text, angkalokal(text) == angkalokal(s.simplificationKey),
                                s.simplificationKey, s.fractionKeyValue);
            }
            const std::string text = s.simplificationKey;
            return answered(s, text, removeBlanks(trimBlanks(text)) == s.simplificationKey,
                            s.simplificationKey, s.fractionKeyValue);
        }
        default:
            return failed(s);
    }
}

}  // namespace zun::questions
