/*
 * Draws the waiting room as one picture of sky, track, start line and a gantry of five lamps, and
 * drives the waiting-room logic from a one-second timer. Each tick asks the logic for a route,
 * stops the timer once the logic says it no longer ticks, repaints, and emits routed when a route
 * is given. Painting reads only logic_.state(), so the lamps, subtitle and clock show whatever the
 * logic last recorded. A double click stops polling, tells the logic to leave and routes to Quit.
 */
#include "ui/WaitingRoomWidget.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace zun::ui {
namespace {

// The picture is drawn in a fixed 1600 x 900 space and stretched over the whole widget.
constexpr int kW = 1600;
constexpr int kH = 900;

// Sky and grass are one vertical gradient: the stops at 0.55 and 0.56 make a sharp horizon about
// 495 units down (0.55 × 900).
void drawBackground(QPainter& p) {
    QLinearGradient sky(0, 0, 0, kH);
    sky.setColorAt(0.0, QColor(18, 44, 99));
    sky.setColorAt(0.55, QColor(58, 123, 213));
    sky.setColorAt(0.56, QColor(46, 125, 50));
    sky.setColorAt(1.0, QColor(27, 94, 32));
    p.fillRect(QRect(0, 0, kW, kH), sky);

    // The track sweeping towards the horizon.
    QPainterPath road;
    // The road is a closed shape from the bottom edge between x 250 and 1350, narrowing to x
    // 760–840 at y 505; the red edge lines join the same end points straight.
    road.moveTo(250, kH);
    road.cubicTo(520, 700, 700, 560, 760, 505);
    road.lineTo(840, 505);
    road.cubicTo(900, 560, 1080, 700, 1350, kH);
    road.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 60, 66));
    p.drawPath(road);
    p.setPen(QPen(QColor(255, 255, 255, 200), 6, Qt::DashLine));
    QPainterPath middle;
    middle.moveTo(800, kH);
    middle.lineTo(800, 510);
    p.drawPath(middle);
    p.setPen(QPen(QColor(230, 57, 70), 10));
    p.drawLine(QPointF(250, kH), QPointF(760, 505));
    p.drawLine(QPointF(1350, kH), QPointF(840, 505));

    // The chequered start line.
    const int cells = 16;
    const double left = 380;  // the road's edges at the line
    const double right = 1220;
    // Each of the 16 cells is (1220 − 380) / 16 = 52.5 units wide; two rows of half-height cells
    // from y 800 alternate black and white by the parity of c + row, giving the chequer.
    const double cell = (right - left) / cells;
    for (int row = 0; row < 2; ++row) {
        for (int c = 0; c < cells; ++c) {
            p.fillRect(QRectF(left + c * cell, 800 + row * cell / 2, cell, cell / 2),
                       (c + row) % 2 ? Qt::black : Qt::white);
        }
    }
}

// Draws the gantry box with two legs and five lamps 160 units apart, centres from x 480 to 1120 at
// y 375; lamps[k] picks the green or grey gradient of lamp k.
void drawGantry(QPainter& p, const std::array<bool, 5>& lamps) {
    const QRectF gantry(400, 300, 800, 150);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 34));
    p.drawRoundedRect(gantry, 24, 24);
    p.fillRect(QRectF(430, 450, 16, 80), QColor(30, 30, 34));
    p.fillRect(QRectF(1154, 450, 16, 80), QColor(30, 30, 34));
    for (int k = 0; k < 5; ++k) {
        const QPointF centre(480 + k * 160, 375);
        const bool lit = lamps[static_cast<size_t>(k)];
        QRadialGradient glow(centre, 56);
        glow.setColorAt(0.0, lit ? QColor(180, 255, 180) : QColor(90, 90, 96));
        glow.setColorAt(0.6, lit ? QColor(0, 255, 0) : QColor(50, 50, 56));
        glow.setColorAt(1.0, lit ? QColor(0, 140, 0) : QColor(36, 36, 40));
        p.setBrush(glow);
        p.setPen(QPen(QColor(12, 12, 14), 4));
        p.drawEllipse(centre, 52, 52);
    }
}

}  // namespace

// The timer starts at once, so the first poll comes one second after construction; as a member it
// goes with the widget.
WaitingRoomWidget::WaitingRoomWidget(entry::WaitingRoom& logic, BoxMessages* messages,
                                     QWidget* parent)
    : QWidget(parent), logic_(logic), messages_(messages) {
    setObjectName(QStringLiteral("frmwait"));
    setWindowTitle(QStringLiteral("Menunggu Start"));
    pollTimer_.setObjectName(QStringLiteral("Timer1"));
    pollTimer_.setInterval(1000);
    connect(&pollTimer_, &QTimer::timeout, this, &WaitingRoomWidget::tick);
    pollTimer_.start();
}

void WaitingRoomWidget::tick() {
    // messages_ may be null; then ticks never wait for a box.
    if (messages_ && messages_->modalOpen()) {
        return;  // a box is open: hold still
    }
    const entry::Route route = logic_.tickPoll();
    // Stopping and update() come before the emit, so this widget's own work is done before any
    // receiver of routed acts on the route.
    if (!logic_.state().ticking) {
        pollTimer_.stop();
    }
    update();
    if (route != entry::Route::None) {
        emit routed(route);
    }
}

void WaitingRoomWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // setWindow maps the fixed 1600 × 900 space onto the whole widget whatever its size; on an 800
    // × 450 widget, x 800 lands at 400.
    p.setWindow(0, 0, kW, kH);
    drawBackground(p);
    drawGantry(p, logic_.state().lamps);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(64);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 60, kW, 90), Qt::AlignCenter, QStringLiteral("Bersiap di garis start!"));
    QFont sub = title;
    sub.setPixelSize(30);
    sub.setBold(false);
    p.setFont(sub);
    p.setPen(QColor(220, 232, 255));
    // When sessionGone is set, the subtitle becomes a notice that the race session is no longer
    // active.
    p.drawText(QRectF(0, 150, kW, 50), Qt::AlignCenter,
               logic_.state().sessionGone
                   ? QStringLiteral("Sesi race tidak aktif lagi")
                   : QStringLiteral("Lomba dimulai saat lampu hijau menyala semua"));

    // The remaining countdown (the screen's "lbwkt").
    const QRectF clock(600, 205, 400, 80);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(clock, 16, 16);
    QFont digits(QStringLiteral("DejaVu Sans Mono"));
    digits.setPixelSize(58);
    digits.setBold(true);
    p.setFont(digits);
    p.setPen(QColor(255, 214, 10));
    // The countdown text is drawn as the logic formatted it; painting does no timing of its own.
    p.drawText(clock, Qt::AlignCenter, logic_.state().timeToStart);
}

void WaitingRoomWidget::mouseDoubleClickEvent(QMouseEvent*) {
    // Stopping the timer first keeps a later tick from polling the logic after it has left.
    pollTimer_.stop();
    logic_.leave();
    emit routed(entry::Route::Quit);
}

}  // namespace zun::ui
