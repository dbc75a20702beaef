#include <gtest/gtest.h>

#include "store/AdminOperations.h"
#include "store/SessionOperations.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

// The screens' units of work, run as the gateway runs them: each whole or not at all.
class OperationsDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // G-0001 is under way with one pupil racing.
        execute(db(), "UPDATE t_penyisihan SET id_race_det = 'G-0001', aktif = '1', kendali = ''");
        execute(db(),
                "INSERT INTO t_race (id_race_det, id_peserta, ijin, Status) "
                "VALUES ('G-0001', 'a0', 1, 'M')");
    }
    QVariant value(const QString& sql) { return scalar(db(), sql); }
    static Enrolment enrolment(const QString& id) {
        return {QDate(2026, 1, 5), "G-0002", "T-B-S", "S01", id, "10", "10", "20", 1};
    }
};

TEST_F(OperationsDb, aGroupStartTheServerRefusesPartWayLeavesTheOldRaceAndWritesNoRecord) {
    // A trigger stands in for any refusal of the server in the middle of the unit (a full
    // disk, a right taken away): the third record is refused.
    execute(db(),
            "CREATE TRIGGER t_race_refuse BEFORE INSERT ON t_race FOR EACH ROW "
            "IF NEW.id_peserta = 'a3' THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'penuh'; "
            "END IF");
    const auto start = enrolGroup(QStringLiteral("G-0001"), {"G-0002", "20", "10", "10"},
                                  {enrolment("a1"), enrolment("a2"), enrolment("a3")});
    EXPECT_THROW(start(db()), DbError);
    EXPECT_EQ(value("SELECT id_race_det FROM t_penyisihan").toString(), "G-0001");
    EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "");  // not stopped
    EXPECT_EQ(value("SELECT Status FROM t_race WHERE id_peserta = 'a0'").toString(), "M");
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race WHERE id_race_det = 'G-0002'").toInt(), 0);

    execute(db(), "DROP TRIGGER t_race_refuse");
    const std::optional<ActiveSession> active = start(db());
    ASSERT_TRUE(active.has_value());
    EXPECT_EQ(active->raceCode, "G-0002");
    EXPECT_EQ(value("SELECT Status FROM t_race WHERE id_peserta = 'a0'").toString(), "S");
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race WHERE id_race_det = 'G-0002'").toInt(), 3);
}

// Each control writes the session it was given, or the active one it looks up; with no
// active session it writes nothing and says so by an empty race code.
TEST_F(OperationsDb, aControlWritesTheKnownOrTheActiveSessionAndNothingWithoutOne) {
    struct Case {
        const char* name;
        Operation<SessionControl> (*control)(const QString& known);
        const char* letter;
    };
    const Case cases[] = {
        {"pause", pauseRace, "P"},
        {"resume", resumeRace, "R"},
        {"stop", stopRace, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        execute(db(), "UPDATE t_penyisihan SET aktif = '1', kendali = '', paused_at = NULL");
        const SessionControl looked = c.control(QString())(db());
        ASSERT_TRUE(looked.looked.has_value());
        EXPECT_EQ(looked.raceCode, "G-0001");
        EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), c.letter);

        execute(db(), "UPDATE t_penyisihan SET kendali = ''");
        const SessionControl known = c.control(QStringLiteral("G-0001"))(db());
        EXPECT_FALSE(known.looked.has_value());  // no lookup for a session already known
        EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), c.letter);

        execute(db(), "UPDATE t_penyisihan SET aktif = '0', kendali = ''");
        const SessionControl none = c.control(QString())(db());
        EXPECT_TRUE(none.raceCode.isEmpty());
        EXPECT_EQ(value("SELECT kendali FROM t_penyisihan").toString(), "");
    }
}

}  // namespace
}  // namespace zun::store
