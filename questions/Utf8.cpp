/*
 * Splits a byte string into UTF-8 characters by taking each sequence's length from its lead byte
 * and checking its continuation bytes, falling back to a single byte.
 */
#include "questions/Utf8.h"

namespace zun::questions {

std::vector<std::string> utf8Characters(std::string_view text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
        } else if (lead >= 0xE0) {
            // Leads 0xF5 to 0xFF reach here and stand alone; bytes below 0xC2 keep the length 1.
            length = lead <= 0xEF ? 3 : 1;
        } else if (lead >= 0xC2) {
            length = 2;
        }
        // A sequence cut off by the end, such as a lone 0xC3 as the last byte, is one character.
        if (i + length > text.size()) {
            length = 1;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        out.emplace_back(text.substr(i, length));
        i += length;
    }
    return out;
}

}  // namespace zun::questions
