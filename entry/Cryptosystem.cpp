/*
 * Implements a text cipher that interleaves character positions and substitutes letters with a
 * key. enkripsi reorders the text, applies the letter cipher and reorders again; dekripsi undoes
 * these in reverse with balikposisi and bukasandihuruf. Line breaks stay in place throughout, and
 * non-letters pass through unchanged.
 */
#include "entry/Cryptosystem.h"

#include <QList>
#include <string>

#include "entry/Euclid.h"
#include "entry/ExtendedEuclid.h"

namespace zun::entry {
namespace {

// indekshuruf returns 26 for any character outside A–Z and a–z.
constexpr int kNotALetter = 26;

std::u32string codePoints(const QString& text) {
    const QList<uint> ucs4 = text.toUcs4();
    return std::u32string(ucs4.begin(), ucs4.end());
}

QString fromCodePoints(const std::u32string& s) {
    return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size()));
}

bool isLineBreak(char32_t c) {
    return c == U'\r' || c == U'\n';
}

// The characters other than line breaks, in order.
std::u32string bodyOf(const std::u32string& text) {
    std::u32string body;
    body.reserve(text.size());
    for (char32_t c : text) {
        if (!isLineBreak(c)) {
            body.push_back(c);
        }
    }
    return body;
}

// Puts the characters of body, in order, into the places of text that are not line breaks.
std::u32string pourInto(const std::u32string& text, const std::u32string& body) {
    std::u32string out = text;
    size_t next = 0;
    for (char32_t& c : out) {
        if (!isLineBreak(c)) {
            // body comes from the same text, so it has exactly as many characters as the places
            // filled here.
            c = body[next++];
        }
    }
    return out;
}

// The multiplier of the letter cipher: the sum of the key's letter indexes modulo 26, moved
// up to the next value coprime with 26.
int64_t multiplierOf(const std::u32string& key) {
    int64_t sum = 0;
    for (char32_t c : key) {
        sum += indekshuruf(c);
    }
    int64_t m = sum % 26;
    // This is the step up to a value coprime with 26 that the comment above describes. For key "C"
    // the sum is 2, which shares 2 with 26, so m becomes 3.
    while (fpb(m, 26) != 1) {
        ++m;
    }
    return m;
}

std::u32string uniqueOf(const std::u32string& s) {
    std::u32string out;
    for (char32_t c : s) {
        if (out.find(c) == std::u32string::npos) {
            out.push_back(c);
        }
    }
    return out;
}

// Shared walk of sandihuruf and bukasandihuruf: letter -> f(x, y).
template <typename Fn>
QString substitute(const QString& text, const QString& key, Fn letterOf) {
    const std::u32string k = codePoints(key);
    // An empty key gives a null QString rather than the text.
    if (k.empty()) {
        return QString();
    }
    const int64_t m = multiplierOf(k);
    const std::u32string reduced = uniqueOf(k);
    std::u32string s = codePoints(text);
    // i counts every code point, line breaks included, so the key letter used depends on the
    // position in the whole text.
    for (size_t i = 0; i < s.size(); ++i) {
        const int x = indekshuruf(s[i]);
        if (x == kNotALetter) {
            continue;
        }
        const int y = indekshuruf(reduced[i % reduced.size()]);
        // Every letter comes out upper-case. With m = 3 and key letter "B" (y = 1), "a" (x = 0)
        // becomes (0·3+1) % 26 = 1, which is "B".
        s[i] = static_cast<char32_t>(U'A' + letterOf(x, y, m));
    }
    return fromCodePoints(s);
}

}  // namespace

int indekshuruf(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return static_cast<int>(c - U'a');
    }
    if (c >= U'A' && c <= U'Z') {
        return static_cast<int>(c - U'A');
    }
    return kNotALetter;
}

QString hurufindeks(int n) {
    if (n < 0 || n > 25) {
        return QString();
    }
    return QString(QChar(u'A' + n));
}

QString unikkarakter(const QString& text) {
    return fromCodePoints(uniqueOf(codePoints(text)));
}

QString tukarposisi(const QString& text) {
    const std::u32string t = codePoints(text);
    const std::u32string body = bodyOf(t);
    std::u32string reordered;
    reordered.reserve(body.size());
    // Body "ABCDE" becomes "ACEBD".
    for (size_t i = 0; i < body.size(); i += 2) {  // positions 1, 3, 5, ...
        reordered.push_back(body[i]);
    }
    for (size_t i = 1; i < body.size(); i += 2) {  // positions 2, 4, ...
        reordered.push_back(body[i]);
    }
    return fromCodePoints(pourInto(t, reordered));
}

QString balikposisi(const QString& text) {
    const std::u32string t = codePoints(text);
    const std::u32string body = bodyOf(t);
    const size_t length = body.size();
    // For "ACEBD" (length 5, half 3), the loop takes A,B then C,D, and the last step adds E,
    // giving "ABCDE" back.
    const size_t half = (length + 1) / 2;  // rounded up
    std::u32string restored;
    restored.reserve(length);
    for (size_t i = 0; i < length / 2; ++i) {
        restored.push_back(body[i]);
        restored.push_back(body[half + i]);
    }
    if (length % 2 == 1) {
        restored.push_back(body[half - 1]);
    }
    return fromCodePoints(pourInto(t, restored));
}

QString sandihuruf(const QString& text, const QString& key) {
    return substitute(text, key,
                      [](int x, int y, int64_t m) { return static_cast<int>((x * m + y) % 26); });
}

QString bukasandihuruf(const QString& text, const QString& key) {
    return substitute(text, key, [](int x, int y, int64_t m) {
        const int64_t inv = inversmodulo(m, 26);
        // Adding 26 keeps x − y non-negative before multiplying by m's inverse modulo 26, which
        // undoes x·m + y.
        return static_cast<int>(((x + 26 - y) * inv) % 26);
    });
}

QString enkripsi(const QString& text, const QString& key) {
    // tukarposisi keeps line breaks in place, so the letter cipher sees the same positions that
    // dekripsi sees after balikposisi.
    return tukarposisi(sandihuruf(tukarposisi(text), key));
}

QString dekripsi(const QString& text, const QString& key) {
    return balikposisi(bukasandihuruf(balikposisi(text), key));
}

}  // namespace zun::entry
