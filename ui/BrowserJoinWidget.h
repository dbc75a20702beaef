#pragma once

#include <QWidget>

#include "qr/QrCode.h"

namespace zun::ui {

// How pupils join from a browser: the address of the race page to type, and its QR code to
// scan with a phone. The address comes from the section "Web" of config.ini in home (the race
// web service on this machine) and this machine's LAN address.
class BrowserJoinWidget : public QWidget {
    Q_OBJECT
  public:
    // qrPixels: the side of the QR code on screen.
    BrowserJoinWidget(const QString& home, int qrPixels, QWidget* parent = nullptr);

    const QString& address() const { return address_; }

  private:
    class QrPicture;

    QString address_;
};

}  // namespace zun::ui
