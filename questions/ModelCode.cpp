/*
 * Splits and describes the "#"-separated model code of a question package. splitOnHash is the
 * common reader. splitModelCode maps its fields onto ModelCode, and packageLetters picks letters
 * from the first field by UTF-8 character. konversiku fills the six description texts in caption
 * order. It stops with the format message at the first missing field or an unreadable negatives
 * flag.
 */
#include "questions/ModelCode.h"

#include <vector>

#include "questions/NumberText.h"
#include "questions/Utf8.h"

namespace zun::questions {
namespace {

// Returns at least one field: "" gives [""], "a##b" gives ["a", "", "b"], and a trailing "#" adds
// an empty last field.
std::vector<std::string> splitOnHash(std::string_view code) {
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t hash = code.find('#', start);
        if (hash == std::string_view::npos) {
            fields.emplace_back(code.substr(start));
            return fields;
        }
        fields.emplace_back(code.substr(start, hash - start));
        start = hash + 1;
    }
}

// Removes only the space character; tabs stay.
std::string removeSpaces(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c != ' ') {
            out += c;
        }
    }
    return out;
}

Message formatError() {
    return {"Tedapat Kesalahan Periksa Kembali Format Penulisan Paket Soal", "Pesan",
            MessageIconKind::Critical};
}

}  // namespace

// Fields after the fourth are ignored.
ModelCode splitModelCode(std::string_view code) {
    const std::vector<std::string> fields = splitOnHash(code);
    ModelCode m;
    m.packageCode = fields[0];
    if (fields.size() > 1) {
        m.negativesFlag = fields[1];
    }
    if (fields.size() > 2) {
        m.rangeLimit = fields[2];
    }
    if (fields.size() > 3) {
        m.minutes = fields[3];
    }
    return m;
}

// A one-character code such as "T" gives "T" as both operation and form and leaves numberType
// empty.
PackageLetters packageLetters(std::string_view packageCode) {
    const std::vector<std::string> chars = utf8Characters(packageCode);
    PackageLetters letters;
    if (!chars.empty()) {
        letters.operation = chars.front();
        letters.form = chars.back();
    }
    if (chars.size() >= 3) {
        letters.numberType = chars[2];
    }
    return letters;
}

DescriptionResult konversiku(std::string_view code, const Description& previous) {
    DescriptionResult result{previous, std::nullopt};
    if (code.empty()) {
        return result;
    }
    auto& texts = result.description.texts;
    const std::vector<std::string> fields = splitOnHash(code);
    // Unlike splitModelCode, this trims the first field, so " T-B-S" still has T as its first
    // letter.
    const std::string field1 = trimBlanks(fields[0]);
    const std::vector<std::string> chars = utf8Characters(field1);
    const std::string first = chars.empty() ? "" : chars.front();
    const std::string third = chars.size() >= 3 ? chars[2] : "";
    const std::string last = chars.empty() ? "" : chars.back();

    // For "T-B-S#0#20#1" the texts become "Penjumlahan (+)", "Bilangan Bulat", "Standar", "Tidak
    // Ada Bil. Negatif ", "0 sampai 20" and "1 menit".
    if (first == "T") {
        texts[0] = "Penjumlahan (+)";
    } else if (first == "K") {
        texts[0] = "Pengurangan (-)";
    } else if (first == "M") {
        texts[0] = "Perkalian (X)";
    } else if (first == "X") {
        texts[0] = "";
    } else {
        texts[0] = "Tidak Dikenal";
    }

    if (third == "B") {
        texts[1] = "Bilangan Bulat";
    } else if (third == "Q") {
        texts[1] = "Pecahan Desimal";
    } else if (chars.size() >= 3) {
        texts[1] = "Tidak Dikenali";
    }  // a field shorter than three characters keeps the previous text

    if (last == "S") {
        texts[2] = "Standar";
    } else if (last == "C") {
        texts[2] = "Komparasi (>,=,<)";
    } else if (last == "M") {
        texts[2] = "Model 1 (Contoh: ? + 5 = 7)";
    } else {
        texts[2] = "Tidak Dikenali";
    }

    if (fields.size() < 2) {
        result.error = formatError();
        return result;
    }
    // The flag is matched as text for texts[3] but read as a number for texts[4]. So "1.0" shows
    // "Tidak Dikenali" yet gives "-20 sampai +20" for a limit of 20. A flag of "x" stops with the
    // format message after texts[3] is set.
    const std::string flag = removeSpaces(fields[1]);
    if (flag == "1") {
        texts[3] = "Ada Bilangan Negatif";
    } else if (flag == "0") {
        texts[3] = "Tidak Ada Bil. Negatif ";
    } else {
        texts[3] = "Tidak Dikenali";
    }

    if (fields.size() < 3) {
        result.error = formatError();
        return result;
    }
    const std::string limit = removeSpaces(fields[2]);
    const NumberResult flagValue = platformNumber(flag);
    if (!flagValue.ok()) {
        result.error = formatError();
        return result;
    }
    if (flagValue.value == 1) {
        texts[4] = "-" + limit + " sampai " + "+" + limit;
    } else if (flagValue.value == 0) {
        texts[4] = "0 sampai " + limit;
    } else {
        texts[4] = "Tidak Dikenali";
    }

    if (fields.size() < 4) {
        result.error = formatError();
        return result;
    }
    texts[5] = removeSpaces(fields[3]) + " menit";
    return result;
}

}  // namespace zun::questions
