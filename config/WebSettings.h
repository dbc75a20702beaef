#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zun::config {

// The race web service's settings, from the section "Web" of config.ini in the service's
// home. Every key may be missing: the service then listens on every address at port 8080 over
// plain HTTP.
struct WebSettings {
    static constexpr uint16_t kDefaultPort = 8080;

    uint16_t port = kDefaultPort;  // "Port"
    QString address;               // "Alamat": the address to listen on; empty = every address
    QString certificateFile;       // "Sertifikat": PEM certificate; with "Kunci", HTTPS
    QString keyFile;               // "Kunci": PEM private key of the certificate
    QString publicAddress;         // "Alamat Siswa": what pupils type, when the LAN's own
                                   // address of this machine is not the right one
    // The browser connections the service holds at once: from one address ("Maks Sambungan
    // per Alamat") and from all ("Maks Sambungan"); a setting that is no positive number
    // reads as the default.
    static constexpr int kDefaultMaxConnectionsPerAddress = 50;
    static constexpr int kDefaultMaxConnections = 1000;
    int maxConnectionsPerAddress = kDefaultMaxConnectionsPerAddress;
    int maxConnections = kDefaultMaxConnections;

    bool https() const { return !certificateFile.isEmpty() && !keyFile.isEmpty(); }
};

// Reads the settings; a port that is no number from 1 to 65535 reads as the default.
WebSettings readWebSettings(const QString& home);

// The address pupils type to reach the page served with settings s on a machine with these
// LAN addresses: "Alamat Siswa", else the address listened on, else the first LAN address,
// else this machine's loopback; e.g. "http://192.168.1.10:8080/".
QString joinAddress(const WebSettings& s, const QStringList& lanAddresses, quint16 port = 0);

}  // namespace zun::config
