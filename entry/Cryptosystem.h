#pragma once

#include <QString>

// Module mCryptosystem.
//
// The scrambling of the remembered password in temp.ini: a keyed per-position affine letter
// cipher over the 26 letters between two passes of a fixed transposition. It must stay
// bit-for-bit as it is, or temp.ini files written before stop unscrambling.
//
// Texts are handled as sequences of Unicode code points ("characters"); positions count
// from 1. Carriage returns and line feeds keep their places in the transpositions.
namespace zun::entry {

// The key that scrambled every temp.ini so far; the default of the setting that holds it.
inline constexpr const char* kDefaultScramblingKey = "plokij)(*&^%$#@!";

// tukarposisi, then sandihuruf with key, then tukarposisi again. Letters come out in upper
// case; every other character keeps its value.
QString enkripsi(const QString& text, const QString& key);

// The inverse of enkripsi with the same key (balikposisi, bukasandihuruf, balikposisi).
// Any input unscrambles into some text without error.
QString dekripsi(const QString& text, const QString& key);

// The transposition: the characters other than line breaks, first those at odd positions
// then those at even positions, poured back into the places of the non-line-break characters.
QString tukarposisi(const QString& text);

// The inverse of tukarposisi.
QString balikposisi(const QString& text);

// The keyed letter cipher: letter x at text position i becomes (x*m + y) mod 26, where m
// comes from the sum of the key's letter indexes (made coprime with 26) and y is the index
// of the key character at position i (cycling over the key's distinct characters).
// Non-letters are copied. An empty key gives the empty text.
QString sandihuruf(const QString& text, const QString& key);

// The inverse of sandihuruf with the same key.
QString bukasandihuruf(const QString& text, const QString& key);

// "A".."Z" (either case) give 0..25; every other character gives 26.
int indekshuruf(char32_t c);

// The upper-case letter of index n for n in 0..25; the empty text otherwise.
QString hurufindeks(int n);

// The characters of text in the order of their first appearance, each once (letter case
// counts: "a" and "A" are different characters).
QString unikkarakter(const QString& text);

}  // namespace zun::entry
