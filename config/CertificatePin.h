#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QString>
#include <optional>

namespace zun::config {

// The database server's certificate as a teacher reads it out and a pupil compares it: the
// first 8 bytes of the SHA-256 of the certificate, in four groups, "AB12-CD34-EF56-7890".
// Empty for a null certificate.
QString shortFingerprint(const QSslCertificate& certificate);

// What the teacher's screen calls it.
inline constexpr const char* kServerFingerprintName = "Sidik Jari Server";

// Where this machine keeps the certificates it has pinned, one file per server address and
// port: the folder "sertifikat" beside config.ini.
QString pinFolder(const QString& home);
// The pinned certificate's file for host:port (PEM). The host is written so that no address
// can lead out of the folder.
QString pinPath(const QString& home, const QString& host, int port);

// The certificate pinned for host:port, if any.
std::optional<QSslCertificate> pinnedCertificate(const QString& home, const QString& host,
                                                 int port);
// Pins certificate for host:port (readable by the owner only). False when it could not be
// written.
bool pinCertificate(const QString& home, const QString& host, int port,
                    const QSslCertificate& certificate);
// Forgets the pin of host:port: the next connection trusts what the server shows then.
// True when there was one.
bool forgetPin(const QString& home, const QString& host, int port);

}  // namespace zun::config
