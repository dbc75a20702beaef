/*
 * Holds the unit conversion tables for length, mass and time, and builds conversion questions from
 * them. Each table row holds a code, source unit, target unit, factor, and whether the value is
 * divided by the factor (true) or multiplied by it. tampilsoal_konversi draws a value and a row,
 * stores the key in QuestionState (an exact form wherever one can be built), and fills the display
 * labels.
 */
#include "questions/Conversions.h"

#include "questions/Draw.h"
#include "questions/Exact.h"
#include "questions/NumberText.h"

namespace zun::questions {

// "cm2m" divides by 100, so 250 cm gives 2.5 m; "m2cm" is the same factor multiplied.
const std::array<Conversion, 5> kLengthConversions = {{
    {"cm2m", "cm", "m", 100, true},
    {"m2cm", "m", "cm", 100, false},
    {"m2km", "m", "km", 1000, true},
    {"km2m", "km", "m", 1000, false},
    {"mm2cm", "mm", "cm", 10, true},
}};

// "kg2pon" multiplies by 2 and "pon2kg" divides by 2, so 3 pon gives 1.5 kg.
const std::array<Conversion, 14> kMassConversions = {{
    {"kg2kuin", "kg", "kwintal", 100, true},
    {"kg2gr", "kg", "gr", 1000, false},
    {"kg2ons", "kg", "ons", 10, false},
    {"kg2pon", "kg", "pon", 2, false},
    {"kg2mg", "kg", "mg", 1000000, false},
    {"kuin2ton", "kwintal", "ton", 10, true},
    {"kg2ton", "kg", "ton", 1000, true},
    {"kuin2kg", "kwintal", "kg", 100, false},
    {"gr2kg", "gr", "kg", 1000, true},
    {"ons2kg", "ons", "kg", 10, true},
    {"pon2kg", "pon", "kg", 2, true},
    {"mg2kg", "mg", "kg", 1000000, true},
    {"ton2kuin", "ton", "kwintal", 10, false},
    {"ton2kg", "ton", "kg", 1000, false},
}};

// Day and week pairs use 24, 168 (7 x 24) and 1440 (24 x 60), always from the smaller unit's count
// per larger unit.
const std::array<Conversion, 16> kTimeConversions = {{
    {"jam2mnt", "jam", "menit", 60, false},
    {"jam2dtk", "jam", "detik", 3600, false},
    {"jam2hari", "jam", "hari", 24, true},
    {"jam2mg", "jam", "minggu", 168, true},
    {"thn2bln", "tahun", "bulan", 12, false},
    {"hari2mnt", "hari", "menit", 1440, false},
    {"hari2mg", "hari", "minggu", 7, true},
    {"dtk2mnt", "detik", "menit", 60, true},
    {"mnt2jam", "menit", "jam", 60, true},
    {"dtk2jam", "detik", "jam", 3600, true},
    {"hari2jam", "hari", "jam", 24, false},
    {"mg2jam", "minggu", "jam", 168, false},
    {"bln2thn", "bulan", "tahun", 12, true},
    {"mnt2hari", "menit", "hari", 1440, true},
    {"mg2hari", "minggu", "hari", 7, false},
    {"mnt2dtk", "menit", "detik", 60, false},
}};

namespace {

template <size_t N>
double convert(const std::array<Conversion, N>& table, std::string_view code, double v) {
    for (const Conversion& c : table) {
        if (code == c.code) {
            // The first row whose code matches decides the result; an unknown code gives 0.
            return c.divide ? v / c.factor : v * c.factor;
        }
    }
    return 0;
}

template <size_t N>
const Conversion& pick(const std::array<Conversion, N>& table, Random& rnd) {
    const double i = draw::intOf(rnd, static_cast<double>(N));
    // If the drawn value falls outside 0..N-1, the first row is used.
    return table[i >= 0 && i < N ? static_cast<size_t>(i) : 0];
}

}  // namespace

double konversipanjang(std::string_view code, double v) {
    return convert(kLengthConversions, code, v);
}
double konversiberat(std::string_view code, double v) {
    return convert(kMassConversions, code, v);
}
double konversiwaktu(std::string_view code, double v) {
    return convert(kTimeConversions, code, v);
}

void tampilsoal_konversi(QuestionState& state, int16_t L, char decimalSeparator, Random& rnd) {
    const double v = draw::intOf(rnd, L);
    // Category 0 is length and 1 is mass; any other drawn value falls through to time.
    const double category = draw::intOf(rnd, 3);
    const Conversion* c = nullptr;
    if (category == 0) {
        c = &pick(kLengthConversions, rnd);
        state.conversionKey = konversipanjang(c->code, v);
    } else if (category == 1) {
        c = &pick(kMassConversions, rnd);
        state.conversionKey = konversiberat(c->code, v);
    } else {
        c = &pick(kTimeConversions, rnd);
        state.conversionKey = konversiwaktu(c->code, v);
    }
    // v x 3600 / 24 and the like have no exact double (14 jam is 7/12 hari): marking compares
    // with the exact value, which the key text is written from.
    const auto number = exact(static_cast<int64_t>(v));
    const auto factor = exact(static_cast<int64_t>(c->factor));
    state.conversionExact =
        number && factor ? exactOperation(*number, *factor, c->divide ? "/" : "x") : std::nullopt;
    // Without an exact form the table's double stays as the key and conversionExact is empty.
    if (state.conversionExact) {
        state.conversionKey = state.conversionExact->toDouble();
    }
    state.targetUnit = c->to;
    // The question reads as the value in the chosen decimal separator and the source unit, with
    // Label3 cleared and "=" in Label5. The target unit is shown after the answer box.
    state.display.Label1 = numberText(v, decimalSeparator);
    state.display.Label2 = c->from;
    state.display.Label3.clear();
    state.display.Label5 = "=";
    state.display.lbbelakang = c->to;
    state.display.lbbelakangSmall = false;
}

}  // namespace zun::questions
