#include <gtest/gtest.h>

#include "config/ConnectionSettings.h"
#include "config/PupilAccountName.h"

namespace zun::config {
namespace {

const QString kDb = QStringLiteral("kelas5");

// Ids the database compares as equal (letter case, accents, trailing blanks) give one account;
// ids it tells apart give two; whatever an id holds, the name is a plain account name.
TEST(PupilAccountName, followsHowTheDatabaseComparesIdsAndIsAlwaysAPlainName) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"budi", "BUDI", true},
        {"budi", "budi   ", true},
        {"Búdi", "budi", true},
        {"Ñoño", "nono", true},
        {"budi", "budi2", false},
        {"budi", " budi", false},  // a leading blank counts in the database too
        {"a'b", "a\"b", false},
        {"x@%", "x@_", false},
        {"siswa`; DROP USER root; --", "siswa", false},
    };
    for (const Case& c : cases) {
        const QString a = pupilAccountName(kDb, QString::fromUtf8(c.a));
        const QString b = pupilAccountName(kDb, QString::fromUtf8(c.b));
        EXPECT_EQ(a == b, c.same) << c.a << " / " << c.b;
        for (const QString& name : {a, b}) {
            EXPECT_TRUE(isPupilAccountName(name)) << name.toStdString();
            EXPECT_EQ(name.size(), 35) << name.toStdString();
        }
    }
    // The same pupil in another race database on the same server is another account.
    EXPECT_NE(pupilAccountName(kDb, QStringLiteral("budi")),
              pupilAccountName(kDb + QStringLiteral("_simulasi"), QStringLiteral("budi")));
    EXPECT_FALSE(isPupilAccountName(QStringLiteral("zun_peserta")));
    EXPECT_FALSE(isPupilAccountName(QStringLiteral("root")));
}

TEST(PupilAccountName, aClientsConnectionIsThePupilsOwnAccountWithThePasswordAsTyped) {
    ConnectionSettings s;
    s.databaseName = kDb;
    s.user = QStringLiteral("zun_guru");
    s.password = QStringLiteral("guru-secret");
    s.pupilUser = QStringLiteral("zun_peserta");
    s.pupilPassword = QStringLiteral("KMR7PX3DHA");
    const ConnectionSettings own = s.forAccount(
        DbAccount::Pupils, PupilLogin{QStringLiteral("Budi"), QStringLiteral("kunci")});
    EXPECT_EQ(own.user, pupilAccountName(kDb, QStringLiteral("budi")));
    // Logins have always ignored letter case: the account holds the password in upper case.
    EXPECT_EQ(own.password, QStringLiteral("KUNCI"));
    // Without a login: the account pupils shared before (older servers); the teacher's as is.
    EXPECT_EQ(s.forAccount(DbAccount::Pupils).user, QStringLiteral("zun_peserta"));
    EXPECT_EQ(
        s.forAccount(DbAccount::Teacher, PupilLogin{QStringLiteral("x"), QStringLiteral("y")}).user,
        QStringLiteral("zun_guru"));
}

}  // namespace
}  // namespace zun::config
