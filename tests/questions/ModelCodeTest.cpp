/*
 * Checks how konversiku turns a model code of the form letter-letter-letter#flag#limit#minutes
 * into six display texts, one step at a time. Well-formed codes fill all six texts. Unknown
 * letters get fallback texts and still raise no error. A malformed code fills the texts up to the
 * failing step, keeps the rest from the previous description it is given, and returns one fixed
 * critical message. The last two tests check the helpers that split the code: packageLetters works
 * by character and splitModelCode splits at '#'.
 */
#include <gtest/gtest.h>

#include "questions/ModelCode.h"

using namespace zun::questions;

namespace {
using Texts = std::array<std::string, 6>;
}

// Each operation letter appears with both negative flags. Flag 1 turns the range text "0 sampai N"
// into "-N sampai +N", so "T-B-S#1#20#2" gives "-20 sampai +20" and "2 menit".
TEST(ModelCode, describesEveryCodeOfTheDefaultModelList) {
    const std::string none = "Tidak Ada Bil. Negatif ";
    const std::string some = "Ada Bilangan Negatif";
    const std::string model1 = "Model 1 (Contoh: ? + 5 = 7)";
    const std::pair<const char*, Texts> cases[] = {
        {"T-B-S#0#20#1",
         {"Penjumlahan (+)", "Bilangan Bulat", "Standar", none, "0 sampai 20", "1 menit"}},
        {"T-B-S#1#20#2",
         {"Penjumlahan (+)", "Bilangan Bulat", "Standar", some, "-20 sampai +20", "2 menit"}},
        {"K-B-S#0#10#1",
         {"Pengurangan (-)", "Bilangan Bulat", "Standar", none, "0 sampai 10", "1 menit"}},
        {"K-B-S#1#10#2",
         {"Pengurangan (-)", "Bilangan Bulat", "Standar", some, "-10 sampai +10", "2 menit"}},
        {"M-B-S#0#10#1",
         {"Perkalian (X)", "Bilangan Bulat", "Standar", none, "0 sampai 10", "1 menit"}},
        {"M-B-S#1#10#2",
         {"Perkalian (X)", "Bilangan Bulat", "Standar", some, "-10 sampai +10", "2 menit"}},
        {"T-B-M#0#10#2",
         {"Penjumlahan (+)", "Bilangan Bulat", model1, none, "0 sampai 10", "2 menit"}},
        {"T-B-M#1#10#1",
         {"Penjumlahan (+)", "Bilangan Bulat", model1, some, "-10 sampai +10", "1 menit"}},
    };
    // No previous description is passed here, so all six expected texts must come from the code
    // itself.
    for (const auto& [code, texts] : cases) {
        const DescriptionResult r = konversiku(code);
        EXPECT_FALSE(r.error) << code;
        EXPECT_EQ(r.description.texts, texts) << code;
    }
}

// An unknown operation letter can give an empty text (X) or a fallback text (F). In the F case,
// flag 2 gives the fallback for both the negatives and range texts. In the third case, blanks
// around every field are tolerated: the flag "01" gives the fallback negatives text while the
// range still comes out signed.
TEST(ModelCode, unknownLettersGiveTheirTextsAndNeverFail) {
    const std::pair<const char*, Texts> cases[] = {
        {"X-B-S#0#20#1",
         {"", "Bilangan Bulat", "Standar", "Tidak Ada Bil. Negatif ", "0 sampai 20", "1 menit"}},
        {"F-P-K#2#20#1",
         {"Tidak Dikenal", "Tidak Dikenali", "Tidak Dikenali", "Tidak Dikenali", "Tidak Dikenali",
          "1 menit"}},
        {" K-Q-C #01# 15 # 3 ",
         {"Pengurangan (-)", "Pecahan Desimal", "Komparasi (>,=,<)", "Tidak Dikenali",
          "-15 sampai +15", "3 menit"}},
    };
    for (const auto& [code, texts] : cases) {
        const DescriptionResult r = konversiku(code);
        EXPECT_FALSE(r.error) << code;
        EXPECT_EQ(r.description.texts, texts) << code;
    }
}

// Each code stops one step earlier than the one before. The minutes, range and negatives texts
// therefore fall back in turn to the previous "f", "e" and "d". A flag "x" sets the negatives text
// to the fallback and stops before the range.
TEST(ModelCode, aMalformedCodeKeepsTheTextsAfterTheFailingStepAndReportsTheFormat) {
    Description previous;
    previous.texts = {"a", "b", "c", "d", "e", "f"};
    struct Case {
        const char* code;
        Texts texts;
    };
    const Case cases[] = {
        {"T-B-S#0#20",
         {"Penjumlahan (+)", "Bilangan Bulat", "Standar", "Tidak Ada Bil. Negatif ", "0 sampai 20",
          "f"}},
        {"T-B-S#0",
         {"Penjumlahan (+)", "Bilangan Bulat", "Standar", "Tidak Ada Bil. Negatif ", "e", "f"}},
        {"T-B-S", {"Penjumlahan (+)", "Bilangan Bulat", "Standar", "d", "e", "f"}},
        {"T-B-S#x#20#1",
         {"Penjumlahan (+)", "Bilangan Bulat", "Standar", "Tidak Dikenali", "e", "f"}},
        // Fewer than three characters: the number-type text stays as it was.
        {"TS", {"Penjumlahan (+)", "b", "Standar", "d", "e", "f"}},
    };
    for (const Case& c : cases) {
        // The second argument supplies every text that the failing parse never reaches.
        const DescriptionResult r = konversiku(c.code, previous);
        ASSERT_TRUE(r.error) << c.code;
        // Every failing case must give the same message text, title and icon.
        EXPECT_EQ(r.error->text, "Tedapat Kesalahan Periksa Kembali Format Penulisan Paket Soal");
        EXPECT_EQ(r.error->title, "Pesan");
        EXPECT_EQ(r.error->icon, MessageIconKind::Critical);
        EXPECT_EQ(r.description.texts, c.texts) << c.code;
    }
}

// Unlike the two-letter "TS", an empty code counts as no input at all: there is no error and the
// texts stay as they were.
TEST(ModelCode, theEmptyCodeChangesNothing) {
    Description previous;
    previous.texts = {"a", "b", "c", "d", "e", "f"};
    const DescriptionResult r = konversiku("", previous);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.description.texts, previous.texts);
}

// The letters are the first, third and last characters counted as UTF-8 characters, not bytes. A
// one-letter code therefore gives the same letter as both operation and form, and an empty number
// type.
TEST(ModelCode, lettersAreTakenByCharacterWithoutReadingPastTheEnd) {
    EXPECT_EQ(packageLetters("T-B-S").operation, "T");
    EXPECT_EQ(packageLetters("T-B-S").numberType, "B");
    EXPECT_EQ(packageLetters("T-B-S").form, "S");
    const PackageLetters empty = packageLetters("");
    EXPECT_EQ(empty.operation, "");
    EXPECT_EQ(empty.numberType, "");
    EXPECT_EQ(empty.form, "");
    const PackageLetters one = packageLetters("T");
    EXPECT_EQ(one.operation, "T");
    EXPECT_EQ(one.form, "T");
    EXPECT_EQ(one.numberType, "");
    const PackageLetters accented = packageLetters("\xC3\x89-\xE2\x82\xAC-S");  // "É-€-S"
    EXPECT_EQ(accented.operation, "\xC3\x89");
    EXPECT_EQ(accented.numberType, "\xE2\x82\xAC");
    // The last character is taken whole even when it is a lone leading byte.
    EXPECT_EQ(packageLetters("\xFF\xC3").form, "\xC3");  // a cut-off sequence
    // Not trimmed: the race screen takes the positions as displayed.
    EXPECT_EQ(packageLetters(" T-B-S").numberType, "-");
}

// The four '#'-separated fields come back as text. With no '#' the negatives flag is absent rather
// than empty.
TEST(ModelCode, splitsTheFourFields) {
    const ModelCode m = splitModelCode("T-B-S#0#20#1");
    EXPECT_EQ(m.packageCode, "T-B-S");
    EXPECT_EQ(m.negativesFlag, "0");
    EXPECT_EQ(m.rangeLimit, "20");
    EXPECT_EQ(m.minutes, "1");
    EXPECT_FALSE(splitModelCode("T-B-S").negativesFlag);
}
