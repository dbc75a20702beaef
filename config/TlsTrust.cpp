/*
 * Makes every database connection to a server reached over the network use TLS against a
 * certificate pinned on this machine, and words the Indonesian messages shown when that check
 * refuses a server. tlsConnectOptions runs before the connection is opened: it pins the server's
 * certificate when no pin file exists yet and returns a driver option naming that pin file.
 * openSecured then opens the database and drops any network session that is not encrypted. After a
 * refusal, certificateRefusalText compares the pin with what the server shows now. Before a pupil
 * picks a server heard on the network, checkAnnouncedCertificate checks the live certificate
 * against the announcement and the pin, and pins it when the checks pass.
 */
#include "config/TlsTrust.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include "config/CertificatePin.h"
#include "config/PinnedHandshake.h"
#include "config/ServerCertificate.h"

namespace zun::config {
namespace {

// Appended to the changed-certificate text. The first arg call fills %1 to %3 with the button, the
// command and the host, and the second fills %4 with the port, so the command reads like "zunctl
// pin reset host:3306".
QString resetHint(const QString& host, int port) {
    return QStringLiteral(
               "Jika guru memang membuat ulang server kelas, cocokkan sidik jari "
               "di layar \"Kontrol Paket\" komputer guru, lalu tekan \"%1\" (atau "
               "jalankan \"%2 %3:%4\").")
        .arg(QString::fromLatin1(kForgetPinButton), QString::fromLatin1(kForgetPinCommand), host)
        .arg(port);
}

// Shared by certificateRefusalText and checkAnnouncedCertificate for a server that answers without
// TLS.
QString noTlsText(const QString& host, int port) {
    return QStringLiteral(
               "Server %1:%2 tidak memakai koneksi terenkripsi (TLS), jadi kata "
               "kunci tidak dikirim ke sana. Di komputer server pilih \"Jadikan "
               "Komputer Ini Server Kelas\" lagi (atau jalankan \"zunctl server "
               "setup\"): server kelas lalu mendapat sertifikatnya.")
        .arg(host)
        .arg(port);
}

}  // namespace

bool reachedOverNetwork(const QString& host) {
    return !host.isEmpty() && !host.startsWith(QLatin1Char('/')) &&
           host != QLatin1String("localhost");
}

OpenFailure openSecured(QSqlDatabase& db) {
    // Checked before db.open, so no login packet is built unless the handshake layer is present.
    if (reachedOverNetwork(db.hostName()) && !pinnedHandshakeInPlace()) {
        // Without the layer a server offering no TLS would receive the login: never connect.
        qWarning("the TLS check before the login is not linked into this program");
        return OpenFailure::CertificateRefused;
    }
    if (!db.open()) {
        // The driver's native error code decides which OpenFailure the caller sees.
        return openFailureOf(db.lastError().nativeErrorCode());
    }
    // Socket sessions are returned open without the cipher query.
    if (!reachedOverNetwork(db.hostName())) {
        return OpenFailure::None;
    }
    // The handshake already refused a server without TLS (PinnedHandshake.h); this check
    // stays for a session that got through some other way.
    {
        QSqlQuery q(db);
        // SHOW STATUS rows are (Variable_name, Value), so column 1 holds the cipher name. An empty
        // value, a failed query or no row all mean the session is not encrypted.
        if (q.exec(QStringLiteral("SHOW STATUS LIKE 'Ssl_cipher'")) && q.next() &&
            !q.value(1).toString().isEmpty()) {
            return OpenFailure::None;
        }
    }
    // Closed so the caller never keeps an unencrypted network session that reports a refusal.
    db.close();
    return OpenFailure::CertificateRefused;
}

QString tlsConnectOptions(const QString& home, const QString& host, int port) {
    const QString pin = pinPath(home, host, port);
    // A pin is fetched only when the file is missing. If the fetch fails, nothing is written and
    // the returned option still names the absent file, so the handshake fails.
    if (!QFileInfo::exists(pin)) {
        const ServerCertificate shown = fetchServerCertificate(host, port);
        if (shown.outcome == ServerCertificate::Outcome::Fetched) {
            pinCertificate(home, host, port, shown.certificate);
        }
    }
    // The driver checks the server's certificate against this file in the handshake: the
    // pinned certificate is the only one trusted. No host name check: the pin is the check.
    return QStringLiteral("SSL_CA=%1").arg(QDir::toNativeSeparators(pin));
}

// The pinned and offered arguments are expected to be short fingerprints already; they fill %3 and
// %4.
QString changedCertificateText(const QString& host, int port, const QString& pinned,
                               const QString& offered) {
    return QStringLiteral(
               "Sertifikat server %1:%2 berubah: komputer ini menolaknya dan tidak "
               "mengirim kata kunci.\nTersimpan di komputer ini: %3\nDitunjukkan "
               "server: %4\nBisa jadi ini bukan server guru. ")
               .arg(host)
               .arg(port)
               .arg(pinned, offered) +
           resetHint(host, port);
}

QString certificateRefusalText(const QString& home, const QString& host, int port) {
    // The pin is read before asking the server, so it is the stored value that is compared and not
    // one written by this call.
    const auto pinned = pinnedCertificate(home, host, port);
    const ServerCertificate shown = fetchServerCertificate(host, port);
    if (shown.outcome == ServerCertificate::Outcome::NoTls) {
        return noTlsText(host, port);
    }
    // When the fetch neither succeeded nor found no TLS, the placeholder "(tidak terbaca)" stands
    // in as the offered fingerprint. With a pin, it then differs from the pin and the
    // changed-certificate text is chosen.
    const QString offered = shown.outcome == ServerCertificate::Outcome::Fetched
                                ? shortFingerprint(shown.certificate)
                                : QStringLiteral("(tidak terbaca)");
    if (pinned && shortFingerprint(*pinned) != offered) {
        return changedCertificateText(host, port, shortFingerprint(*pinned), offered);
    }
    // This is reached with no pin, or with a pin that matches. The fetch's own reason is
    // preferred, else the offered fingerprint is named.
    return QStringLiteral("Koneksi terenkripsi (TLS) ke server %1:%2 gagal: %3")
        .arg(host)
        .arg(port)
        .arg(shown.why.isEmpty() ? QStringLiteral("sertifikat server %1").arg(offered) : shown.why);
}

QString checkAnnouncedCertificate(const QString& home, const QString& host, int port,
                                  const QString& announcedFingerprint) {
    // Only the TLS handshake reaches the server here; no login is sent.
    const ServerCertificate shown = fetchServerCertificate(host, port);
    if (shown.outcome == ServerCertificate::Outcome::NoTls) {
        return noTlsText(host, port);
    }
    if (shown.outcome != ServerCertificate::Outcome::Fetched) {
        return {};  // nothing to compare: the connection's own failure says why
    }
    const QString offered = shortFingerprint(shown.certificate);
    // On a mismatch, certificateRefusalText builds the message and asks the server again for its
    // certificate.
    if (const auto pinned = pinnedCertificate(home, host, port)) {
        if (shortFingerprint(*pinned) != offered) {
            return certificateRefusalText(home, host, port);
        }
    }
    // An empty announcement skips this comparison, leaving the pin as the only check.
    if (!announcedFingerprint.isEmpty() && announcedFingerprint != offered) {
        return QStringLiteral(
                   "Server %1:%2 menunjukkan sertifikat %3, padahal pengumumannya "
                   "di jaringan menyebut %4: komputer ini tidak mengirim kata kunci "
                   "ke sana. Pilih server yang sidik jarinya sama dengan layar "
                   "\"Kontrol Paket\" komputer guru.")
            .arg(host)
            .arg(port)
            .arg(offered, announcedFingerprint);
    }
    // The pin is written only after both comparisons pass, so a server that differs from its
    // announcement is never pinned.
    if (!pinnedCertificate(home, host, port)) {
        pinCertificate(home, host, port, shown.certificate);
    }
    return {};
}

}  // namespace zun::config
