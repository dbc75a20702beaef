#pragma once

namespace zun {

// A colour as red, green, blue components 0-255.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
    bool operator==(const Rgb&) const = default;
};

// The participant colour codes (t_peserta.warna) that name a colour: 0 to 9.
inline constexpr int kFirstColourCode = 0;
inline constexpr int kLastColourCode = 9;

inline constexpr bool isColourCode(int code) {
    return code >= kFirstColourCode && code <= kLastColourCode;
}

// The colour of a participant's colour code: 0 to 9 name a fixed colour, any other value
// gives the default colour. The ten stay apart from each other, and from the default, for
// normal sight and for red-, green- and blue-blind sight alike (hue and lightness both
// differ), and none is dark enough to vanish on the road or pale enough to vanish on the
// grass; the car's number still tells cars of one colour apart.
inline Rgb colourOfCode(int code) {
    static constexpr Rgb kFixed[10] = {
        {175, 35, 0},     // 0 brick red
        {10, 105, 75},    // 1 deep green
        {145, 0, 250},    // 2 violet
        {40, 240, 240},   // 3 cyan
        {195, 0, 155},    // 4 magenta
        {230, 135, 35},   // 5 orange
        {255, 220, 50},   // 6 yellow
        {245, 75, 255},   // 7 orchid
        {160, 225, 160},  // 8 pale green
        {195, 145, 85},   // 9 tan
    };
    if (isColourCode(code)) {
        return kFixed[code];
    }
    return Rgb{150, 150, 150};  // grey: a code outside the table
}

}  // namespace zun
