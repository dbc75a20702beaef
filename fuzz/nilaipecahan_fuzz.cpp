// The fraction-text reader and the number reader take whatever a pupil types.
// links: zun_questions
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "questions/NumberText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zun::questions;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const NumberResult r = nilaipecahan(text);
    if (r.ok() && !std::isfinite(r.value)) {
        __builtin_trap();  // a value is always finite
    }
    (void)leadingNumber(text);
    if (r.ok()) {
        (void)numberText(r.value, ',');
        (void)desimalkepecahan(r.value);
    }
    return 0;
}
