#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace zun::qr {

// A QR code as a square of modules, without its quiet zone.
struct QrMatrix {
    int size = 0;            // modules per side; 0 when the text did not fit
    std::vector<bool> dark;  // row by row
    bool at(int x, int y) const { return dark[static_cast<size_t>(y * size + x)]; }
};

// Modules of a quiet zone to leave around the code.
inline constexpr int kQuietZone = 4;

// The QR code of text (UTF-8, error correction level M).
QrMatrix qrMatrix(const QString& text);

// The QR code of text as an SVG picture, black on white with its quiet zone; empty when the
// text does not fit.
QByteArray qrSvg(const QString& text);

}  // namespace zun::qr
