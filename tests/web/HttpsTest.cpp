// The page and its connection over HTTPS with the certificate and key of config.ini.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslError>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QWebSocket>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun::web {
namespace {

// Runs the event loop in 20 ms slices until done returns true or ms have passed, returning false
// on timeout. Socket signals arrive only while events are processed.
bool pumpUntil(const std::function<bool()>& done, int ms) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST(Https, theServiceSpeaksTlsWithTheConfiguredCertificateAndRefusesAMissingOne) {
    QTemporaryDir home;
    const QString cert = home.filePath("web.pem");
    const QString key = home.filePath("web.key");
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                              "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", cert});
    // Without a working openssl there is no certificate to serve, so the test is skipped.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
        GTEST_SKIP() << "openssl could not make a certificate";
    }
    const QString ini = config::configIniPath(home.path());
    // The first run points at a certificate file that does not exist, so the refusal can be
    // checked.
    config::tulisini("Web", "Sertifikat", home.filePath("missing.pem"), ini);
    config::tulisini("Web", "Kunci", key, ini);
    QTcpServer probe;
    // Port 0 lets the system pick a free port, and closing the probe hands that port to the
    // service.
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    const quint16 port = probe.serverPort();
    probe.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZUN_HOME points the service at the temporary home that holds config.ini.
    env.insert("ZUN_HOME", home.path());
    const QStringList args{"--port", QString::number(port), "--address", "127.0.0.1"};
    // A certificate that is not there: the service says so and does not serve plain HTTP.
    QProcess service;
    service.setProcessEnvironment(env);
    service.start(ZUN_WEB_PROGRAM, args);
    ASSERT_TRUE(service.waitForFinished(15000));
    EXPECT_NE(service.exitCode(), 0);
    EXPECT_TRUE(service.readAllStandardError().contains("missing.pem"));

    config::tulisini("Web", "Sertifikat", cert, ini);
    service.start(ZUN_WEB_PROGRAM, args);
    // This time the service keeps running. Its first output must carry the https address on the
    // chosen port.
    ASSERT_TRUE(service.waitForReadyRead(15000));
    EXPECT_TRUE(service.readAllStandardOutput().contains(
        QStringLiteral("https://127.0.0.1:%1/").arg(port).toUtf8()));

    QWebSocket socket;
    QList<QSslError> errors;
    // A self-signed certificate always raises sslErrors. Keeping the errors proves the handshake
    // happened, and ignoring them lets the connection go on.
    QObject::connect(&socket, &QWebSocket::sslErrors, [&](const QList<QSslError>& e) {
        errors = e;
        socket.ignoreSslErrors();  // the test's own self-signed certificate
    });
    QString reply;
    QObject::connect(&socket, &QWebSocket::textMessageReceived,
                     [&](const QString& text) { reply = text; });
    socket.open(QUrl(QStringLiteral("wss://127.0.0.1:%1/ws").arg(port)));
    ASSERT_TRUE(
        pumpUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 15000));
    EXPECT_FALSE(errors.isEmpty());  // it was TLS, with the certificate made above
    EXPECT_EQ(socket.sslConfiguration().peerCertificate().subjectInfo(QSslCertificate::CommonName),
              QStringList{"127.0.0.1"});
    // A skip sent before any login is answered with the login refusal, which proves the whole path
    // over TLS works.
    socket.sendTextMessage(R"({"t":"skip"})");
    ASSERT_TRUE(pumpUntil([&] { return !reply.isEmpty(); }, 10000));
    EXPECT_EQ(QJsonDocument::fromJson(reply.toUtf8()).object().value("text").toString(),
              QStringLiteral("Silakan login dulu."));
    socket.close();
    // The service runs until it is terminated here.
    service.terminate();
    service.waitForFinished(10000);
}

}  // namespace
}  // namespace zun::web
