// The class view's painting: the page's layout and its header; the circuit and the standings
// have files of their own.
#include "ui/ClassView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "config/Long2Time.h"
#include "race/CircuitGeometry.h"
#include "race/LabelPlacement.h"
#include "race/Podium.h"
#include "ui/ClassViewLook.h"
#include "ui/FinishAreaPainting.h"

namespace zun::ui {

// Paints in logical units: the painter is scaled by scale(), and W and H are the widget's size in
// those units. At scale 1.5 a 1920-wide widget gives W = 1280, so all fixed sizes below are
// independent of the screen.
void ClassView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double s = scale();
    p.scale(s, s);
    const double W = width() / s;
    const double H = height() / s;
    const race::ClassViewState& st = logic_.state();

    paintHeader(p, QRectF(0, 0, W, kHeaderHeight));
    double top = kHeaderHeight;
    // The warning strip pushes the body down by its own height, so nothing is hidden under it.
    if (st.connectionDown) {
        const QRectF strip(0, top, W, kWarningHeight);
        p.fillRect(strip, kWarning);
        p.setPen(Qt::white);
        p.setFont(sized(font(), 24, true));
        // The time of last contact is appended only when one is known; otherwise the strip shows
        // just the message.
        const QString when = st.lastHeard
                                 ? QStringLiteral("  ·  terakhir terhubung pukul ") +
                                       st.lastHeard->time().toString(QStringLiteral("HH:mm:ss"))
                                 : QString();
        p.drawText(strip.adjusted(kMargin, 0, -kMargin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Database tidak terjangkau") + when);
        top += kWarningHeight;
    }
    const QRectF body(kMargin, top + kMargin, W - 2 * kMargin, H - top - 2 * kMargin);
    // Reset before the panels are painted, so a podium frame, which never calls paintCircuit,
    // reports no stale tags and an empty field.
    tagRects_.clear();
    tagsCrowded_ = false;
    fieldRect_ = QRectF();
    // The podium takes 48% of the body and the circuit 58%; the standings get the rest, less a
    // margin-wide gap.
    if (st.podium) {
        const double left = body.width() * 0.48;
        paintPodium(p, QRectF(body.left(), body.top(), left, body.height()));
        paintStandings(p,
                       QRectF(body.left() + left + kMargin, body.top(),
                              body.width() - left - kMargin, body.height()),
                       true);
    } else {
        const double left = body.width() * 0.58;
        paintCircuit(p, QRectF(body.left(), body.top(), left, body.height()));
        paintStandings(p,
                       QRectF(body.left() + left + kMargin, body.top(),
                              body.width() - left - kMargin, body.height()),
                       false);
    }
    // Tags and the circuit in widget pixels, for the tests.
    for (QRectF& r : tagRects_) {
        // These rectangles were recorded under p.scale, so each coordinate is multiplied by s to
        // give widget pixels.
        r = QRectF(r.x() * s, r.y() * s, r.width() * s, r.height() * s);
    }
    fieldRect_ = QRectF(fieldRect_.x() * s, fieldRect_.y() * s, fieldRect_.width() * s,
                        fieldRect_.height() * s);
}

void ClassView::paintHeader(QPainter& p, const QRectF& area) {
    const race::ClassViewState& st = logic_.state();
    p.fillRect(area, kHeader);
    // Race code and state on the left.
    p.setPen(QColor(200, 210, 228));
    p.setFont(sized(font(), 24));
    p.drawText(QRectF(area.left() + kMargin, area.top() + 12, 600, 34),
               Qt::AlignLeft | Qt::AlignVCenter,
               st.raceCode.isEmpty() ? QStringLiteral("Tampilan Kelas")
                                     : QStringLiteral("Lomba ") + st.raceCode);
    const QString state = stateText(st.judgement.phase);
    const QFont stateFont = sized(font(), 36, true);
    const QFontMetricsF fm(stateFont);
    // The badge fits the state text with 20 units of padding on each side.
    const QRectF badge(area.left() + kMargin, area.top() + 48, fm.horizontalAdvance(state) + 40,
                       60);
    p.setPen(Qt::NoPen);
    p.setBrush(stateColour(st.judgement.phase));
    p.drawRoundedRect(badge, 12, 12);
    p.setPen(Qt::white);
    p.setFont(stateFont);
    p.drawText(badge, Qt::AlignCenter, state);

    // The time, large, in the middle.
    const bool countdown = st.judgement.phase == race::ClassPhase::Countdown;
    const QString caption =
        countdown ? QStringLiteral("MULAI DALAM") : QStringLiteral("SISA WAKTU");
    const QString time =
        countdown ? config::Long2Time(std::max<int32_t>(0, -st.elapsedSeconds))
                  : (st.remainingText.isEmpty() ? QStringLiteral("--:--:--") : st.remainingText);
    const QFont timeFont = sized(font(), 100, true);
    const QFont captionFont = sized(font(), 22, true);
    const double timeWidth = QFontMetricsF(timeFont).horizontalAdvance(time);
    const double captionWidth = QFontMetricsF(captionFont).horizontalAdvance(caption) + 20;
    // Caption and time are centred as one group and then moved 120 to the right; with centre 640,
    // time width 400 and caption width 150, x = 640 − 275 + 120 = 485.
    const double x = area.center().x() - (timeWidth + captionWidth) / 2 + 120;
    p.setPen(QColor(200, 210, 228));
    p.setFont(captionFont);
    p.drawText(QRectF(x, area.top(), captionWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
               caption);
    // The time turns red only while racing, with no podium, once 60 seconds or fewer remain.
    const bool low = !countdown && st.remainingSeconds <= 60 && !st.podium &&
                     st.judgement.phase == race::ClassPhase::Racing;
    p.setPen(low ? QColor(255, 120, 110) : QColor(255, 255, 255));
    p.setFont(timeFont);
    p.drawText(QRectF(x + captionWidth, area.top(), timeWidth + 10, area.height()),
               Qt::AlignVCenter | Qt::AlignLeft, time);
}

}  // namespace zun::ui
