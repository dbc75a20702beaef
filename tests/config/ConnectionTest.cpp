/*
 * Tests how Connection opens the database from the config.ini under a home folder, and which
 * message and failure each outcome leaves. Most tests build their own QTemporaryDir home and a
 * FakeMessages that records every text and title shown. The ConnectionDb tests take a live
 * connection, its messages, scratch settings and db() from the DbTest fixture. openFailureOf,
 * tellOpenFailure and readConnectionSettings are also checked on their own, with no Connection
 * opened.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include "config/Connection.h"
#include "config/Ini.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::config {
namespace {

using testing::DbTest;
using testing::FakeMessages;

// The exact server-down text: the refused-account test requires that this text is not what is
// shown.
const QString kServerDown =
    QStringLiteral("Ada kesalahan dengan server, periksa apakah server sudah berjalan !");

// An empty home has no config.ini, so the first bukakoneksi writes the defaults and shows the
// Konfirmasi message first. The defaults hold no user or password, so the open stops with
// NoTeacherAccount and a Cek Akun message is last.
TEST(Connection, firstStartWritesTheDefaultsAndSaysSoOnce) {
    QTemporaryDir home;
    FakeMessages messages;
    Connection conn(messages, home.path());
    conn.bukakoneksi();  // nothing listens on the default database name here, or it may

    const QString ini = configIniPath(home.path());
    EXPECT_EQ(bacaini("Koneksi", "NAMA DATABASE", ini), "vnkzgwp3561");
    EXPECT_EQ(bacaini("Koneksi", "IPserver", ini), "127.0.0.1");
    EXPECT_EQ(bacaini("Koneksi", "Port", ini), "3306");
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_EQ(messages.shown[0].text,
              "File Konfigurasi Berhasil Dibuat dengan Pengaturan ip 127.0.0.1");
    EXPECT_EQ(messages.shown[0].title, "Konfirmasi");
    // No built-in teacher's account: the defaults hold none, so nothing is sent to a server.
    EXPECT_EQ(conn.connectionString(),
              "Provider=MSDASQL;DRIVER={MySQL ODBC 5.1 Driver};SERVER=127.0.0.1;"
              "DATABASE=vnkzgwp3561;UID=;PWD=;PORT=3306;OPTION=3");
    // The failure comes from the empty account in the settings, not from any server reply.
    EXPECT_EQ(conn.lastFailure(), OpenFailure::NoTeacherAccount);
    EXPECT_EQ(messages.last().title, "Cek Akun");
    EXPECT_TRUE(messages.last().text.contains("Jadikan Komputer Ini Server Kelas"));

    // Clearing the messages and opening again tests "once": the file now exists, so the creation
    // message must not appear a second time.
    messages.clear();
    conn.bukakoneksi();
    EXPECT_FALSE(messages.texts().contains(
        "File Konfigurasi Berhasil Dibuat dengan Pengaturan ip 127.0.0.1"));
}

// Every key is present with a usable value, and the port points where nothing answers. Each call
// must add exactly one message, so after call 1 the count is 1 and after call 2 it is 2. The
// status is "" until the first open.
TEST(Connection, serverDownShowsCekServerOncePerCallAndDisconnects) {
    QTemporaryDir home;
    const QString ini = configIniPath(home.path());
    tulisini("Koneksi", "NAMA DATABASE", "x", ini);
    tulisini("Koneksi", "IPserver", "127.0.0.1", ini);
    tulisini("Koneksi", "Port", "1", ini);  // nothing listens on port 1
    tulisini("Koneksi", "User", "guru", ini);
    tulisini("Koneksi", "Password", "rahasia", ini);
    FakeMessages messages;
    Connection conn(messages, home.path());
    EXPECT_EQ(conn.status(), "");
    for (int call = 1; call <= 2; ++call) {
        conn.bukakoneksi();
        EXPECT_EQ(conn.status(), "Disconnected");
        ASSERT_EQ(messages.shown.size(), size_t(call));
        EXPECT_EQ(messages.last().text, kServerDown);
        EXPECT_EQ(messages.last().title, "Cek Server");
    }
    // After the failed opens, the database handle cannot run a query.
    EXPECT_THROW(store::query(conn.database(), "select 1"), store::DbError);
}

// Each case writes some keys and leaves the others out or empty. The open must fail and name every
// lacking key.
TEST(Connection, aMissingKeyTakesTheFailurePathAndIsNamed) {
    struct Case {
        const char* name;
        QStringList present;  // keys written, each with a usable value
        QString emptyKey;     // a key written with an empty value
        QString named;        // how the message names what is lacking
    };
    const Case cases[] = {
        {"no Port", {"NAMA DATABASE", "IPserver"}, {}, "\"Port\""},
        {"no IPserver", {"NAMA DATABASE", "Port"}, {}, "\"IPserver\""},
        {"only the name", {"NAMA DATABASE"}, {}, "\"IPserver\", \"Port\""},
        {"empty Port", {"NAMA DATABASE", "IPserver"}, "Port", "\"Port\""},
        {"empty section", {}, {}, "\"NAMA DATABASE\", \"IPserver\", \"Port\""},
    };
    const QMap<QString, QString> values{
        {"NAMA DATABASE", "x"}, {"IPserver", "127.0.0.1"}, {"Port", "3306"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        const QString ini = configIniPath(home.path());
        // User is written in every case, so config.ini already exists and no Konfirmasi message is
        // added. That is why exactly one message is expected.
        tulisini("Koneksi", "User", "root", ini);  // the file exists in every case
        for (const QString& key : c.present) {
            tulisini("Koneksi", key, values.value(key), ini);
        }
        if (!c.emptyKey.isEmpty()) {
            tulisini("Koneksi", c.emptyKey, "", ini);
        }
        FakeMessages messages;
        Connection conn(messages, home.path());
        conn.bukakoneksi();
        EXPECT_EQ(conn.status(), "Disconnected");
        ASSERT_EQ(messages.shown.size(), 1u);  // no "Konfirmasi": the file was there
        EXPECT_EQ(messages.last().text,
                  "Pengaturan koneksi tidak lengkap: " + c.named + " tidak ada di " + ini);
        EXPECT_EQ(messages.last().title, "Cek Server");
        // An empty key counts as missing. For "empty Port", two keys are present and Port is
        // empty, so 3 - 2 = 1. For "only the name", 3 - 1 = 2.
        EXPECT_EQ(missingConnectionKeys(home.path()).size(), 3 - c.present.size());
    }
}

// The DbTest fixture supplies an already connected conn, a shared messages, scratch settings and
// db().
class ConnectionDb : public DbTest {};

// Opening again while connected must keep the same working session: the query still sees the one
// row of t_paket. No message is shown at any step.
TEST_F(ConnectionDb, reconnectWhileConnectedStaysConnected) {
    EXPECT_EQ(conn->status(), "Connected");
    conn->bukakoneksi();
    EXPECT_EQ(conn->status(), "Connected");
    EXPECT_EQ(store::scalar(db(), "select count(*) from t_paket").toInt(), 1);
    conn->tutupkoneksi();
    EXPECT_EQ(conn->status(), "Disconnected");
    EXPECT_TRUE(messages.shown.empty());
}

// The fixture's settings are written back with a wrong password, and a second Connection opens
// from them. The server answers but refuses the login, so the message must be Cek Akun naming the
// Password, not the server-down text.
TEST_F(ConnectionDb, aRefusedAccountSaysTheAccountIsWrongNotThatTheServerIsDown) {
    ConnectionSettings wrong = scratch->settings();
    wrong.password += QStringLiteral("-salah");
    writeConnectionSettings(scratch->home(), wrong);
    Connection other(messages, scratch->home());
    other.bukakoneksi();
    EXPECT_EQ(other.status(), "Disconnected");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "Cek Akun");
    EXPECT_TRUE(messages.last().text.contains("Password"));
    EXPECT_NE(messages.last().text, kServerDown);
}

TEST(Connection, aPupilsMachineWithOnlyTheConnectionValuesHasNoTeachersAccount) {
    // What a pupil's config.ini holds: the server and the pupils' account. The teacher's roles
    // must not open with any account the program brings itself.
    QTemporaryDir home;
    const QString ini = configIniPath(home.path());
    tulisini("Koneksi", "NAMA DATABASE", "vnkzgwp3561", ini);
    tulisini("Koneksi", "IPserver", "127.0.0.1", ini);
    tulisini("Koneksi", "Port", "3306", ini);
    // With only the three connection keys, the teacher's user and password read as empty, while
    // pupilUser falls back to "zun_peserta".
    const ConnectionSettings s = readConnectionSettings(home.path());
    EXPECT_TRUE(s.user.isEmpty());
    EXPECT_TRUE(s.password.isEmpty());
    EXPECT_FALSE(s.hasTeacherAccount());
    EXPECT_EQ(s.pupilUser, "zun_peserta");  // the pupils' account keeps its setting
}

// The server's error code arrives as text. The codes in this table map to three failures, and an
// empty code counts as an unreachable server.
TEST(Connection, openFailuresAreToldApartByTheServersCode) {
    const struct {
        const char* code;
        OpenFailure failure;
    } cases[] = {
        {"1045", OpenFailure::AccountRefused}, {"1044", OpenFailure::AccountRefused},
        {"1698", OpenFailure::AccountRefused}, {"1040", OpenFailure::ServerFull},
        {"1203", OpenFailure::ServerFull},     {"2003", OpenFailure::ServerUnreachable},
        {"", OpenFailure::ServerUnreachable},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(openFailureOf(QString::fromLatin1(c.code)), c.failure) << c.code;
    }
}

// tellOpenFailure is called directly with no Connection. The checks cover the Pupils account for
// two failures: the ServerFull text names both settings to change, and the AccountRefused text
// carries the Cek Akun title.
TEST(Connection, theMessagesSayWhereToMendTheFault) {
    QTemporaryDir home;
    FakeMessages messages;
    tellOpenFailure(messages, home.path(), DbAccount::Pupils, OpenFailure::ServerFull);
    EXPECT_TRUE(messages.last().text.startsWith("Server penuh: "));
    EXPECT_TRUE(messages.last().text.contains("max_connections"));
    EXPECT_TRUE(messages.last().text.contains("--class-size"));
    tellOpenFailure(messages, home.path(), DbAccount::Pupils, OpenFailure::AccountRefused);
    EXPECT_TRUE(messages.last().text.contains("akun peserta"));
    EXPECT_TRUE(messages.last().text.contains("ID atau password salah"));
    EXPECT_TRUE(messages.last().text.contains("komputer guru"));
    EXPECT_EQ(messages.last().title, "Cek Akun");
}

}  // namespace
}  // namespace zun::config
