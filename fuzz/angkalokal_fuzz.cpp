// The locale-tolerant number reader, the platform number rule and the number text: a
// number text always reads back as a number.
// links: zun_questions
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "questions/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zun::questions;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double v = angkalokal(text);
    if (!std::isfinite(v) || isPlatformNumber(text) != platformNumber(text).ok()) {
        __builtin_trap();
    }
    // Near the largest double the 15-digit rounding may overflow; everything else reads back.
    for (char separator : {',', '.'}) {
        if (std::fabs(v) > 1e307) {
            break;
        }
        const std::string written = numberText(v, separator);
        if (!isPlatformNumber(written)) {
            __builtin_trap();
        }
    }
    return 0;
}
