// zunctl screenshot certificate: the message of a client meeting a server whose certificate
// is not the one it pinned.
#include <QMessageBox>

#include "Command.h"
#include "SampleCertificate.h"
#include "Screenshots.h"
#include "config/CertificatePin.h"
#include "config/TlsTrust.h"

namespace zun::ctl {
namespace {

QImage renderCertificate(const QStringList& args) {
    const QString host = option(args, QStringLiteral("--address"), QStringLiteral("192.168.1.10"));
    QMessageBox box(QMessageBox::Critical, QString::fromLatin1(config::kCertificateRefusalTitle),
                    config::changedCertificateText(
                        host, 3306, config::shortFingerprint(sampleServerCertificate()),
                        QStringLiteral("5C1E-07A2-99B4-E013")),
                    QMessageBox::Ok);
    return renderWidget(box);
}

const ScreenshotRegistrar reg(QStringLiteral("certificate"), QStringLiteral("[--address IP]"),
                              renderCertificate);

}  // namespace
}  // namespace zun::ctl
