/*
 * Checks the participant store against a test database. Passwords are stored as hashes and matched
 * without regard to letter case. Plain-text rows refuse every login until hashLegacyPasswords
 * hashes them once. Quotes, backslashes and wildcards in ids and passwords are stored and matched
 * literally. The exact id check differs from the database's own comparison. The fixture writes
 * rows straight through SQL, bypassing insertParticipant's hashing, and reads the raw pass column
 * back so a test can see what was stored.
 */
#include <gtest/gtest.h>

#include "store/Participants.h"
#include "store/Passwords.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::store {
namespace {

class ParticipantsDb : public testing::DbTest {
  protected:
    // Stores the password text as given, unhashed, with colour fixed at 1, so the row looks like
    // one written before hashing.
    void addPlain(const QString& id, const QString& pass) {
        execute(db(), "INSERT INTO t_peserta (id_peserta, nama, pass, warna) VALUES (?, ?, ?, 1)",
                {id, "Legacy " + id, pass});
    }
    // Returns the raw pass column, so a test can tell a hash from plain text.
    QString storedPass(const QString& id) {
        return scalar(db(), "SELECT pass FROM t_peserta WHERE id_peserta = ?", {id}).toString();
    }
};

TEST_F(ParticipantsDb, passwordsAreStoredHashedAndCheckedWithoutRegardToCase) {
    insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "rahasia");
    EXPECT_TRUE(isPasswordHash(storedPass("ani")));
    EXPECT_FALSE(storedPass("ani").contains("rahasia", Qt::CaseInsensitive));

    // The remembered password comes back in upper case; the id compares as the database does.
    EXPECT_TRUE(findByCredentials(db(), "ani", "rahasia"));
    // Both the id and the password still match when sent in upper case.
    EXPECT_TRUE(findByCredentials(db(), "ANI", "RAHASIA"));
    EXPECT_FALSE(findByCredentials(db(), "ani", "salah"));
    EXPECT_FALSE(findByCredentials(db(), "budi", "rahasia"));
    EXPECT_EQ(findByCredentials(db(), "ani", "rahasia")->nama, "Ani");
}

TEST_F(ParticipantsDb, aPlainTextPasswordRowIsRefusedUntilTheUpgradeHashesItOnce) {
    // The stored plain text keeps a trailing blank, so the tests below can show that blank is
    // ignored only after the upgrade.
    addPlain("old", "Pass1 ");
    addPlain("empty", "");
    insertParticipant(db(), {"ani", "Ani", "5A", 3, "SD"}, "rahasia");
    const QString aniHash = storedPass("ani");
    EXPECT_FALSE(findByCredentials(db(), "old", "Pass1"));
    // Neither the trimmed text nor the exact text logs in: a plain row is refused before the
    // upgrade.
    EXPECT_FALSE(findByCredentials(db(), "old", "Pass1 "));
    EXPECT_EQ(storedPass("old"), "Pass1 ");  // a refused login changes nothing

    // Returns 2, one for each plain row ("old" and "empty"). Ani's row is already a hash and is
    // not counted.
    EXPECT_EQ(hashLegacyPasswords(db()), 2);
    EXPECT_TRUE(isPasswordHash(storedPass("old")));
    EXPECT_EQ(storedPass("ani"), aniHash);  // hashed rows stay as they are
    // As the plain comparison did: any letter case, trailing blanks ignored.
    EXPECT_TRUE(findByCredentials(db(), "old", "pass1"));
    EXPECT_TRUE(findByCredentials(db(), "old", "PASS1"));
    EXPECT_FALSE(findByCredentials(db(), "old", "wrong"));
    // An empty plain password is hashed too, and afterwards the empty password matches.
    EXPECT_TRUE(findByCredentials(db(), "empty", ""));
    // A second run finds no plain row left and returns 0.
    EXPECT_EQ(hashLegacyPasswords(db()), 0);
}

TEST_F(ParticipantsDb, hostileTextIsStoredAndComparedLiterally) {
    // Ids with a quote, a backslash, a percent sign, an always-true SQL condition and 200
    // characters.
    const QStringList ids = {"o'brien", "a\\b", "100%", "' OR '1'='1", QString(200, 'x')};
    for (const QString& id : ids) {
        insertParticipant(db(), {id, "N " + id, "k", 0, "SD"}, "p'w\"d");
    }
    for (const QString& id : ids) {
        auto p = findByCredentials(db(), id, "p'w\"d");
        ASSERT_TRUE(p) << id.toStdString();
        EXPECT_EQ(p->id, id);
        EXPECT_EQ(p->nama, "N " + id);
    }
    EXPECT_FALSE(findByCredentials(db(), "' OR '1'='1", "' OR '1'='1"));
    // The underscore is not taken as a wildcard: "100_" does not find the stored "100%".
    EXPECT_FALSE(participantIdTakenExactly(db(), "100_"));
    EXPECT_EQ(listParticipants(db()).size(), ids.size());
}

TEST_F(ParticipantsDb, exactAndDatabaseComparisonsOfIdsDiffer) {
    insertParticipant(db(), {"G-0001", "Gita", "", QVariant(), ""}, "x");
    EXPECT_TRUE(participantIdTakenExactly(db(), "G-0001"));
    EXPECT_FALSE(participantIdTakenExactly(db(), "g-0001"));
    // The database comparison ignores case, so the lower-case id counts as taken, and inserting it
    // throws DbError.
    EXPECT_TRUE(participantIdTaken(db(), "g-0001"));
    EXPECT_THROW(insertParticipant(db(), {"g-0001", "Other", "", QVariant(), ""}, "y"), DbError);
    // Returns the number of rows deleted.
    EXPECT_EQ(deleteParticipant(db(), "G-0001"), 1);
    EXPECT_FALSE(findParticipant(db(), "G-0001"));
}

}  // namespace
}  // namespace zun::store
