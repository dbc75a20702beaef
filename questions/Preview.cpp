/*
 * Turns one question state into the single-line JSON object of the question preview. previewJson
 * takes the display labels and kinds straight from the state, asks keyText for the key and
 * autoAnswer for the text an automatic answer would give, and writes every text through jsonString
 * so quotes, backslashes and control bytes are escaped.
 */
#include "questions/Preview.h"

#include <optional>

#include "questions/AutoAnswer.h"
#include "questions/Marking.h"

namespace zun::questions {

std::string jsonString(const std::string& text) {
    static const char* hex = "0123456789abcdef";
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

namespace {

// An empty optional is written as the bare JSON literal null.
std::string jsonOrNull(const std::optional<std::string>& text) {
    return text ? jsonString(*text) : "null";
}

}  // namespace

std::string previewJson(const QuestionState& s, char separator) {
    const QuestionDisplay& d = s.display;
    const AutoAnswer automatic = autoAnswer(s, separator);
    // The automatic answer's text is reported only when it would be recorded; any other outcome
    // gives null.
    const std::optional<std::string> autoText = automatic.result.outcome == MarkOutcome::Recorded
                                                    ? std::optional<std::string>(automatic.text)
                                                    : std::nullopt;
    std::string out = "{";
    out += "\"Label1\":" + jsonString(d.Label1);
    out += ",\"Label2\":" + jsonString(d.Label2);
    out += ",\"Label3\":" + jsonString(d.Label3);
    out += ",\"Label5\":" + jsonString(d.Label5);
    out += ",\"lbbelakang\":" + jsonString(d.lbbelakang);
    out += ",\"soal\":" + jsonString(s.soal);
    out += ",\"question_kind\":" + std::to_string(s.questionKind);
    out += ",\"number_kind\":" + std::to_string(s.numberKind);
    // Null for every question kind but simplification.
    out += ",\"sub_type\":" + (s.questionKind == kSimplification
                                   ? std::to_string(s.simplificationSubType)
                                   : std::string("null"));
    out += ",\"key\":" + jsonOrNull(keyText(s, separator));
    out += ",\"auto_answer\":" + jsonOrNull(autoText);
    out += "}";
    return out;
}

}  // namespace zun::questions
