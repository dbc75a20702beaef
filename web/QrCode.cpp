/*
 * Encodes text as UTF-8 bytes into an 8-bit QR code at error-correction level M and draws it as an
 * SVG: a white square with one black path of unit squares, shifted by a four-module quiet zone.
 */
#include "web/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace zun::web {

QByteArray qrSvg(const QString& text) {
    const QByteArray data = text.toUtf8();
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!code) {
        return {};
    }
    const int width = code->width;
    const int quiet = 4;
    const int size = width + 2 * quiet;
    QByteArray svg = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ") +
                     QByteArray::number(size) + ' ' + QByteArray::number(size) +
                     QByteArrayLiteral(
                         "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" "
                         "height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"");
    for (int y = 0; y < width; ++y) {
        for (int x = 0; x < width; ++x) {
            // Only the lowest bit of each module byte marks it dark; each dark module adds a
            // 1-by-1 square, so a 21-module code fills a viewBox of 29 by 29.
            if (code->data[y * width + x] & 1) {
                svg += 'M' + QByteArray::number(x + quiet) + ' ' + QByteArray::number(y + quiet) +
                       QByteArrayLiteral("h1v1h-1z");
            }
        }
    }
    svg += QByteArrayLiteral("\"/></svg>");
    return svg;
}

}  // namespace zun::web
