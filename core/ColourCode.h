#pragma once

namespace zun {

// A colour as red, green, blue components 0-255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour of a participant's colour code (t_peserta.warna): 0 to 9 name a fixed colour,
// any other value gives the default colour.
inline Rgb colourOfCode(int code) {
    static constexpr Rgb kFixed[10] = {
        {255, 0, 0},   {0, 255, 0},  {0, 0, 255}, {0, 255, 255}, {255, 0, 255},
        {25, 54, 255}, {255, 25, 0}, {10, 0, 25}, {0, 10, 255},  {100, 0, 10},
    };
    if (code >= 0 && code <= 9) {
        return kFixed[code];
    }
    return Rgb{20, 100, 255};
}

}  // namespace zun
