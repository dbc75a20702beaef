// Answers the server or the pupil's own disk will not take: a clear message, nothing lost,
// nothing counted that was not stored.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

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
    r.tickTimer1();
    const QString question = r.state().Label1 + r.state().Label2 + r.state().Label3;
    const QString pasted(store::kAnswerTextMax + 1, QLatin1Char('7'));
    r.setText2(pasted);
    r.Text2_KeyDown(race::kKeyEnter);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("terlalu panjang"))
        << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.contains(QString::number(store::kAnswerTextMax)));
    EXPECT_EQ(rowsOf("ani"), 0);
    EXPECT_EQ(r.answersWaiting(), 0);
    // Not an answer: the box keeps the text and the question stays.
    EXPECT_EQ(r.state().Text2, pasted);
    r.tickTimer1();
    EXPECT_EQ(r.state().Label1 + r.state().Label2 + r.state().Label3, question);

    // The longest text the column holds is still an answer.
    r.setText2(QString(store::kAnswerTextMax, QLatin1Char('7')));
    r.Text2_KeyDown(race::kKeyEnter);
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
    return r.state().Label1 + r.state().Label2 + r.state().Label3;
}

// A refused answer is no answer: the question and the typed text stay, nothing moves on, so
// neither a wrong answer nor a skip goes free of its limit; the message names the server's
// full disk. Once the server takes rows again the same question is answered and counted, once.
TEST_F(AnswerRefusal, aServerWithAFullDiskKeepsTheQuestionAndTheLimitsHold) {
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
        r.tickTimer1();
        const QString question = questionOf(r);
        const QString wrong = QString::number(testing::expected(r) + 1);

        // Seven wrong answers against a limit of five, then skips past the limit of three.
        for (int i = 0; i < 7; ++i) {
            r.setText2(wrong);
            r.Text2_KeyDown(race::kKeyEnter);
            EXPECT_EQ(r.state().Text2, wrong);  // still in the box to give again
            r.tickTimer1();
            EXPECT_EQ(questionOf(r), question);
        }
        for (int i = 0; i < 5; ++i) {
            r.Text2_KeyDown(race::kKeyDown);
            r.tickTimer1();
            EXPECT_EQ(questionOf(r), question);
        }
        ASSERT_FALSE(messages.shown.empty());
        for (const auto& m : messages.shown) {
            EXPECT_TRUE(m.text.contains("disk penuh di server")) << m.text.toStdString();
            EXPECT_FALSE(m.text.contains("Unknown error")) << m.text.toStdString();
        }
        EXPECT_EQ(rowsOf(id), 0);
        EXPECT_EQ(r.answersWaiting(), 0);  // taken back: nothing is sent again later
        clock.advanceMs(800);
        r.tickTimer2();
        EXPECT_EQ(r.state().lbsalah, "0");
        EXPECT_EQ(r.state().lbskip, "0");
        EXPECT_EQ(r.state().phase, race::RacePhase::Running);

        // Space again: the same question takes the answer, and the race moves on.
        store::execute(db(), "DROP TRIGGER refuse_answers");
        r.setText2(QString::number(testing::expected(r)));
        r.Text2_KeyDown(race::kKeyEnter);
        EXPECT_EQ(rowsOf(id), 1);
        r.tickTimer1();
        clock.advanceMs(800);
        r.tickTimer2();
        EXPECT_EQ(r.state().lbbenar, "1");

        // The program starts again on the same machine: nothing refused comes back.
        const QString path = journals.back().path();
        r.close();
        journals.emplace_back(path);
        EXPECT_TRUE(journals.back().waiting().empty());
        EXPECT_EQ(rowsOf(id), 1);
    }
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
                      *conn, apps.emplace_back(), messages, clock, random, '.', journal))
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
    r->tickTimer1();
    const QString typed = QString::number(testing::expected(*r));
    r->setText2(typed);
    r->Text2_KeyDown(race::kKeyEnter);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Disk penuh di komputer ini"))
        << messages.last().text.toStdString();
    EXPECT_EQ(rowsOf("ani"), 0);         // not sent: it would not survive the program
    EXPECT_EQ(r->state().Text2, typed);  // still in the box to give again
    // Nothing moves on: the question stays, and a skip is as refused as an answer.
    const QString question = questionOf(*r);
    r->tickTimer1();
    EXPECT_EQ(questionOf(*r), question);
    messages.clear();
    r->Text2_KeyDown(race::kKeyDown);
    r->tickTimer1();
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
    r->tickTimer2();
    EXPECT_EQ(r->state().lbbenar, "1");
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
