// The class view's painting: header, circuit, standings and podium.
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
    if (st.connectionDown) {
        const QRectF strip(0, top, W, kWarningHeight);
        p.fillRect(strip, kWarning);
        p.setPen(Qt::white);
        p.setFont(sized(font(), 24, true));
        const QString when = st.lastHeard
                                 ? QStringLiteral("  ·  terakhir terhubung pukul ") +
                                       st.lastHeard->time().toString(QStringLiteral("HH:mm:ss"))
                                 : QString();
        p.drawText(strip.adjusted(kMargin, 0, -kMargin, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Database tidak terjangkau") + when);
        top += kWarningHeight;
    }
    const QRectF body(kMargin, top + kMargin, W - 2 * kMargin, H - top - 2 * kMargin);
    tagRects_.clear();
    tagsCrowded_ = false;
    fieldRect_ = QRectF();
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
    const QString time = countdown ? config::Long2Time(std::max<int32_t>(0, -st.elapsedSeconds))
                                   : (st.lbsisa.isEmpty() ? QStringLiteral("--:--:--") : st.lbsisa);
    const QFont timeFont = sized(font(), 100, true);
    const QFont captionFont = sized(font(), 22, true);
    const double timeWidth = QFontMetricsF(timeFont).horizontalAdvance(time);
    const double captionWidth = QFontMetricsF(captionFont).horizontalAdvance(caption) + 20;
    const double x = area.center().x() - (timeWidth + captionWidth) / 2 + 120;
    p.setPen(QColor(200, 210, 228));
    p.setFont(captionFont);
    p.drawText(QRectF(x, area.top(), captionWidth, area.height()), Qt::AlignVCenter | Qt::AlignLeft,
               caption);
    const bool low = !countdown && st.remainingSeconds <= 60 && !st.podium &&
                     st.judgement.phase == race::ClassPhase::Racing;
    p.setPen(low ? QColor(255, 120, 110) : QColor(255, 255, 255));
    p.setFont(timeFont);
    p.drawText(QRectF(x + captionWidth, area.top(), timeWidth + 10, area.height()),
               Qt::AlignVCenter | Qt::AlignLeft, time);
}

void ClassView::paintCircuit(QPainter& p, const QRectF& area) {
    const race::ClassViewState& st = logic_.state();
    p.setPen(QPen(QColor(205, 212, 222), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(area, 10, 10);
    const QRectF inner = area.adjusted(12, 12, -12, -12);
    race::CircuitMapping map = race::fitCircuit(inner.size());
    if (map.scale <= 0) {
        return;
    }
    map.offsetX += inner.left();
    map.offsetY += inner.top();
    const QRectF field = map.circuitRect();
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRoundedRect(field, 8, 8);

    const auto toPicture = [&](const race::CircuitPoint& c) {
        return map.toPicture(QPointF(c.x, c.y));
    };
    const double road = std::max(8.0, field.width() / 95);
    if (st.track.size() > 1) {
        QPainterPath path(toPicture(st.track.front()));
        for (size_t i = 1; i < st.track.size(); ++i) {
            path.lineTo(toPicture(st.track[i]));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kRoad, road, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
        p.setPen(QPen(QColor(250, 250, 250), std::max(1.0, road / 8), Qt::DashLine));
        p.drawPath(path);
    }
    std::vector<QPointF> lap;
    for (const race::CircuitPoint& c : st.track) {
        lap.emplace_back(c.x, c.y);
    }
    if (!lap.empty()) {
        // The start; where the lap ends elsewhere, a chequered mark there too.
        const QPointF start = map.toPicture(lap.front());
        const double cell = road * 1.6;
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(60, 170, 80));
        p.drawRect(QRectF(start.x() - cell / 2, start.y() - cell / 2, cell, cell));
        const QPointF end = map.toPicture(lap.back());
        if (QLineF(start, end).length() > cell) {
            drawChequer(p, QRectF(end.x() - cell / 2, end.y() - cell / 2, cell, cell));
        }
    }
    if (st.track.empty()) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 28));
        p.drawText(field, Qt::AlignCenter, QStringLiteral("Menunggu data sirkuit…"));
    }

    // Cars: finishers in the finish area in finish order, the others on their points.
    const double radius = std::max(11.0, map.lengthToPicture(race::kCarRadiusUnits));
    std::vector<const race::ClassLine*> cars;
    int finishers = 0;
    for (const race::ClassLine& line : st.lines) {
        if (line.at) {
            cars.push_back(&line);
            finishers += line.finished ? 1 : 0;
        }
    }
    const race::FinishArea finish = race::finishArea(lap, finishers);
    std::vector<QPointF> where;
    size_t nextPlace = 0;
    for (const race::ClassLine* line : cars) {
        where.push_back(line->finished && nextPlace < finish.cars.size()
                            ? map.toPicture(finish.cars[nextPlace++])
                            : toPicture(*line->at));
    }
    if (finishers > 0) {
        const QRectF a = finish.rect;
        paintFinishArea(p, QRectF(map.toPicture(a.topLeft()), map.toPicture(a.bottomRight())),
                        map.lengthToPicture(70));
    }
    // Tags: number and initials, never on top of each other and never off the circuit.
    const QFont fullFont = sized(font(), 19, true);
    const QFontMetricsF fm(fullFont);
    const double swatch = 12;
    std::vector<race::LabelRequest> requests;
    std::vector<QRectF> discs;
    for (size_t k = 0; k < cars.size(); ++k) {
        const QPointF c = where[k];
        requests.push_back(
            {c, QSizeF(fm.horizontalAdvance(cars[k]->label) + swatch + 18, fm.height() + 6)});
        discs.push_back(
            QRectF(c.x() - radius - 2, c.y() - radius - 2, 2 * radius + 4, 2 * radius + 4));
    }
    // Several cars on one point are one disc: it is an obstacle once.
    std::sort(discs.begin(), discs.end(), [](const QRectF& a, const QRectF& b) {
        return std::pair(a.x(), a.y()) < std::pair(b.x(), b.y());
    });
    discs.erase(std::unique(discs.begin(), discs.end()), discs.end());
    const race::LabelLayout layout =
        race::placeLabelsFitting(requests, discs, field.adjusted(2, 2, -2, -2), 4);
    const double t = layout.scale;
    const QFont tagFont = sized(font(), 19 * t, true);
    // The lines to detached tags go under the cars.
    for (size_t i = 0; i < layout.labels.size(); ++i) {
        if (!layout.labels[i].detached) {
            continue;
        }
        const QRectF& tag = layout.labels[i].rect;
        const QPointF c = requests[i].anchor;
        QColor lead = colourOf(cars[i]->colour);
        lead.setAlpha(170);
        p.setPen(QPen(lead, 1.6));
        p.drawLine(c, QPointF(std::clamp(c.x(), tag.left(), tag.right()),
                              std::clamp(c.y(), tag.top(), tag.bottom())));
    }
    for (size_t k = cars.size(); k-- > 0;) {  // the leaders on top, so they are drawn last
        const QColor colour = colourOf(cars[k]->colour);
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(colour);
        p.drawEllipse(where[k], radius, radius);
        if (cars[k]->finished) {
            paintFinishFlag(p, where[k], radius);
        }
    }

    for (size_t i = 0; i < layout.labels.size(); ++i) {
        const race::ClassLine& line = *cars[i];
        const QColor colour = colourOf(line.colour);
        const QRectF& tag = layout.labels[i].rect;
        p.setPen(QPen(colour, 3 * t));
        p.setBrush(QColor(255, 255, 255, 240));
        p.drawRoundedRect(tag.adjusted(1.5 * t, 1.5 * t, -1.5 * t, -1.5 * t), 6 * t, 6 * t);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(tag.left() + (8 + swatch / 2) * t, tag.center().y()), swatch / 2 * t,
                      swatch / 2 * t);
        p.setPen(kInk);
        p.setFont(tagFont);
        p.drawText(tag.adjusted((swatch + 12) * t, 0, -4 * t, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   line.label);
        tagRects_.push_back(tag);
    }
    tagsCrowded_ = layout.crowded;
    fieldRect_ = field;
}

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
    double row = std::clamp(available / std::max(1, n + 1), kMinRow, kMaxRow);
    int perPage = std::max(1, static_cast<int>(available / row) - 1);
    pages_ = std::max(1, (n + perPage - 1) / perPage);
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
        if ((i - first) % 2 == 1) {
            p.fillRect(QRectF(inner.left(), y, inner.width(), row), kStripe);
        }
        if (final && line.rank <= 3) {
            static const QColor medals[] = {QColor(255, 236, 160), QColor(214, 219, 230),
                                            QColor(240, 210, 180)};
            p.fillRect(QRectF(inner.left(), y, inner.width(), row), medals[line.rank - 1]);
        }
        const QColor ink = line.out ? kMuted : kInk;
        p.setPen(ink);
        p.setFont(bold);
        p.drawText(cell(0, y), Qt::AlignRight | Qt::AlignVCenter, QString::number(line.rank));
        // The car: its colour with its number.
        const QColor colour = colourOf(line.colour);
        const QRectF chip = cell(1, y).adjusted(0, row * 0.14, 0, -row * 0.14);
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
        if (line.finished) {
            tagText = QStringLiteral("FINISH");
            tagColour = kFinish;
        } else if (line.out) {
            tagText = QStringLiteral("OUT");
            tagColour = kWarning;
        }
        if (!tagText.isEmpty()) {
            const double w = QFontMetricsF(note).horizontalAdvance(tagText) + 12;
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
        p.drawText(cell(5, y), Qt::AlignRight | Qt::AlignVCenter, number(line.benar, 0));
        p.drawText(cell(6, y), Qt::AlignRight | Qt::AlignVCenter, number(line.salah, 0));
        p.drawText(cell(7, y), Qt::AlignRight | Qt::AlignVCenter, number(line.kecepatan, 2));
        y += row;
    }
    if (n == 0) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 26));
        p.drawText(QRectF(inner.left(), y, inner.width(), row * 3), Qt::AlignCenter,
                   QStringLiteral("Belum ada peserta"));
    }
}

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
        const int k = place == 2 ? 0 : place == 1 ? 1 : 2;  // the pedestal's column
        const race::ClassLine& line = st.lines[column.line];
        const double x = inner.left() + k * (columnWidth + gap);
        const double h = blockMax * heights[place - 1];
        const QRectF block(x, baseY - h, columnWidth, h);
        p.setPen(Qt::NoPen);
        p.setBrush(blocks[place - 1]);
        p.drawRoundedRect(block, 8, 8);
        p.setPen(Qt::white);
        p.setFont(sized(font(), std::min(110.0, h * 0.55), true));
        p.drawText(block, Qt::AlignCenter, QString::number(place));

        // Above the block: the car, the name, the class and the score.
        const QColor colour = colourOf(line.colour);
        double y = block.top() - 12;
        p.setFont(sized(font(), 26));
        p.setPen(kInk);
        const QString score = column.carText + QStringLiteral("  ·  Skor ") +
                              QString::number(line.skor) +
                              (line.finished ? QStringLiteral("  ·  Finish") : QString());
        // The car, the score and the finish on one line, smaller where the column is narrow.
        QFont scoreFont = sized(font(), 26);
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
        const QPointF c(x + columnWidth / 2, y - r - 6);
        p.setPen(QPen(Qt::white, 4));
        p.setBrush(colour);
        p.drawEllipse(c, r, r);
        p.setPen(inkOn(colour));
        p.setFont(sized(font(), r * 0.9, true));
        p.drawText(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, column.badge);
    }
    if (st.lines.empty()) {
        p.setPen(kMuted);
        p.setFont(sized(font(), 28));
        p.drawText(inner, Qt::AlignCenter, QStringLiteral("Tidak ada peserta"));
    }
}

}  // namespace zun::ui
