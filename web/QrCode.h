#pragma once

#include <QByteArray>
#include <QString>

namespace zun::web {

// The QR code of text as an SVG picture (black modules on white, with the quiet zone); empty
// when the text does not fit a QR code.
QByteArray qrSvg(const QString& text);

}  // namespace zun::web
