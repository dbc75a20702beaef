#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

namespace zun::ui {

// The finishers' area on a circuit picture: a pale field framed by a chequered band along its
// top that carries the caption "FINISH". `caption` is the band's height in pixels.
void paintFinishArea(QPainter& p, const QRectF& area, double caption);

// A small chequered flag on a finished car of the given radius.
void paintFinishFlag(QPainter& p, QPointF car, double radius);

}  // namespace zun::ui
