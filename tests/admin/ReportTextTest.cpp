/*
 * Checks reportText, which turns one participant's answer rows, a moment and a locale into the
 * bytes of a text report. The report has a header naming the race and the participant, one
 * numbered tab-separated line per answer, then counts and totals, and ends with a day-and-time
 * line in the locale's language, each line ended by CR LF. A helper builds rows for one fixed
 * participant and race. One test compares a whole report byte for byte; the other looks for single
 * lines when the score is odd.
 */
#include <gtest/gtest.h>

#include "admin/ReportText.h"

namespace zun::admin {
namespace {

// Only question, answer, key, value and remark vary between rows; bypass is 1 exactly when the
// remark is "bypass".
store::AnswerRow answer(const QString& question, const QString& given, const QString& key,
                        int value, const QString& remark) {
    store::AnswerRow a;
    a.raceCode = "R-0003";
    a.participantId = "dodo";
    a.name = "Dodo";
    a.school = "SD 1";
    a.question = question;
    a.answer = given;
    a.key = key;
    a.value = value;
    a.remark = remark;
    a.bypass = remark == "bypass" ? 1 : 0;
    return a;
}

// Ten answers: seven right (score 14), one wrong, two skipped.
QList<store::AnswerRow> tenAnswers() {
    QList<store::AnswerRow> rows;
    // Question i+1 is answered and keyed with i+1 for 2 points each, so the seven right answers
    // give the 14 points of the totals.
    for (int i = 0; i < 7; ++i) {
        rows << answer(QStringLiteral("%1+1").arg(i), QString::number(i + 1),
                       QString::number(i + 1) + " atau " + QString::number(i + 1), 2, "Benar");
    }
    rows << answer("3+4", "8", "7 atau 7", 0, "Salah");
    rows << answer("5+5", "-", "-", 0, "bypass");
    rows << answer("6+2", "-", "-", 0, "bypass");
    return rows;
}

TEST(ReportText, theReportOfTenAnswersIsWrittenByteForByte) {
    const QByteArray expected =
        "VORTANIX\r\n"
        "*************************************************************\r\n"
        "Kode Race\t:R-0003\r\n"
        "ID Peserta\t:dodo\r\n"
        "Nama Peserta\t:Dodo\r\n"
        "Asal Sekolah\t:SD 1\r\n"
        "______________________________________________________________\r\n"
        "1).\t0+1\tjwb: 1\t (Benar)\tkey: 1 atau 1\r\n"
        "2).\t1+1\tjwb: 2\t (Benar)\tkey: 2 atau 2\r\n"
        "3).\t2+1\tjwb: 3\t (Benar)\tkey: 3 atau 3\r\n"
        "4).\t3+1\tjwb: 4\t (Benar)\tkey: 4 atau 4\r\n"
        "5).\t4+1\tjwb: 5\t (Benar)\tkey: 5 atau 5\r\n"
        "6).\t5+1\tjwb: 6\t (Benar)\tkey: 6 atau 6\r\n"
        "7).\t6+1\tjwb: 7\t (Benar)\tkey: 7 atau 7\r\n"
        "8).\t3+4\tjwb: 8\t (Salah)\tkey: 7 atau 7\r\n"
        "9).\t5+5\tjwb: -\t (bypass)\tkey: -\r\n"
        "10).\t6+2\tjwb: -\t (bypass)\tkey: -\r\n"
        "______________________________________________________________\r\n"
        "Jumlah Benar\t:7 soal\r\n"
        "Jumlah Salah\t:1 soal\r\n"
        "Jumlah Bypass\t:2 soal\r\n"
        "Total Soal\t:10 soal\r\n"
        "Total skor\t:14 point\r\n"
        "*************************************************************\r\n"
        "Senin 05 Januari 2026 14:03:09\r\n";
    EXPECT_EQ(reportText(tenAnswers(), QDateTime(QDate(2026, 1, 5), QTime(14, 3, 9)),
                         QLocale(QLocale::Indonesian, QLocale::Indonesia)),
              expected);
}

// Raising the wrong answer's value to 1 shows that the counts come from the score: right is 15 / 2
// = 7.5, and wrong is the 8 answered questions minus 7.5 = 0.5, each written with the locale's
// decimal separator while the score stays whole.
TEST(ReportText, anOddScorePrintsHalvesWithTheLocalesSeparator) {
    auto rows = tenAnswers();
    rows[7].value = 1;  // total 15
    const QDateTime at(QDate(2026, 1, 5), QTime(8, 0, 0));
    const QString indonesian =
        QString::fromUtf8(reportText(rows, at, QLocale(QLocale::Indonesian, QLocale::Indonesia)));
    EXPECT_TRUE(indonesian.contains("Jumlah Benar\t:7,5 soal\r\n"));
    EXPECT_TRUE(indonesian.contains("Jumlah Salah\t:0,5 soal\r\n"));
    EXPECT_TRUE(indonesian.contains("Total skor\t:15 point\r\n"));
    const QString english =
        QString::fromUtf8(reportText(rows, at, QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_TRUE(english.contains("Jumlah Benar\t:7.5 soal\r\n"));
    // The English locale changes the day and month names but keeps their order.
    EXPECT_TRUE(english.endsWith("Monday 05 January 2026 08:00:00\r\n"));
}

}  // namespace
}  // namespace zun::admin
