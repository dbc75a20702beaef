#pragma once

#include <QSslCertificate>

namespace zun::ctl {

// A certificate made for the pictures of the screens (its key was thrown away): what a class's
// server holds, so that its short fingerprint shows as on a real machine.
QSslCertificate sampleServerCertificate();

}  // namespace zun::ctl
