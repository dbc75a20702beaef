/*
 * Builds a row that shows the join address as selectable text next to its QR code. The address is
 * worked out once, in the constructor's initializer, from the web settings read under home and
 * this machine's addresses. The same string fills the label and is encoded into the matrix that
 * the nested QrPicture paints.
 */
#include "ui/BrowserJoinWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "config/ServerAnnouncer.h"
#include "config/WebSettings.h"

namespace zun::ui {

// The QR code, drawn module by module with its quiet zone.
class BrowserJoinWidget::QrPicture : public QWidget {
  public:
    QrPicture(qr::QrMatrix matrix, int pixels, QWidget* parent)
        : QWidget(parent), matrix_(std::move(matrix)) {
        // A fixed size keeps the layout from stretching the picture, so the cells stay square.
        setFixedSize(pixels, pixels);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        // An empty matrix leaves a plain white square.
        if (matrix_.size == 0) {
            return;
        }
        // The picture spans the code plus a quiet zone on both sides: a 25-module code takes 25 +
        // 2·kQuietZone cells.
        const int modules = matrix_.size + 2 * qr::kQuietZone;
        // Whole pixels per module keep the code sharp enough for a phone's camera.
        const int cell = std::max(1, std::min(width(), height()) / modules);
        const int offset = (std::min(width(), height()) - cell * modules) / 2;
        for (int y = 0; y < matrix_.size; ++y) {
            for (int x = 0; x < matrix_.size; ++x) {
                if (matrix_.at(x, y)) {
                    p.fillRect(offset + (x + qr::kQuietZone) * cell,
                               offset + (y + qr::kQuietZone) * cell, cell, cell, Qt::black);
                }
            }
        }
    }

  private:
    qr::QrMatrix matrix_;
};

BrowserJoinWidget::BrowserJoinWidget(const QString& home, int qrPixels, QWidget* parent)
    : QWidget(parent),
      address_(config::joinAddress(config::readWebSettings(home), config::machineAddresses())) {
    // These object names are what scripts pass to findVisibleWidget.
    setObjectName(QStringLiteral("browserJoin"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QLabel(QStringLiteral("Siswa lewat browser: <b>%1</b>").arg(address_), this);
    text->setObjectName(QStringLiteral("browserAddress"));
    // Selectable, so the address can be copied.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setAccessibleName(QStringLiteral("Alamat untuk siswa lewat browser"));
    auto* picture = new QrPicture(qr::qrMatrix(address_), qrPixels, this);
    picture->setObjectName(QStringLiteral("browserQr"));
    picture->setAccessibleName(QStringLiteral("Kode QR alamat untuk siswa lewat browser"));
    layout->addWidget(text);
    layout->addWidget(picture);
}

}  // namespace zun::ui
