/*
 * Draws a pupil's progress per question kind as small charts. paintKindChart draws one card.
 * paintKindCharts lays the cards in a grid at a fixed 260:130 shape with a 10-pixel gap.
 * ProgressChartsView picks the column count from its width with the same formula in heightForWidth
 * and paintEvent, so the height it asks for matches what it paints.
 */
#include "ui/ProgressChart.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zun::ui {
namespace {

constexpr double kChartWidth = 260;
constexpr double kChartHeight = 130;
constexpr double kGap = 10;

// Uses Indonesian number formatting, so 2.5 becomes "2,5".
QString oneDecimal(double v) {
    return QLocale(QLocale::Indonesian).toString(v, 'f', 1);
}

// Rounds up: 7 kinds in 3 columns need 3 rows, and 6 need 2.
int rowsFor(qsizetype count, int columns) {
    return static_cast<int>((count + columns - 1) / std::max(columns, 1));
}

}  // namespace

void paintKindChart(QPainter& p, const QRectF& rect, const admin::KindSeries& series,
                    int raceCount) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(0xc8, 0xc8, 0xc8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(rect, 4, 4);

    QFont font = p.font();
    // The font scales with the card: a card 130 pixels high gets 11-pixel text, and nothing goes
    // below 9 pixels.
    font.setPixelSize(std::max(9, static_cast<int>(rect.height() / 11)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    const double line = QFontMetricsF(font).height();
    const QRectF head(rect.left() + 6, rect.top() + 3, rect.width() - 12, line);
    p.drawText(head, Qt::AlignLeft | Qt::AlignVCenter, admin::kindLabel(series.key));
    font.setBold(false);
    p.setFont(font);
    QString figures =
        QString::number(std::lround(series.total.sharePercent())) + QStringLiteral("% benar");
    if (series.total.perMinute() >= 0) {
        figures +=
            QStringLiteral(" · ") + oneDecimal(series.total.perMinute()) + QStringLiteral("/menit");
    }
    // The figures go beside the caption when both fit, else below it.
    const QFontMetricsF plain(font);
    QFont bold = font;
    bold.setBold(true);
    const double both = QFontMetricsF(bold).horizontalAdvance(admin::kindLabel(series.key)) +
                        plain.horizontalAdvance(figures) + 12;
    QRectF top = head;
    if (both > head.width()) {
        top.translate(0, line);
    }
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, figures);
    // heading spans both lines when the figures dropped below the caption, so the plot starts
    // under whichever is lower.
    const QRectF heading = head.united(top);

    // The plot: 0..100 % from bottom to top; one slot per race.
    const double axis = QFontMetricsF(font).horizontalAdvance(QStringLiteral("100%")) + 4;
    // The scale's labels sit centred on the top and bottom lines: half a line of room above
    // and below, so that "100%" never runs into the figures of a narrow chart's heading.
    const double margin = line / 2 + 2;
    const QRectF plot(rect.left() + 6 + axis, heading.bottom() + margin, rect.width() - 14 - axis,
                      rect.bottom() - heading.bottom() - 2 * margin);
    p.setPen(QPen(QColor(0xe4, 0xe4, 0xe4), 1));
    for (int level : {0, 50, 100}) {
        const double y = plot.bottom() - plot.height() * level / 100.0;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(QColor(0x70, 0x70, 0x70));
        p.drawText(QRectF(rect.left() + 2, y - line / 2, axis + 2, line),
                   Qt::AlignRight | Qt::AlignVCenter, QString::number(level) + u'%');
        p.setPen(QPen(QColor(0xe4, 0xe4, 0xe4), 1));
    }
    // There is at least one slot, so a pupil with no races causes no division by zero. xOf centres
    // a race in its slot: 4 races over 200 pixels give 50-pixel slots, with race 0 at 25 and race
    // 3 at 175 from the plot's left.
    const int places = std::max(raceCount, 1);
    const double step = plot.width() / places;
    const auto xOf = [&](int race) { return plot.left() + step * (race + 0.5); };
    double fastest = 0;
    for (const auto& pt : series.points) {
        fastest = std::max(fastest, pt.stat.perMinute());
    }
    // Speed bars are scaled so the fastest point reaches 90 % of the plot's height, and they are
    // skipped when no point has a positive speed. Each bar is 60 % of a slot wide, kept between 1
    // and 14 pixels.
    if (fastest > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0xd0, 0xd0));
        const double w = std::max(1.0, std::min(step * 0.6, 14.0));
        for (const auto& pt : series.points) {
            const double v = pt.stat.perMinute();
            if (v > 0) {
                const double h = plot.height() * 0.9 * v / fastest;
                p.drawRect(QRectF(xOf(pt.race) - w / 2, plot.bottom() - h, w, h));
            }
        }
    }
    // The share line joins the points in the series' order, starting the path at the first point.
    QPainterPath path;
    bool first = true;
    for (const auto& pt : series.points) {
        const QPointF at(xOf(pt.race),
                         plot.bottom() - plot.height() * pt.stat.sharePercent() / 100);
        if (first) {
            path.moveTo(at);
            first = false;
        } else {
            path.lineTo(at);
        }
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    p.drawPath(path);
    p.setBrush(QColor(0x1f, 0x5f, 0xbf));
    // Dots shrink when a chart is crowded with more than 40 points.
    const double dot = series.points.size() > 40 ? 1.5 : 2.5;
    for (const auto& pt : series.points) {
        p.drawEllipse(
            QPointF(xOf(pt.race), plot.bottom() - plot.height() * pt.stat.sharePercent() / 100),
            dot, dot);
    }
    // restore undoes the pen, brush, font and render hint set here, so the caller's painter is
    // left as it was.
    p.restore();
}

double paintKindCharts(QPainter& p, const QRectF& area, const QList<admin::KindSeries>& kinds,
                       int raceCount, int columns) {
    columns = std::max(columns, 1);
    // Cards share the width left after the gaps and keep the 260:130 shape: an area 550 wide with
    // 2 columns gives cards 270 by 135.
    const double w = (area.width() - kGap * (columns - 1)) / columns;
    const double h = w * kChartHeight / kChartWidth;
    for (qsizetype i = 0; i < kinds.size(); ++i) {
        const int row = static_cast<int>(i / columns);
        const int col = static_cast<int>(i % columns);
        paintKindChart(p,
                       QRectF(area.left() + col * (w + kGap), area.top() + row * (h + kGap), w, h),
                       kinds[i], raceCount);
    }
    const int rows = rowsFor(kinds.size(), columns);
    // The height used is the rows of cards plus the gaps between them, with no gap after the last
    // row; no kinds use no height.
    return rows == 0 ? 0 : rows * h + (rows - 1) * kGap;
}

ProgressChartsView::ProgressChartsView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("grafikperkembangan"));
    setAccessibleName(QStringLiteral("Grafik Perkembangan"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void ProgressChartsView::setProgress(const admin::PupilProgress& progress) {
    progress_ = progress;
    // The minimum height is set for the new number of kinds before the repaint, so the surrounding
    // scroll area makes room for every row.
    setMinimumHeight(heightForWidth(width()));
    updateGeometry();
    update();
}

void ProgressChartsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Every row of charts keeps its room: the scroll area around shows a scroll bar instead of
    // squeezing the last rows out of sight.
    setMinimumHeight(heightForWidth(width()));
}

QSize ProgressChartsView::sizeHint() const {
    // The preferred width is three cards and their two gaps, 800 pixels, with the height those
    // three columns need.
    return {static_cast<int>(kChartWidth * 3 + kGap * 2), heightForWidth(800)};
}

int ProgressChartsView::heightForWidth(int width) const {
    // One column fits per 270 pixels, counting one gap fewer than columns. For example, 800 pixels
    // give 3 columns of 260, so each row of cards takes 130 plus a 10-pixel gap. The height never
    // drops below 40.
    const int columns = std::max(1, static_cast<int>((width + kGap) / (kChartWidth + kGap)));
    const double w = (width - kGap * (columns - 1)) / columns;
    const int rows = rowsFor(progress_.kinds.size(), columns);
    return std::max(40, static_cast<int>(rows * (w * kChartHeight / kChartWidth + kGap)));
}

void ProgressChartsView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (progress_.kinds.isEmpty()) {
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Belum ada jawaban tersimpan."));
        return;
    }
    const int columns = std::max(1, static_cast<int>((width() + kGap) / (kChartWidth + kGap)));
    paintKindCharts(p, QRectF(rect()), progress_.kinds, static_cast<int>(progress_.races.size()),
                    columns);
}

}  // namespace zun::ui
