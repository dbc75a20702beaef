#include "questions/AutoAnswer.h"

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

}  // namespace

AutoAnswer autoAnswer(const QuestionState& s, char separator) {
    switch (s.questionKind) {
        case 0: {
            if (s.numberKind == 1) {
                const double value = cek_operatorpecahan(s);
                const FractionResult f = desimalkepecahan(value);
                if (!f.ok()) {
                    return failed(s);
                }
                const double exact = static_cast<double>(f.numerator) / f.denominator;
                const std::string text = numberText(exact, separator);
                const NumberResult typed = nilaipecahan(text);
                if (!typed.ok()) {
                    return failed(s, text);
                }
                return answered(
                    s, text, typed.value == exact,
                    text + " atau " + wholeText(f.numerator) + "/" + wholeText(f.denominator),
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
        case 1: {
            const std::string text = numberText(s.missingOperandKey, separator);
            const NumberResult v = nilaipecahan(text);
            if (!v.ok()) {
                return failed(s, text);
            }
            return answered(s, text, v.value == s.missingOperandKey, text, s.fractionKeyValue);
        }
        case 2: {
            const std::string text = numberText(s.conversionKey, separator);
            const NumberResult v = nilaipecahan(text);
            if (!v.ok()) {
                return failed(s, text);
            }
            return answered(s, text, v.value == s.conversionKey, text + " " + s.targetUnit,
                            s.fractionKeyValue);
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
