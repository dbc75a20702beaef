/*
 * Tests the text scrambling behind remembered passwords: the position transposition and its
 * inverse, the letter substitution cipher, the two combined in enkripsi and dekripsi, the letter
 * and index helpers, the divisor and modular-inverse helpers, and saving and reading a remembered
 * login in a temporary ini file. Several expectations are fixed outputs worked out from the
 * default key, so texts scrambled earlier still decode the same way.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <random>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/Cryptosystem.h"
#include "entry/Euclid.h"
#include "entry/ExtendedEuclid.h"
#include "entry/RememberedCredentials.h"

namespace zun::entry {
namespace {

const QString kKey = QString::fromLatin1(kDefaultScramblingKey);

// Only the 26 letters are substituted, so only they change case.
QString asciiUpper(QString s) {
    // Only a to z are changed; characters such as é or ß stay as they are, which matches what
    // dekripsi returns.
    for (QChar& c : s) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return s;
}

TEST(Transposition, takesOddPositionsFirstAndIsUndoneByItsInverse) {
    const struct {
        const char* text;
        const char* moved;
    } cases[] = {{"", ""},
                 {"a", "a"},
                 {"ab", "ab"},
                 {"abcd", "acbd"},
                 {"abcde", "acebd"},
                 {"\r\n", "\r\n"},
                 {"\n\n\r", "\n\n\r"},
                 {"ab\r\ncd", "ac\r\nbd"},
                 {"a\nbcde", "a\ncebd"}};
    // Line breaks keep their positions while the other characters are transposed around them. In
    // "a\nbcde" the five other characters a, b, c, d, e become a, c, e, b, d.
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        EXPECT_EQ(tukarposisi(text), QString::fromLatin1(c.moved)) << c.text;
        EXPECT_EQ(balikposisi(tukarposisi(text)), text) << c.text;
    }
}

TEST(LetterCipher, aKeyWithoutLettersOnlyTurnsLettersToUpperCase) {
    // No letters: the multiplier 0 becomes 1 and every key index is 26.
    EXPECT_EQ(sandihuruf(QStringLiteral("abc xyz-9"), QStringLiteral("123!")),
              QStringLiteral("ABC XYZ-9"));
    // Decryption with a key that has no letters leaves upper-case letters unchanged.
    EXPECT_EQ(bukasandihuruf(QStringLiteral("ABC"), QStringLiteral("123!")), QStringLiteral("ABC"));
}

TEST(LetterCipher, anEmptyKeyGivesTheEmptyText) {
    // Both directions give an empty result for an empty key, whatever the input text.
    EXPECT_EQ(sandihuruf(QStringLiteral("abc"), QString()), QString());
    EXPECT_EQ(bukasandihuruf(QStringLiteral("abc"), QString()), QString());
}

TEST(LetterCipher, theKeyPositionAdvancesOverNonLetters) {
    // Default key: m = 327 mod 26 = 15; key letters p=15, l=11, o=14.
    EXPECT_EQ(sandihuruf(QStringLiteral("a"), kKey), QStringLiteral("P"));    // 0*15+15
    // The key position counts every character of the text, so the digit uses up key letter p and
    // 'a' meets key letter l.
    EXPECT_EQ(sandihuruf(QStringLiteral("1a"), kKey), QStringLiteral("1L"));  // 0*15+11
    // 30 mod 26 = 4, which is the letter E.
    EXPECT_EQ(sandihuruf(QStringLiteral("b"), kKey), QStringLiteral("E"));    // 15+15=30
}

TEST(Scrambling, matchesTheScrambledTextsWrittenBefore) {
    // "abc" -> transposed "acb" -> ciphered "PPD" -> transposed "PDP".
    EXPECT_EQ(enkripsi(QStringLiteral("abc"), kKey), QStringLiteral("PDP"));
    EXPECT_EQ(dekripsi(QStringLiteral("PDP"), kKey), QStringLiteral("ABC"));
    // Digits and punctuation are only moved.
    EXPECT_EQ(enkripsi(QStringLiteral("12345"), kKey), QStringLiteral("15432"));  // moved twice
}

TEST(Scrambling, roundTripsManyRandomTextsWithLettersInUpperCase) {
    std::mt19937 rng(20260105);
    const QString alphabet = QStringLiteral(
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 !@#$%^&*()_+-=,.;'\r\n"
        "\u00e9\u00df\u0131");
    const QString keys[] = {kKey, QStringLiteral("a"), QStringLiteral("zzzz"),
                            QStringLiteral("Kunci Rahasia 2026"), QStringLiteral("()")};
    for (int n = 0; n < 2000; ++n) {
        QString text;
        const int length = static_cast<int>(rng() % 40);
        for (int i = 0; i < length; ++i) {
            text += alphabet.at(static_cast<qsizetype>(rng() % alphabet.size()));
        }
        // Sometimes adds one character outside the 16-bit range, stored as two UTF-16 units, to
        // check that length and round trip hold for it too.
        text += QString::fromUcs4(U"\U0001F697", 1).repeated(static_cast<int>(rng() % 2));
        // The keys rotate with n % 5, so each of the five keys is used for 400 texts.
        const QString& key = keys[n % 5];
        const QString scrambled = enkripsi(text, key);
        // Scrambling keeps the length in UTF-16 units.
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(dekripsi(scrambled, key), asciiUpper(text)) << text.toStdString();
    }
}

TEST(Letters, indexAndLetterAreEachOthersInverse) {
    EXPECT_EQ(indekshuruf(U'a'), 0);
    EXPECT_EQ(indekshuruf(U'Z'), 25);
    EXPECT_EQ(indekshuruf(U'5'), 26);
    EXPECT_EQ(indekshuruf(U'\u00e9'), 26);  // accented letters are not among the 26
    EXPECT_EQ(indekshuruf(U'\u0131'), 26);  // nor is a dotless i, though its upper case is I
    EXPECT_EQ(hurufindeks(0), QStringLiteral("A"));
    EXPECT_EQ(hurufindeks(25), QStringLiteral("Z"));
    EXPECT_EQ(hurufindeks(26), QString());
    EXPECT_EQ(hurufindeks(-1), QString());
    // Keeps the first occurrence of each character with case counted, so "abcaBb!!" gives a, b, c,
    // B, !.
    EXPECT_EQ(unikkarakter(QStringLiteral("abcaBb!!")), QStringLiteral("abcB!"));
}

TEST(Euclid, givesTheDivisorOrZeroForAZeroArgument) {
    EXPECT_EQ(fpb(12, 18), 6);
    EXPECT_EQ(fpb(15, 26), 1);
    // A zero argument gives 0 here, not the other number.
    EXPECT_EQ(fpb(0, 26), 0);
    EXPECT_EQ(fpb(26, 0), 0);
    for (int m = 1; m < 26; m += 2) {
        // 13 is skipped because it shares the factor 13 with 26, so it has no inverse; every other
        // odd m below 26 is coprime to 26.
        if (m == 13)
            continue;
        const int64_t inv = inversmodulo(m, 26);
        EXPECT_GE(inv, 0);
        EXPECT_EQ((m * inv) % 26, 1) << m;
    }
    EXPECT_EQ(inversmodulo(7, 26), 15);  // 7*15 = 105 = 4*26+1
}

TEST(RememberedLogin, survivesARoundTripThroughTempIniAndReadsEmptyWhenMissing) {
    QTemporaryDir home;
    EXPECT_EQ(readRememberedLogin(home.path()).user, QString());
    EXPECT_EQ(readRememberedLogin(home.path()).password, QString());

    ASSERT_TRUE(simpanini_temp(home.path(), QStringLiteral("budi"), QStringLiteral("abc")));
    // The stored password equals enkripsi("abc") with the default key, and reading it back gives
    // upper case.
    EXPECT_EQ(
        config::bacaini(QStringLiteral("Data"), QStringLiteral("pass"), tempIniPath(home.path())),
        QStringLiteral("PDP"));
    const RememberedLogin r = readRememberedLogin(home.path());
    EXPECT_EQ(r.user, QStringLiteral("budi"));
    EXPECT_EQ(r.password, QStringLiteral("ABC"));
}

TEST(RememberedLogin, keepsOnlyTheUserIdWhenTheMachineIsSharedAndClearsAnEarlierPassword) {
    QTemporaryDir home;
    ASSERT_TRUE(simpanini_temp(home.path(), QStringLiteral("budi"), QStringLiteral("abc")));
    // Turning off "Simpan Password" in config.ini makes a later save keep the user id and clear
    // the stored password.
    config::tulisini(QStringLiteral("Koneksi"), QStringLiteral("Simpan Password"),
                     QStringLiteral("0"), config::configIniPath(home.path()));
    EXPECT_FALSE(remembersPassword(home.path()));

    ASSERT_TRUE(simpanini_temp(home.path(), QStringLiteral("sari"), QStringLiteral("xyz")));
    EXPECT_EQ(
        config::bacaini(QStringLiteral("Data"), QStringLiteral("pass"), tempIniPath(home.path())),
        QString());
    const RememberedLogin r = readRememberedLogin(home.path());
    EXPECT_EQ(r.user, QStringLiteral("sari"));
    EXPECT_EQ(r.password, QString());
}

TEST(RememberedLogin, usesTheKeyOfTheSettingWhenOneIsSet) {
    QTemporaryDir home;
    config::tulisini(QStringLiteral("Sandi"), QStringLiteral("Kunci"), QStringLiteral("rahasia"),
                     config::configIniPath(home.path()));
    simpanini_temp(home.path(), QStringLiteral("budi"), QStringLiteral("abc"));
    // A key set under Sandi/Kunci replaces the default key, so the stored text differs from "PDP"
    // but still decodes to "ABC".
    EXPECT_NE(
        config::bacaini(QStringLiteral("Data"), QStringLiteral("pass"), tempIniPath(home.path())),
        QStringLiteral("PDP"));
    EXPECT_EQ(readRememberedLogin(home.path()).password, QStringLiteral("ABC"));
}

}  // namespace
}  // namespace zun::entry
