#include "core/ColourCode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "race/WarnaColour.h"

namespace zun {
namespace {

// How a colour looks to someone with a full red, green or blue colour blindness, simulated
// in linear RGB with the matrices of Machado, Oliveira and Fernandes (2009, severity 1).
enum class Sight { Normal, Protanopia, Deuteranopia, Tritanopia };
using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                              {0.114503, 0.786281, 0.099216},
                              {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                {0.280085, 0.672501, 0.047413},
                                {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                              {-0.078411, 0.930809, 0.147602},
                              {0.004733, 0.691367, 0.303900}}};

double toLinear(int c) {
    const double v = c / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

using Linear = std::array<double, 3>;

Linear seen(const Rgb& c, Sight sight) {
    const Linear lin{toLinear(c.r), toLinear(c.g), toLinear(c.b)};
    const Matrix* m = sight == Sight::Protanopia     ? &kProtanopia
                      : sight == Sight::Deuteranopia ? &kDeuteranopia
                      : sight == Sight::Tritanopia   ? &kTritanopia
                                                     : nullptr;
    if (m == nullptr) {
        return lin;
    }
    Linear out{};
    for (size_t i = 0; i < 3; ++i) {
        double v = 0;
        for (size_t j = 0; j < 3; ++j) {
            v += (*m)[i][j] * lin[j];
        }
        out[i] = std::clamp(v, 0.0, 1.0);
    }
    return out;
}

// CIELAB (D65) of a linear RGB colour.
std::array<double, 3> lab(const Linear& c) {
    const double x = (0.4124 * c[0] + 0.3576 * c[1] + 0.1805 * c[2]) / 0.95047;
    const double y = 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    const double z = (0.0193 * c[0] + 0.1192 * c[1] + 0.9505 * c[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// The CIE 1976 colour difference: about 2 is just noticeable, 20 plainly another colour.
double difference(const Rgb& a, const Rgb& b, Sight sight) {
    const auto p = lab(seen(a, sight));
    const auto q = lab(seen(b, sight));
    return std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]);
}

constexpr double kPlainlyDifferent = 20;

// Every pair of the ten codes, and each code against the default colour of other values,
// stays plainly different for normal sight and the three common colour blindnesses.
TEST(ColourCode, theTenCodesAndTheDefaultStayApartForEverySight) {
    std::vector<Rgb> colours;
    for (int code = kFirstColourCode; code <= kLastColourCode; ++code) {
        colours.push_back(colourOfCode(code));
    }
    colours.push_back(colourOfCode(10));
    ASSERT_EQ(colours.size(), 11u);
    const std::pair<Sight, const char*> sights[] = {{Sight::Normal, "normal"},
                                                    {Sight::Protanopia, "protanopia"},
                                                    {Sight::Deuteranopia, "deuteranopia"},
                                                    {Sight::Tritanopia, "tritanopia"}};
    for (const auto& [sight, name] : sights) {
        for (size_t a = 0; a < colours.size(); ++a) {
            for (size_t b = a + 1; b < colours.size(); ++b) {
                EXPECT_GE(difference(colours[a], colours[b], sight), kPlainlyDifferent)
                    << name << ": code " << a << " and " << (b == 10 ? "the default" : "code ")
                    << (b == 10 ? std::string() : std::to_string(b));
            }
        }
    }
}

// No car vanishes: each colour differs plainly from the road and the grass it drives over.
TEST(ColourCode, noCodeIsLostOnTheRoadOrTheGrass) {
    const Rgb road{74, 79, 87};
    const Rgb grass{222, 238, 214};
    for (int code = -1; code <= 10; ++code) {
        EXPECT_GE(difference(colourOfCode(code), road, Sight::Normal), kPlainlyDifferent) << code;
        EXPECT_GE(difference(colourOfCode(code), grass, Sight::Normal), kPlainlyDifferent) << code;
    }
}

TEST(ColourCode, onlyZeroToNineNameAColour) {
    for (int code : {-1, 10, 11, 255, -2147483647 - 1}) {
        EXPECT_FALSE(isColourCode(code)) << code;
        EXPECT_EQ(colourOfCode(code), colourOfCode(-1)) << code;
    }
    for (int code = 0; code <= 9; ++code) {
        EXPECT_TRUE(isColourCode(code));
        EXPECT_NE(colourOfCode(code), colourOfCode(-1));
    }
    // Stored values that are not a whole number 0 to 9 draw the default too.
    EXPECT_EQ(race::warnaColour(QVariant(7)), colourOfCode(7));
    EXPECT_EQ(race::warnaColour(QVariant(QStringLiteral(" 7 "))), colourOfCode(7));
    EXPECT_EQ(race::warnaColour(QVariant(QStringLiteral("7.5"))), colourOfCode(-1));
    EXPECT_EQ(race::warnaColour(QVariant()), colourOfCode(-1));
    EXPECT_EQ(race::warnaColour(QVariant(10)), colourOfCode(-1));
}

}  // namespace
}  // namespace zun
