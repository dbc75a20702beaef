#pragma once

#include <QString>
#include <cstdint>

namespace zun::web {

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

    bool https() const { return !certificateFile.isEmpty() && !keyFile.isEmpty(); }
};

// Reads the settings; a port that is no number from 1 to 65535 reads as the default.
WebSettings readWebSettings(const QString& home);

}  // namespace zun::web
