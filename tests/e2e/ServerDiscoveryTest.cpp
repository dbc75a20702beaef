// A server-role copy of the program announces its race database on loopback and a client's
// entry screen, in another copy, hears it and fills the server's address with one choice.
#include <gtest/gtest.h>

#include <QSysInfo>
#include <QUdpSocket>
#include <memory>

#include "ProgramProcess.h"
#include "config/CertificatePin.h"
#include "config/Connection.h"
#include "config/ServerCertificate.h"
#include "store/Participants.h"
#include "store/Schema.h"
#include "support/FakeMessages.h"
#include "support/PrivateServer.h"

namespace zun::testing {
namespace {

const QString kDatabase = QString::fromLatin1(config::kDefaultDatabase);

TEST(ServerDiscovery, aClientHearsTheServerOnLoopbackAndChoosesItsAddress) {
    PrivateServer server;
    ASSERT_TRUE(server.started()) << server.why().toStdString();
    store::createDatabaseIfMissing(server.settings(kDatabase));
    FakeMessages quiet;
    config::Connection conn(quiet, server.makeHome(kDatabase));
    conn.bukakoneksi();
    ASSERT_TRUE(conn.isConnected());
    store::applySqlFile(conn.database(), store::schemaFile());
    store::applySqlFile(conn.database(), store::seedFile());
    store::insertParticipant(conn.database(), {"guru", "Guru", "", 9, "UMUM"}, "guru-pw");

    // Both copies announce and listen on a port of this test, on 127.0.0.1 only.
    QUdpSocket probe;
    ASSERT_TRUE(probe.bind(QHostAddress::LocalHost, 0));
    const QString port = QString::number(probe.localPort());
    probe.close();
    const QStringList loopback = {"ZUN_DISCOVERY_PORT=" + port, "ZUN_ANNOUNCE_TO=127.0.0.1"};

    ProgramProcess client("client", server.makeHome(kDatabase), loopback);
    client.ok("wait Form2");
    client.ok("select cmbmode Berkelompok");
    client.ok("select cmbstatus Client");
    client.ok("wait cmbserver");
    client.ok("set ipserver 10.9.9.9");

    ProgramProcess admin("server", server.makeHome(kDatabase), loopback);
    admin.ok("wait Form2");
    admin.ok("set Text1 guru");
    admin.ok("set Text2 guru-pw");
    admin.ok("select cmbmode Berkelompok");
    admin.ok("select cmbstatus Server");
    admin.ok("click cmd_masuk");
    admin.ok("wait frmPaket");
    EXPECT_TRUE(admin.ok("get lbalamat").startsWith("IP Komputer Ini: "));

    // The teacher's screen shows the certificate's short fingerprint the pupils compare.
    const config::ServerCertificate shown =
        config::fetchServerCertificate("127.0.0.1", server.port());
    ASSERT_EQ(shown.outcome, config::ServerCertificate::Outcome::Fetched);
    const QString fingerprint = config::shortFingerprint(shown.certificate);
    EXPECT_EQ(admin.ok("get lbsidikjari"), "Sidik Jari Server: " + fingerprint);

    // The server's machine is this one: the announcement comes from 127.0.0.1, with the
    // database's port and the same fingerprint.
    const QString name = QSysInfo::machineHostName();
    const QString at = "127.0.0.1:" + QString::number(server.port());
    const QString entry = (name.isEmpty() ? at : at + " (" + name + ")") + "  " + fingerprint;
    QString answer;
    for (int tries = 0; tries < 20; ++tries) {
        answer = client.send("select cmbserver " + entry);
        if (answer.startsWith("ok")) {
            break;
        }
        // The program runs its event loop meanwhile; the server announces every 2 s.
        client.send("waitchange cmbserver 500");
    }
    ASSERT_TRUE(answer.startsWith("ok")) << answer.toStdString() << "\n"
                                         << client.log().toStdString();
    EXPECT_EQ(client.ok("get ipserver"), "127.0.0.1");
    EXPECT_EQ(client.ok("get cmbserver"), entry);

    // Typing an address still works after a choice.
    client.ok("set ipserver 10.20.30.40");
    EXPECT_EQ(client.ok("get ipserver"), "10.20.30.40");

    // Everything on one machine: the address discovery offered is this machine's, and the
    // client's login goes on to the server after a warning instead of being refused. (This
    // test's database has no pupils' account: the login itself stops there.)
    client.ok("select cmbserver " + entry);
    client.ok("set Text1 guru");
    client.ok("set Text2 guru-pw");
    client.ok("click cmd_masuk");
    EXPECT_TRUE(client.waitForBox(
        "IP 127.0.0.1 adalah komputer ini sendiri: Server dan Client berjalan di satu "
        "komputer.\\nIni hanya untuk mencoba. Di kelas, pilih komputer guru dari \"Server di "
        "Jaringan\".",
        20000))
        << client.log().toStdString();
    for (const QString& box : client.boxes()) {
        EXPECT_FALSE(box.contains("Tidak Perkenankan")) << box.toStdString();
    }
}

}  // namespace
}  // namespace zun::testing
