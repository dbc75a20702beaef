// The class view's standings list and the podium after the race.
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

// Paints the titled standings list, showing one page of st.lines at a time. It sets pages_ and
// page_ as a side effect, and final switches the title and the medal tints for the top three.
void ClassView::paintStandings(QPainter& p, const QRectF& area, bool final) {
    const race::ClassViewState& st = logic_.state();
    p.setPen(QPen(QColor(205, 212, 222), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 10, 10);
    const QRectF inner = area.adjusted(10, 10, -10, -10);

    const double titleHeight = 42;
    p.setPen(kInk);
    p.setFont(sized(font(), 28, true));
    p.drawText(QRectF(inner.left() + 6, inner.top(), inner.width(), titleHeight),
               Qt::AlignLeft | Qt::AlignVCenter,
               final ? QStringLiteral("Peringkat Akhir") : QStringLiteral("Klasemen"));

    const int n = static_cast<int>(st.lines.size());
    const double available = inner.height() - titleHeight;
    constexpr double kMinRow = 27;
    constexpr double kMaxRow = 48;
    // Rows share the space among n lines plus the header row, within 27 to 48. With 600 available
    // and 19 lines that is 600/20 = 30; an empty list gives 600, clamped to 48.
    double row = std::clamp(available / std::max(1, n + 1), kMinRow, kMaxRow);
    // The header row is subtracted and at least one line per page is kept; in the example above,
    // 600/30 − 1 = 19.
    int perPage = std::max(1, static_cast<int>(available / row) - 1);
    // Ceiling division: 45 lines at 19 per page give 3 pages, and an empty list still gives 1.
    pages_ = std::max(1, (n + perPage - 1) / perPage);
    // The page advances once every kClassPageEveryTicks ticks of pageTick and wraps after the
    // last; with a single page it is always 0.
    page_ = pages_ > 1 ? (st.pageTick / race::kClassPageEveryTicks) % pages_ : 0;
    if (pages_ > 1) {
        p.setFont(sized(font(), 22, true));
        p.setPen(kMuted);
        p.drawText(QRectF(inner.left(), inner.top(), inner.width() - 6, titleHeight),
                   Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Halaman %1/%2").arg(page_ + 1).arg(pages_));
    }

    // Columns: rank, car, name, class, score, right, wrong, speed.
    struct Column {
        QString caption;
        double share;
        Qt::Alignment align;
    };
    // The shares add up to exactly 1.0, so the eight columns fill the inner width.
    const Column columns[] = {{QStringLiteral("#"), 0.07, Qt::AlignRight},
                              {QStringLiteral("No"), 0.10, Qt::AlignLeft},
                              {QStringLiteral("Nama"), 0.31, Qt::AlignLeft},
                              {QStringLiteral("Kelas"), 0.13, Qt::AlignLeft},
                              {QStringLiteral("Skor"), 0.10, Qt::AlignRight},
                              {QStringLiteral("Benar"), 0.10, Qt::AlignRight},
                              {QStringLiteral("Salah"), 0.09, Qt::AlignRight},
                              {QStringLiteral("Kec."), 0.10, Qt::AlignRight}};
    std::vector<double> xs;
    double x = inner.left();
    for (const Column& c : columns) {
        xs.push_back(x);
        x += c.share * inner.width();
    }
    // A column's slice of the current row, with 6 units of padding on each side.
    const auto cell = [&](int column, double y) {
        return QRectF(xs[static_cast<size_t>(column)] + 6, y,
                      columns[column].share * inner.width() - 12, row);
    };

    double y = inner.top() + titleHeight;
    p.fillRect(QRectF(inner.left(), y, inner.width(), row), kHeader);
    p.setPen(Qt::white);
    // The captions share one size, small enough for the widest to fit its column.
    double captionPixels = row * 0.5;
    {
        const QFontMetricsF metrics(sized(font(), captionPixels, true));
        // 8 is the number of entries in columns.
        for (int c = 0; c < 8; ++c) {
            const double needed = metrics.horizontalAdvance(columns[c].caption);
            if (needed > 0) {
                captionPixels = std::min(captionPixels, row * 0.5 * cell(c, y).width() / needed);
            }
        }
    }
    p.setFont(sized(font(), captionPixels, true));
    for (int c = 0; c < 8; ++c) {
        p.drawText(cell(c, y), columns[c].align | Qt::AlignVCenter, columns[c].caption);
    }
    y += row;

    const QFont body = sized(font(), row * 0.6);
    const QFont bold = sized(font(), row * 0.6, true);
    const QFont note = sized(font(), row * 0.42, true);
    const int first = page_ * perPage;
    const int last = std::min(n, first + perPage);
    for (int i = first; i < last; ++i) {
        const race::ClassLine& line = st.lines[static_cast<size_t>(i)];
        // Stripes follow the position within the page, so each page starts with an unstriped row.
        if ((i - first) % 2 == 1) {
            p.fillRect(QRectF(inner.left(), y, inner.width(), row), kStripe);
        }
        if (final && line.rank <= 3) {
            static const QColor medals[] = {QColor(255, 236, 160), QColor(214, 219, 230),
                                            QColor(240, 210, 180)};
            // The medal tint is painted over any stripe and is indexed by rank, with gold for rank
            // 1.
            p.fillRect(QRectF(inner.left(), y, inner.width(), row), medals[line.rank - 1]);
        }
        // Lines marked out are drawn in the muted grey.
        const QColor ink = line.out ? kMuted : kInk;
        p.setPen(ink);
        p.setFont(bold);
        p.drawText(cell(0, y), Qt::AlignRight | Qt::AlignVCenter, QString::number(line.rank));
        // The car: its colour with its number.
        const QColor colour = colourOf(line.colour);
        const QRectF chip = cell(1, y).adjusted(0, row * 0.14, 0, -row * 0.14);
        // The chip is as wide as the number plus half a row, but never wider than its cell.
        const QRectF chipBox(chip.left(), chip.top(),
                             std::min(chip.width(), QFontMetricsF(bold).horizontalAdvance(
                                                        QString::number(line.carNumber)) +
                                                        row * 0.5),
                             chip.height());
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawRoundedRect(chipBox, 5, 5);
        p.setPen(inkOn(colour));
        p.drawText(chipBox, Qt::AlignCenter, QString::number(line.carNumber));

        p.setPen(ink);
        p.setFont(body);
        QRectF nameCell = cell(2, y);
        QString tagText;
        QColor tagColour;
        // A line that is both finished and out shows only FINISH.
        if (line.finished) {
            tagText = QStringLiteral("FINISH");
            tagColour = kFinish;
        } else if (line.out) {
            tagText = QStringLiteral("OUT");
            tagColour = kWarning;
        }
        if (!tagText.isEmpty()) {
            const double w = QFontMetricsF(note).horizontalAdvance(tagText) + 12;
            // The badge sits at the right end of the name cell, and the name cell is then
            // shortened to end 6 before it, so the name is elided rather than drawn under the
            // badge.
            const QRectF badge(nameCell.right() - w, y + row * 0.2, w, row * 0.6);
            p.setPen(Qt::NoPen);
            p.setBrush(tagColour);
            p.drawRoundedRect(badge, 4, 4);
            p.setPen(Qt::white);
            p.setFont(note);
            p.drawText(badge, Qt::AlignCenter, tagText);
            nameCell.setRight(badge.left() - 6);
            p.setPen(ink);
            p.setFont(body);
        }
        const QFontMetricsF bm(body);
        p.drawText(nameCell, Qt::AlignLeft | Qt::AlignVCenter,
                   bm.elidedText(line.nama, Qt::ElideRight, nameCell.width()));
        p.drawText(cell(3, y), Qt::AlignLeft | Qt::AlignVCenter,
                   bm.elidedText(line.kelas, Qt::ElideRight, cell(3, y).width()));
        p.setFont(bold);
        p.drawText(cell(4, y), Qt::AlignRight | Qt::AlignVCenter, QString::number(line.skor));
        p.setFont(body);
        // Counts are shown without decimals and the speed with two, all with the locale's decimal
        // point.
        p.drawText(cell(5, y), Qt::AlignRight | Qt::AlignVCenter, number(line.benar, 0));
        p.drawText(cell(6, y), Qt::AlignRight | Qt::AlignVCenter, number(line.salah, 0));
        p.drawText(cell(7, y), Qt::AlignRight | Qt::AlignVCenter, number(line.kecepatan, 2));
        y += row;
    }
    // With no lines, the empty message fills three rows under the header row.
    if (n == 0) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 26));
        p.drawText(QRectF(inner.left(), y, inner.width(), row * 3), Qt::AlignCenter,
                   QStringLiteral("Belum ada peserta"));
    }
}

// Paints the podium panel: a title, the end reason, then for each column from podiumColumns a
// place block with the car, name, class and score stacked above it.
void ClassView::paintPodium(QPainter& p, const QRectF& area) {
    const race::ClassViewState& st = logic_.state();
    p.setPen(QPen(QColor(205, 212, 222), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 10, 10);
    const QRectF inner = area.adjusted(20, 16, -20, -20);

    p.setPen(kInk);
    p.setFont(sized(font(), 48, true));
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), 64), Qt::AlignCenter,
               QStringLiteral("Podium"));
    p.setPen(kMuted);
    p.setFont(sized(font(), 28));
    p.drawText(QRectF(inner.left(), inner.top() + 64, inner.width(), 40), Qt::AlignCenter,
               endText(st.judgement.reason));

    // Second, first, third from left to right; heights and colours by place.
    const double heights[] = {1.0, 0.72, 0.52};
    const QColor blocks[] = {QColor(212, 175, 55), QColor(160, 166, 180), QColor(196, 128, 62)};
    const double gap = 18;
    const double columnWidth = (inner.width() - 2 * gap) / 3;
    const double baseY = inner.bottom();
    const double blockMax = inner.height() * 0.48;
    for (const race::PodiumColumn& column : race::podiumColumns(st.lines)) {
        const int place = column.place;
        // Place 2 goes to the left column, place 1 to the middle and every other place to the
        // right.
        const int k = place == 2 ? 0 : place == 1 ? 1 : 2;  // the pedestal's column
        const race::ClassLine& line = st.lines[column.line];
        const double x = inner.left() + k * (columnWidth + gap);
        // With an inner height of 500, blockMax is 240, so a second-place block is 172.8 high.
        const double h = blockMax * heights[place - 1];
        const QRectF block(x, baseY - h, columnWidth, h);
        p.setPen(Qt::NoPen);
        p.setBrush(blocks[place - 1]);
        p.drawRoundedRect(block, 8, 8);
        p.setPen(Qt::white);
        // The place digit is 55% of the block height but never larger than 110.
        p.setFont(sized(font(), std::min(110.0, h * 0.55), true));
        p.drawText(block, Qt::AlignCenter, QString::number(place));

        // Above the block: the car, the name, the class and the score.
        const QColor colour = colourOf(line.colour);
        // y walks upward from the block's top: the score line, the class, the name and then the
        // car disc, each stacked above the previous one.
        double y = block.top() - 12;
        p.setFont(sized(font(), 26));
        p.setPen(kInk);
        const QString score = column.carText + QStringLiteral("  ·  Skor ") +
                              QString::number(line.skor) +
                              (line.finished ? QStringLiteral("  ·  Finish") : QString());
        // The car, the score and the finish on one line, smaller where the column is narrow.
        QFont scoreFont = sized(font(), 26);
        // The font shrinks one pixel at a time until the line fits the column or reaches 14; text
        // that is still too wide is elided.
        while (scoreFont.pixelSize() > 14 &&
               QFontMetricsF(scoreFont).horizontalAdvance(score) > columnWidth) {
            scoreFont.setPixelSize(scoreFont.pixelSize() - 1);
        }
        p.setFont(scoreFont);
        p.drawText(QRectF(x, y - 36, columnWidth, 36), Qt::AlignCenter,
                   QFontMetricsF(scoreFont).elidedText(score, Qt::ElideRight, columnWidth));
        p.setFont(sized(font(), 26));
        y -= 36;
        p.setPen(kMuted);
        p.drawText(QRectF(x, y - 36, columnWidth, 36), Qt::AlignCenter,
                   QFontMetricsF(p.font()).elidedText(line.kelas, Qt::ElideRight, columnWidth));
        y -= 36;
        // The name as large as the column allows.
        QFont nameFont = sized(font(), place == 1 ? 40 : 34, true);
        // The name shrinks in the same way, but not below 24 pixels.
        while (nameFont.pixelSize() > 24 &&
               QFontMetricsF(nameFont).horizontalAdvance(line.nama) > columnWidth) {
            nameFont.setPixelSize(nameFont.pixelSize() - 1);
        }
        p.setFont(nameFont);
        p.setPen(kInk);
        p.drawText(QRectF(x, y - 52, columnWidth, 52), Qt::AlignCenter,
                   QFontMetricsF(nameFont).elidedText(line.nama, Qt::ElideRight, columnWidth));
        y -= 52;
        const double r = place == 1 ? 34 : 28;
        // The disc's centre sits r + 6 above the top of the name, so the disc clears the name.
        const QPointF c(x + columnWidth / 2, y - r - 6);
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(colour);
        p.drawEllipse(c, r, r);
        p.setPen(inkOn(colour));
        p.setFont(sized(font(), r * 0.9, true));
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, column.badge);
    }
    // With no lines, the message is drawn across the whole panel below the title.
    if (st.lines.empty()) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 28));
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Tidak ada peserta"));
    }
}

}  // namespace zun::ui
