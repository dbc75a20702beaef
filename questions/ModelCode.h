#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "questions/Message.h"

namespace zun::questions {

// The four "#"-separated fields of a model code such as "T-B-S#0#20#1". Fields the code
// does not have are nullopt.
struct ModelCode {
    std::string packageCode;  // field 1 as written (not trimmed)
    std::optional<std::string> negativesFlag;
    std::optional<std::string> rangeLimit;
    std::optional<std::string> minutes;
};

// Splits a model code on "#". Never fails; the empty text gives an empty package code.
ModelCode splitModelCode(std::string_view code);

// The three letter positions of a package code, taken by characters (UTF-8 code points)
// without trimming: the first, the third and the last. A position the code does not have is
// the empty text; a character that is not ASCII comes back as its UTF-8 bytes.
struct PackageLetters {
    std::string operation;   // first character
    std::string numberType;  // third character
    std::string form;        // last character
};

PackageLetters packageLetters(std::string_view packageCode);

// The six description texts of the administrator's "Informasi Soal" frame, in caption order.
struct Description {
    static constexpr std::array<const char*, 6> kCaptions = {"Operasi Hitung",   "Jenis Bilangan",
                                                             "Model Soal",       "Bilangan Negatif",
                                                             "Rentang Bilangan", "Durasi Waktu"};
    std::array<std::string, 6> texts;
};

struct DescriptionResult {
    Description description;       // texts set by this call over the previous ones
    std::optional<Message> error;  // the format message, when the code is malformed
};

// `konversiku`: describes a model code over the previous description. The empty code changes
// nothing. A code with fewer than four fields, or a negatives flag that is not a number,
// stops with "Tedapat Kesalahan Periksa Kembali Format Penulisan Paket Soal" (title "Pesan",
// error icon); texts set before the failing step keep their new values, the rest their
// previous ones.
DescriptionResult konversiku(std::string_view code, const Description& previous = {});

}  // namespace zun::questions
