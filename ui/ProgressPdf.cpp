/*
 * Draws the parents' progress page for one pupil with QPainter and writes a set of such pages into
 * an A4 PDF. paintPupilPage lays everything out top to bottom on a logical page 1000 units wide,
 * advancing one running y through the heading, summary, table of kinds, charts from
 * paintKindCharts, frequent mistakes and closing note. writePupilPdf opens one painter on a
 * QPdfWriter and calls paintPupilPage once per page, starting a new PDF page before each page
 * after the first. The small helpers format shares, speeds and the first-versus-last comparison
 * shown in the table.
 */
#include "ui/ProgressPdf.h"

#include <QFile>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>
#include <cmath>

#include "ui/ProgressChart.h"

namespace zun::ui {
namespace {

// Used for the one-decimal speeds and the printed date's month name, whatever the machine's own
// locale is.
const QLocale kIndonesian(QLocale::Indonesian);

// Rounds to a whole percent, e.g. 66.6 gives "67%"; a negative share prints "-".
QString percent(double share) {
    return share < 0 ? QStringLiteral("-") : QString::number(std::lround(share)) + u'%';
}

// One decimal in Indonesian form, so 2.5 prints as "2,5"; a negative value prints "-".
QString perMinute(double v) {
    return v < 0 ? QStringLiteral("-") : kIndonesian.toString(v, 'f', 1);
}

// The share over the first and over the last (up to) three races that asked the kind.
std::pair<double, double> firstAndLast(const admin::KindSeries& k) {
    // Points are taken in stored order: with five points the first stat adds points 0 to 2 and the
    // last adds 2 to 4, while with three or fewer points both stats add the same points.
    admin::KindStat first;
    admin::KindStat last;
    const qsizetype n = k.points.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i < 3) {
            first.add(k.points[i].stat);
        }
        if (i >= n - 3) {
            last.add(k.points[i].stat);
        }
    }
    return {first.sharePercent(), last.sharePercent()};
}

}  // namespace

void paintPupilPage(QPainter& p, const QRectF& page, const PupilPage& c) {
    // A fixed logical width of 1000 units, whatever the device.
    p.save();
    // Everything below uses logical units: a page 1200 px wide gives a scale of 1.2, and a 1700 px
    // tall page then has a logical height of about 1417.
    const double scale = page.width() / 1000.0;
    p.translate(page.topLeft());
    p.scale(scale, scale);
    const double height = page.height() / scale;
    const admin::PupilProgress& pr = c.progress;
    double y = 0;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Switches the font and returns its line height, which each block uses to size its rectangle
    // and advance y.
    const auto setSize = [&](int px, bool bold) {
        font.setPixelSize(px);
        font.setBold(bold);
        p.setFont(font);
        return QFontMetricsF(font).height();
    };
    p.setPen(Qt::black);

    double line = setSize(30, true);
    p.drawText(QRectF(0, y, 1000, line), Qt::AlignLeft, QStringLiteral("Perkembangan Belajar"));
    y += line + 4;
    line = setSize(20, true);
    // Falls back to the participant id when the name is empty; the class is appended only when it
    // is known.
    const QString who = pr.pupil.name.isEmpty() ? pr.pupil.participantId : pr.pupil.name;
    p.drawText(QRectF(0, y, 1000, line), Qt::AlignLeft,
               who + (pr.pupil.school.isEmpty() ? QString()
                                                : QStringLiteral(" · Kelas ") + pr.pupil.school));
    y += line + 2;
    line = setSize(15, false);
    // An empty period prints the "all races" text instead of a date range.
    p.drawText(QRectF(0, y, 1000, line), Qt::AlignLeft,
               (c.period.isEmpty() ? QStringLiteral("Semua lomba") : c.period) +
                   QStringLiteral(" · dicetak ") +
                   kIndonesian.toString(c.printed, QStringLiteral("d MMMM yyyy")));
    y += line + 8;
    p.setPen(QPen(QColor(0x1f, 0x5f, 0xbf), 2));
    p.drawLine(QPointF(0, y), QPointF(1000, y));
    y += 14;
    p.setPen(Qt::black);

    // Races and endings.
    QStringList endings;
    // Each ending's key followed by its count; they are joined into one line below, which is
    // skipped when there are none.
    for (auto it = pr.endings.cbegin(); it != pr.endings.cend(); ++it) {
        endings << it.key() + QStringLiteral(" ") + QString::number(it.value());
    }
    line = setSize(16, false);
    const QString summary =
        QStringLiteral("%1 lomba (%2 lomba kelas, %3 latihan sendiri) · %4 soal dijawab, %5 benar")
            .arg(pr.races.size())
            .arg(pr.groupRaces)
            .arg(pr.practiceRuns)
            .arg(pr.all.asked)
            .arg(percent(pr.all.sharePercent())) +
        (pr.all.perMinute() >= 0
             ? QStringLiteral(" · ") + perMinute(pr.all.perMinute()) + QStringLiteral(" soal/menit")
             : QString());
    p.drawText(QRectF(0, y, 1000, line * 2), Qt::AlignLeft | Qt::TextWordWrap, summary);
    y += line + 2;
    if (!endings.isEmpty()) {
        p.drawText(QRectF(0, y, 1000, line), Qt::AlignLeft,
                   QStringLiteral("Akhir lomba: ") + endings.join(QStringLiteral(", ")));
        y += line;
    }
    y += 12;

    // The table of kinds.
    const double cols[] = {0, 330, 450, 570, 700, 830};
    // The column left edges in cols pair with these heads and with the cells below; each text
    // starts 6 units inside its column.
    const QStringList heads = {QStringLiteral("Jenis soal"), QStringLiteral("Soal"),
                               QStringLiteral("Benar"),      QStringLiteral("Soal/menit"),
                               QStringLiteral("Lomba awal"), QStringLiteral("Lomba akhir")};
    line = setSize(15, true);
    p.fillRect(QRectF(0, y, 1000, line + 6), QColor(0xe8, 0xee, 0xf8));
    for (int i = 0; i < heads.size(); ++i) {
        p.drawText(QRectF(cols[i] + 6, y + 3, 160, line), Qt::AlignLeft, heads[i]);
    }
    y += line + 8;
    line = setSize(15, false);
    for (const admin::KindSeries& k : pr.kinds) {
        // The last two columns compare the share over the first and the last (up to three) races
        // of this kind.
        const auto [first, last] = firstAndLast(k);
        const QStringList cells = {admin::kindLabel(k.key),
                                   QString::number(k.total.asked),
                                   percent(k.total.sharePercent()),
                                   perMinute(k.total.perMinute()),
                                   percent(first),
                                   percent(last)};
        for (int i = 0; i < cells.size(); ++i) {
            p.drawText(QRectF(cols[i] + 6, y, i == 0 ? 320 : 120, line), Qt::AlignLeft, cells[i]);
        }
        y += line + 3;
        // A light rule goes under every row, then the pen goes back to black for the next row's
        // text.
        p.setPen(QColor(0xe0, 0xe0, 0xe0));
        p.drawLine(QPointF(0, y), QPointF(1000, y));
        p.setPen(Qt::black);
        y += 3;
    }
    y += 14;

    // The charts, two to a row; the mistakes and the note below them.
    line = setSize(16, true);
    p.drawText(
        QRectF(0, y, 1000, line), Qt::AlignLeft,
        QStringLiteral("Benar per lomba (garis) dan kecepatan (batang), lomba lama di kiri"));
    y += line + 6;
    // Keeps 230 units under the charts for the mistakes and the note; room is whatever height is
    // left, never negative.
    const double reserved = 230;
    const double room = std::max(0.0, height - y - reserved);
    QList<admin::KindSeries> shown = pr.kinds;
    // As many charts as fit: three columns when two would not.
    int columns = 2;
    // Each chart is half as tall as it is wide, plus a 10 unit gap. With two columns w is 495 and
    // a row takes 257.5, so five kinds in three rows need 772.5. Three columns give w of about
    // 326.7 and rows of about 173.3, so the same five kinds need about 346.7.
    const auto chartsHeight = [&](int cols) {
        const double w = (1000 - 10.0 * (cols - 1)) / cols;
        const int rows = static_cast<int>((shown.size() + cols - 1) / cols);
        return rows * (w * 130 / 260 + 10);
    };
    if (chartsHeight(2) > room) {
        columns = 3;
    }
    // When even the chosen column count does not fit, kinds are dropped from the end until the
    // charts fit or none are left.
    while (!shown.isEmpty() && chartsHeight(columns) > room) {
        shown.removeLast();
    }
    // The height returned by paintKindCharts moves y below the charts.
    y += paintKindCharts(p, QRectF(0, y, 1000, room), shown, static_cast<int>(pr.races.size()),
                         columns) +
         16;

    if (!c.shapes.isEmpty()) {
        line = setSize(16, true);
        p.drawText(QRectF(0, y, 1000, line), Qt::AlignLeft,
                   QStringLiteral("Kesalahan yang paling sering"));
        y += line + 4;
        line = setSize(14, false);
        // At most the first four shapes are listed, skipping any without an example; an empty
        // answer prints "-".
        for (const store::WrongShape& w : c.shapes.mid(0, 4)) {
            if (w.examples.isEmpty()) {
                continue;
            }
            const auto& e = w.examples.first();
            const QString text =
                QStringLiteral("%1 dijawab %2 (kunci %3) · salah %4 kali pada soal sejenis")
                    .arg(e.question, e.answer.isEmpty() ? QStringLiteral("-") : e.answer, e.key)
                    .arg(w.wrong);
            p.drawText(QRectF(10, y, 990, line), Qt::AlignLeft, QStringLiteral("• ") + text);
            y += line + 2;
        }
        y += 10;
    }
    line = setSize(13, false);
    p.setPen(QColor(0x50, 0x50, 0x50));
    // The note sits three lines above the page bottom, or directly under the content when that
    // already reaches lower.
    p.drawText(
        QRectF(0, std::max(y, height - line * 3), 1000, line * 3), Qt::AlignLeft | Qt::TextWordWrap,
        QStringLiteral("Benar: bagian soal yang dijawab benar (soal yang dilewati dihitung "
                       "belum benar). Soal/menit: banyak soal yang dijawab dalam satu menit. "
                       "Latihan di rumah sebaiknya mulai dari jenis soal dengan nilai benar "
                       "terendah."));
    // Undoes the translate, scale, font and pen changes, so the same painter can paint the next
    // page from a clean state.
    p.restore();
}

bool writePupilPdf(const QString& path, const QList<PupilPage>& pages) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(150);
    writer.setTitle(QStringLiteral("Perkembangan Belajar"));
    writer.setCreator(QStringLiteral("ZUN"));
    QPainter painter;
    // If the painter cannot start on the writer, nothing is painted and false is returned.
    if (!painter.begin(&writer)) {
        return false;
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            writer.newPage();
        }
        // At 150 dpi this gives the area inside the 15 mm margins in device pixels; its width
        // becomes the 1000 logical units of paintPupilPage.
        const QRect area = writer.pageLayout().paintRectPixels(writer.resolution());
        paintPupilPage(painter, QRectF(0, 0, area.width(), area.height()), pages[i]);
    }
    painter.end();
    // Success is judged by whether the file exists once the painter has finished.
    return QFile::exists(path);
}

}  // namespace zun::ui
