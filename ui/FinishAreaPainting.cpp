#include "ui/FinishAreaPainting.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zun::ui {
namespace {

const QColor kInk(28, 32, 40);

void chequer(QPainter& p, const QRectF& box, double cell) {
    p.save();
    p.setClipRect(box);
    p.fillRect(box, Qt::white);
    const int columns = static_cast<int>(std::ceil(box.width() / cell));
    const int rows = static_cast<int>(std::ceil(box.height() / cell));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if ((r + c) % 2 == 0) {
                p.fillRect(QRectF(box.left() + c * cell, box.top() + r * cell, cell, cell), kInk);
            }
        }
    }
    p.restore();
}

}  // namespace

void paintFinishArea(QPainter& p, const QRectF& area, double caption) {
    p.save();
    p.setPen(QPen(kInk, std::max(1.0, caption / 14)));
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawRoundedRect(area, caption / 4, caption / 4);
    const QRectF band(area.left(), area.top(), area.width(), caption);
    chequer(p, band, std::max(3.0, caption / 3));
    QFont f = p.font();
    f.setPixelSize(std::max(6, static_cast<int>(caption * 0.62)));
    f.setBold(true);
    p.setFont(f);
    const QString text = QStringLiteral("FINISH");
    const double w = QFontMetricsF(f).horizontalAdvance(text) + caption * 0.6;
    const QRectF plate(band.center().x() - w / 2, band.top() + caption * 0.1, w, caption * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(plate, caption / 6, caption / 6);
    p.setPen(kInk);
    p.drawText(plate, Qt::AlignCenter, text);
    p.restore();
}

void paintFinishFlag(QPainter& p, QPointF car, double radius) {
    p.save();
    const double size = std::max(6.0, radius * 1.1);
    const QPointF foot(car.x() + radius * 0.55, car.y() - radius * 0.35);
    const QPointF top(foot.x(), foot.y() - size * 1.5);
    p.setPen(QPen(kInk, std::max(1.0, size / 8)));
    p.drawLine(foot, top);
    const QRectF cloth(top.x(), top.y(), size, size * 0.75);
    p.setPen(QPen(kInk, 1));
    chequer(p, cloth, size / 4);
    p.setBrush(Qt::NoBrush);
    p.drawRect(cloth);
    p.restore();
}

}  // namespace zun::ui
