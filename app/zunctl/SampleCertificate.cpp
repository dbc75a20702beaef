/*
 * Turns a certificate kept as PEM text in the program into a QSslCertificate for the screen
 * pictures, with no file or key needed.
 */
#include "SampleCertificate.h"

namespace zun::ctl {

QSslCertificate sampleServerCertificate() {
    // Function-local static, so the text is built once; the certificate object is parsed anew from
    // it on each call.
    static const char pem[] =
        "-----BEGIN CERTIFICATE-----\n"
        "MIIBfjCCASWgAwIBAgIUCPJW8hgavxVEC6YvTyxaYHHJc8wwCgYIKoZIzj0EAwIw\n"
        "FTETMBEGA1UEAwwKenVuLWNvbnRvaDAeFw0yNjEyMTQwNTIwMDRaFw0zNjEyMTEw\n"
        "NTIwMDRaMBUxEzARBgNVBAMMCnp1bi1jb250b2gwWTATBgcqhkjOPQIBBggqhkjO\n"
        "PQMBBwNCAAQbBTZ6UqPVVcXdF5OBYP8bGkMCDaUABZCa4RbhRmxFSsl4XiC4GzXT\n"
        "9Hbtn7jexvkuPwe9PCsSQcH0MXbmOeh0o1MwUTAdBgNVHQ4EFgQUxJP5ks2pPRas\n"
        "vukyLJV6Fq+VpTQwHwYDVR0jBBgwFoAUxJP5ks2pPRasvukyLJV6Fq+VpTQwDwYD\n"
        "VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNHADBEAiALVBG55on8QR3lQSby2xjy\n"
        "O+VIjdIgIO4SjOXQaNsiPAIgfEaXtJkZyK+duxCKuFiuBsIVW0IF8SqdqTWMUnlG\n"
        "Eio=\n"
        "-----END CERTIFICATE-----\n";
    // If the text cannot be parsed as PEM, Qt gives back a null certificate rather than failing.
    return QSslCertificate(QByteArray(pem), QSsl::Pem);
}

}  // namespace zun::ctl
