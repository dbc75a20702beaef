/*
 * Turns text into QR modules with libqrencode and can write them out as an SVG picture. qrMatrix
 * encodes the UTF-8 bytes in 8-bit mode at error correction level M and keeps bit 0 of each module
 * byte. qrSvg draws one 1x1 square per dark module, shifted by the quiet zone.
 */
#include "qr/QrCode.h"

#include <qrencode.h>

#include <memory>

namespace zun::qr {

QrMatrix qrMatrix(const QString& text) {
    const QByteArray data = text.toUtf8();
    // The custom deleter frees the libqrencode result on every return path.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(data.constData(), 0, QR_ECLEVEL_M), QRcode_free);
    QrMatrix m;
    if (!code) {
        // A null result, such as text too long for any version, gives a matrix of size 0.
        return m;
    }
    m.size = code->width;
    m.dark.resize(static_cast<size_t>(m.size * m.size));
    for (size_t i = 0; i < m.dark.size(); ++i) {
        m.dark[i] = (code->data[i] & 1) != 0;  // bit 0: a dark module
    }
    return m;
}

QByteArray qrSvg(const QString& text) {
    const QrMatrix m = qrMatrix(text);
    if (m.size == 0) {
        return {};
    }
    // A 21-module code has a 29-unit viewBox, with 4 blank modules on each side.
    const int size = m.size + 2 * kQuietZone;
    QByteArray svg = QByteArrayLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 ") +
                     QByteArray::number(size) + ' ' + QByteArray::number(size) +
                     QByteArrayLiteral(
                         "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" "
                         "height=\"100%\" fill=\"#fff\"/><path fill=\"#000\" d=\"");
    for (int y = 0; y < m.size; ++y) {
        for (int x = 0; x < m.size; ++x) {
            if (m.at(x, y)) {
                // Each dark module is its own closed unit square; crispEdges keeps neighbouring
                // squares from showing seams.
                svg += 'M' + QByteArray::number(x + kQuietZone) + ' ' +
                       QByteArray::number(y + kQuietZone) + QByteArrayLiteral("h1v1h-1z");
            }
        }
    }
    svg += QByteArrayLiteral("\"/></svg>");
    return svg;
}

}  // namespace zun::qr
