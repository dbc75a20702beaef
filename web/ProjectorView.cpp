/*
 * Builds the JSON message tagged "class" from the class view state: phase and end reason become
 * Indonesian labels, colours become "#rrggbb" text, track points and car positions are rounded to
 * whole numbers, and each class line becomes one object in "lines".
 */
#include "web/ProjectorView.h"

#include <QJsonArray>

namespace zun::web {

namespace {

// The empty string after the switch is reached only by a value outside the named phases.
QString phaseText(race::ClassPhase phase) {
    switch (phase) {
        case race::ClassPhase::NoSession:
            return QStringLiteral("Tidak Ada Sesi Lomba");
        case race::ClassPhase::Countdown:
            return QStringLiteral("Hitung Mundur");
        case race::ClassPhase::Racing:
            return QStringLiteral("Lomba Berlangsung");
        case race::ClassPhase::Paused:
            return QStringLiteral("Lomba Dijeda");
        case race::ClassPhase::Stopped:
            return QStringLiteral("Lomba Dihentikan");
        case race::ClassPhase::Ended:
            return QStringLiteral("Lomba Selesai");
    }
    return {};
}

// EndReason::None, like any unnamed value, gives an empty string, so "end" is empty while the race
// has no end reason.
QString endText(race::EndReason reason) {
    switch (reason) {
        case race::EndReason::TimeUp:
            return QStringLiteral("Waktu Habis");
        case race::EndReason::Stopped:
            return QStringLiteral("Dihentikan oleh Admin");
        case race::EndReason::EveryoneDone:
            return QStringLiteral("Semua Peserta Selesai");
        case race::EndReason::None:
            break;
    }
    return {};
}

// Each channel becomes two lowercase hex digits, zero padded: r 255, g 8, b 0 gives "#ff0800".
QString colourText(const Rgb& c) {
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

}  // namespace

QJsonObject projectorView(const race::ClassViewState& s) {
    QJsonArray track;
    for (const race::CircuitPoint& p : s.track) {
        // Each point becomes a two-element [x, y] array, e.g. (12.6, 3.4) becomes [13, 3].
        track.append(QJsonArray{qRound(p.x), qRound(p.y)});
    }
    QJsonArray lines;
    for (const race::ClassLine& l : s.lines) {
        QJsonObject line{{QStringLiteral("rank"), l.rank},
                         {QStringLiteral("label"), l.label},
                         {QStringLiteral("nama"), l.nama},
                         {QStringLiteral("kelas"), l.kelas},
                         {QStringLiteral("c"), colourText(l.colour)},
                         {QStringLiteral("skor"), l.skor},
                         {QStringLiteral("benar"), l.benar},
                         {QStringLiteral("salah"), l.salah},
                         {QStringLiteral("kecepatan"), l.kecepatan},
                         {QStringLiteral("finished"), l.finished},
                         {QStringLiteral("out"), l.out}};
        // A line with no position gets no "x" or "y" keys at all, rather than zeros.
        if (l.at) {
            line.insert(QStringLiteral("x"), qRound(l.at->x));
            line.insert(QStringLiteral("y"), qRound(l.at->y));
        }
        lines.append(line);
    }
    // remainingText goes out under the key "lbsisa"; podium and connectionDown pass through
    // unchanged.
    return QJsonObject{{QStringLiteral("t"), QStringLiteral("class")},
                       {QStringLiteral("raceCode"), s.raceCode},
                       {QStringLiteral("phase"), phaseText(s.judgement.phase)},
                       {QStringLiteral("end"), endText(s.judgement.reason)},
                       {QStringLiteral("lbsisa"), s.remainingText},
                       {QStringLiteral("podium"), s.podium},
                       {QStringLiteral("connectionDown"), s.connectionDown},
                       {QStringLiteral("track"), track},
                       {QStringLiteral("lines"), lines}};
}

}  // namespace zun::web
