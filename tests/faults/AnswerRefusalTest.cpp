// Answers the server or the pupil's own disk will not take: a clear message, nothing lost,
// nothing counted that was not stored.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "store/AnswerJournal.h"
#include "support/RaceFixture.h"

namespace zun {
namespace {

using testing::answerRight;

class AnswerRefusal : public testing::RaceDb {
  protected:
    void SetUp() override {
        RaceDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        enrol("ani", "Ani");
    }
    void TearDown() override {
        store::execute(db(), "DROP TRIGGER IF EXISTS refuse_answers");
        RaceDb::TearDown();
    }

    int rowsOf(const QString& id) {
        return store::scalar(db(), "SELECT COUNT(*) FROM t_det_race WHERE id_peserta = ?", {id})
            .toInt();
    }
};

TEST_F(AnswerRefusal, anAnswerLongerThanItsColumnIsRefusedWithAMessageBeforeAnythingIsStored) {
    race::RaceLogic& r = open("ani", "Ani");
    r.tickQuestion();
    const QString question =
        r.state().firstOperand + r.state().operatorText + r.state().secondOperand;
    const QString pasted(store::kAnswerTextMax + 1, QLatin1Char('7'));
    r.setAnswerText(pasted);
    r.answerKeyDown(race::kKeyEnter);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("terlalu panjang"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QString::number(store::kAnswerTextMax)));
    EXPECT_EQ(rowsOf("ani"), 0);
    EXPECT_EQ(r.answersWaiting(), 0);
    // Not an answer: the box keeps the text and the question stays.
    EXPECT_EQ(r.state().answerText, pasted);
    r.tickQuestion();
    EXPECT_EQ(r.state().firstOperand + r.state().operatorText + r.state().secondOperand, question);

    // The longest text the column holds is still an answer.
    r.setAnswerText(QString(store::kAnswerTextMax, QLatin1Char('7')));
    r.answerKeyDown(race::kKeyEnter);
    EXPECT_EQ(rowsOf("ani"), 1);
    EXPECT_EQ(r.answersWaiting(), 0);
}

// What a server with a full disk answers to every new answer row, by each of the errors
// MariaDB gives for it.
void refuseAnswersAsAFullServer(const QSqlDatabase& db, int code, const char* text) {
    store::execute(db, QStringLiteral("CREATE TRIGGER refuse_answers BEFORE INSERT ON t_det_race "
                                      "FOR EACH ROW SIGNAL SQLSTATE 'HY000' SET MESSAGE_TEXT = "
                                      "'%1', MYSQL_ERRNO = %2")
                           .arg(QString::fromUtf8(text).replace("'", "''"))
                           .arg(code));
}

QString questionOf(const race::RaceLogic& r) {
    return r.state().firstOperand + r.state().operatorText + r.state().secondOperand;
}

// An answer the server refuses stays in the journal (nothing lost) and counts against the
// limits as given, so a refusal is neither a free wrong answer nor a free skip; the message
// names the server's full disk by each of the errors MariaDB gives for it.
TEST_F(AnswerRefusal, aServerWithAFullDiskIsNamedAndTheLimitsStillHold) {
    struct Case {
        int code;
        const char* text;
    };
    const Case cases[] = {
        {1114, "The table 't_det_race' is full"},
        {1021, "Disk full (/var/lib/mysql); waiting for someone to free some space..."},
        {3, "Error writing file './zun/t_det_race.ibd' (Errcode: 28 \"No space left on device\")"},
    };
    int participant = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const QString id = QStringLiteral("p%1").arg(++participant);
        enrol(id, id);
        race::RaceLogic& r = open(id, id);
        refuseAnswersAsAFullServer(db(), c.code, c.text);
        messages.clear();

        // Three skips (the limit), then a fourth is refused as over the limit.
        for (int i = 0; i < 3; ++i) {
            r.tickQuestion();
            r.answerKeyDown(race::kKeyDown);
        }
        r.tickQuestion();
        const QString question = questionOf(r);
        r.answerKeyDown(race::kKeyDown);
        r.tickQuestion();
        EXPECT_EQ(questionOf(r), question) << "a fourth skip with a limit of three";
        EXPECT_EQ(rowsOf(id), 0);

        // Wrong answers up to the limit of five: the pupil is out.
        for (int i = 0; i < 7 && r.state().phase == race::RacePhase::Running; ++i) {
            r.tickQuestion();
            r.setAnswerText(QString::number(testing::expected(r) + 1));
            r.answerKeyDown(race::kKeyEnter);
            clock.advanceMs(800);
            r.tickCounts();
            r.tickRemainingTime();
        }
        EXPECT_EQ(r.state().phase, race::RacePhase::Out);
        bool named = false;
        for (const auto& m : messages.shown) {
            named = named || m.text.contains("disk penuh di server");
            EXPECT_FALSE(m.text.contains("Unknown error")) << m.text.toStdString();
        }
        EXPECT_TRUE(named) << messages.texts().join(" | ").toStdString();
        EXPECT_EQ(rowsOf(id), 0);

        // Space again; the program starts again on the same machine: every answer is stored,
        // once.
        store::execute(db(), "DROP TRIGGER refuse_answers");
        const QString path = journals.back().path();
        const size_t given = journals.back().refused().size();
        EXPECT_EQ(given, 8u);
        r.close();
        journals.emplace_back(path);
        logics.push_back(std::make_unique<race::RaceLogic>(
            race::RaceDeps{gatewayOver(*conn, clock), apps.back(), messages, clock, random, '.',
                           journals.back()}));
        logics.back()->load();
        EXPECT_EQ(rowsOf(id), static_cast<int>(given));
        EXPECT_EQ(logics.back()->answersWaiting(), 0);
        logics.back()->close();
    }
}

// A statement the server gave up in a deadlock or after a lock wait is no refusal: its
// transaction was rolled back and it is taken when sent again. The answer stays waiting in the
// journal, no message troubles the pupil, and the next tick stores and counts it, once.
TEST_F(AnswerRefusal, anAnswerCaughtInADeadlockOrALockWaitIsSentAgainAndStoredOnce) {
    struct Case {
        const char* what;
        // Makes the next answer fail as the case says; returns what undoes it.
        std::function<std::function<void()>()> provoke;
    };
    const Case cases[] = {
        {"a lock wait given up (another connection holds the record)",
         [this] {
             // The pupil's connection waits a second for a lock instead of fifty.
             store::execute(db(), "SET SESSION innodb_lock_wait_timeout = 1");
             QSqlDatabase other = teacherDb();
             store::execute(other, "START TRANSACTION");
             store::scalar(other, "SELECT id FROM t_race WHERE id_peserta = ? FOR UPDATE",
                           {QStringLiteral("p1")});
             return std::function<void()>([other] { store::execute(other, "ROLLBACK"); });
         }},
        {"a deadlock the server broke",
         [this] {
             refuseAnswersAsAFullServer(db(), 1213,
                                        "Deadlock found when trying to get lock; try "
                                        "restarting transaction");
             return std::function<void()>(
                 [this] { store::execute(db(), "DROP TRIGGER refuse_answers"); });
         }},
    };
    int participant = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString id = QStringLiteral("p%1").arg(++participant);
        enrol(id, id);
        race::RaceLogic& r = open(id, id);
        messages.clear();
        const std::function<void()> release = c.provoke();
        r.tickQuestion();
        r.setAnswerText(QString::number(testing::expected(r)));
        r.answerKeyDown(race::kKeyEnter);
        EXPECT_TRUE(journals.back().refused().empty());
        EXPECT_EQ(r.answersWaiting(), 1);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();

        release();
        clock.advanceMs(800);
        r.tickCounts();
        EXPECT_EQ(r.answersWaiting(), 0);
        EXPECT_EQ(rowsOf(id), 1);
        EXPECT_EQ(record(id).skor, 2);
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
        r.close();
    }
    store::execute(db(), "SET SESSION innodb_lock_wait_timeout = DEFAULT");
}

TEST_F(AnswerRefusal, aFullDiskOnThePupilsMachineRefusesTheAnswerWithAMessageAndCountsNothing) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a small tmpfs needs root";
    }
    QTemporaryDir mountPoint;
    const QByteArray where = mountPoint.path().toLocal8Bit();
    if (::mount("tmpfs", where.constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{where};

    store::AnswerJournal& journal =
        journals.emplace_back(store::AnswerJournal::fileIn(mountPoint.path()));
    auto* r = logics
                  .emplace_back(std::make_unique<race::RaceLogic>(
                      race::RaceDeps{gatewayOver(*conn, clock), apps.emplace_back(), messages,
                                     clock, random, '.', journal}))
                  .get();
    testing::joinRace(apps.back(), "ani", "Ani");
    r->load();

    // The disk fills up.
    QFile filler(QDir(mountPoint.path()).filePath("filler"));
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(4096, 'x');
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    messages.clear();
    r->tickQuestion();
    const QString typed = QString::number(testing::expected(*r));
    r->setAnswerText(typed);
    r->answerKeyDown(race::kKeyEnter);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Disk penuh di komputer ini"))
        << messages.last().text.toStdString();
    EXPECT_EQ(rowsOf("ani"), 0);              // not sent: it would not survive the program
    EXPECT_EQ(r->state().answerText, typed);  // still in the box to give again
    // Nothing moves on: the question stays, and a skip is as refused as an answer.
    const QString question = questionOf(*r);
    r->tickQuestion();
    EXPECT_EQ(questionOf(*r), question);
    messages.clear();
    r->answerKeyDown(race::kKeyDown);
    r->tickQuestion();
    EXPECT_EQ(questionOf(*r), question);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Disk penuh di komputer ini"));

    // Space again: the next answer is journaled, stored and counted.
    QFile::remove(filler.fileName());
    messages.clear();
    answerRight(*r);
    EXPECT_EQ(rowsOf("ani"), 1) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(r->answersWaiting(), 0);
    clock.advanceMs(800);
    r->tickCounts();
    EXPECT_EQ(r->state().correctText, "1");
}

}  // namespace
}  // namespace zun

namespace zun {
namespace {

using Presence = AnswerRefusal;

TEST_F(Presence, theRaceScreenSignsItsRecordAtLoadAndLetsGoOfItWhenItCloses) {
    race::RaceLogic& r = open("ani", "Ani");
    auto lastSeen = [&] {
        return store::scalar(db(), "SELECT last_seen FROM t_race WHERE id_peserta = 'ani'");
    };
    EXPECT_FALSE(lastSeen().isNull());
    r.close();
    EXPECT_TRUE(lastSeen().isNull());
}

}  // namespace
}  // namespace zun
