// The answer journal on its own: what survives a restart, a cut-off line and a refusal.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "store/AnswerJournal.h"

namespace zun::store {
namespace {

// jwbsiswa holds a quote and a line break, so a restart must return text that would break a naive
// one-line record. uid is what markStored and markRefused look records up by.
AnswerRecord answer(const QString& uid, int nilai = 2) {
    AnswerRecord a;
    a.raceCode = QStringLiteral("G-0001");
    a.participantId = QStringLiteral("ani");
    a.soal = QStringLiteral("12+7");
    a.jwbsiswa = QStringLiteral("19 \"kutip\"\nbaris");
    a.key = QStringLiteral("19 atau 19");
    a.nilai = nilai;
    a.ket = QStringLiteral("Benar");
    a.uid = uid;
    a.givenWkt = 42;
    return a;
}

TEST(AnswerJournal, answersNotYetStoredSurviveARestartInOrderAndExactlyAsGiven) {
    QTemporaryDir dir;
    const QString path = AnswerJournal::fileIn(dir.path());
    {
        AnswerJournal j(path);
        ASSERT_TRUE(j.append(answer("u1"))) << j.error().toStdString();
        ASSERT_TRUE(j.append(answer("u2", 0)));
        ASSERT_TRUE(j.append(answer("u3")));
        // Marking u2 stored removes it, so after the restart u1 and u3 remain, in the order they
        // were appended.
        j.markStored("u2");
    }  // the program ends without storing the rest
    AnswerJournal again(path);
    ASSERT_EQ(again.waiting().size(), 2u);
    EXPECT_EQ(again.waiting()[0].uid, "u1");
    EXPECT_EQ(again.waiting()[1].uid, "u3");
    const AnswerRecord& a = again.waiting()[0];
    EXPECT_EQ(a.jwbsiswa, "19 \"kutip\"\nbaris");
    EXPECT_EQ(a.key, "19 atau 19");
    EXPECT_EQ(a.givenWkt, 42);
    EXPECT_EQ(a.nilai, 2);
}

TEST(AnswerJournal, aLineCutShortByACrashIsIgnoredAndTheFileIsCompactedAtStart) {
    QTemporaryDir dir;
    const QString path = AnswerJournal::fileIn(dir.path());
    {
        AnswerJournal j(path);
        ASSERT_TRUE(j.append(answer("u1")));
        ASSERT_TRUE(j.append(answer("u2")));
        j.markStored("u1");
    }
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::Append));
        // Without a trailing newline this is the partial line a crash mid-write leaves, and
        // reopening drops it.
        f.write("{\"op\":\"answer\",\"uid\":\"torn");  // no end of line: never flushed whole
    }
    AnswerJournal again(path);
    ASSERT_EQ(again.waiting().size(), 1u);
    EXPECT_EQ(again.waiting()[0].uid, "u2");
    // Only what still waits is left in the file, and new answers follow on lines of their own.
    ASSERT_TRUE(again.append(answer("u4")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Opening rewrote the file with only u2 waiting, and u4 followed on its own line, so exactly
    // two lines remain; both u1 and the torn fragment are gone.
    EXPECT_EQ(f.readAll().count('\n'), 2);
}

TEST(AnswerJournal, aRefusedAnswerLeavesTheQueueButStaysInTheFileAndIsOfferedAgainAtTheNextStart) {
    QTemporaryDir dir;
    const QString path = AnswerJournal::fileIn(dir.path());
    {
        AnswerJournal j(path);
        ASSERT_TRUE(j.append(answer("u1")));
        ASSERT_TRUE(j.append(answer("u2")));
        // A refusal removes u1 from the waiting queue and lists it with its reason, yet it stays
        // in the file. On reopening, u1 waits again ahead of u2.
        j.markRefused("u1", "The table 't_det_race' is full");
        EXPECT_EQ(j.waiting().size(), 1u);
        ASSERT_EQ(j.refused().size(), 1u);
        EXPECT_EQ(j.refused()[0].reason, "The table 't_det_race' is full");
    }
    AnswerJournal again(path);
    ASSERT_EQ(again.waiting().size(), 2u);
    EXPECT_EQ(again.waiting()[0].uid, "u1");
}

}  // namespace
}  // namespace zun::store
