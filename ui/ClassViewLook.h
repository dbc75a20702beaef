/*
 * Holds the class view's shared palette, layout sizes and small helpers: conversion of a stored
 * colour, a legible ink for any fill, pixel-sized fonts, Indonesian texts and colours for each
 * session phase and end reason, locale-aware numbers, and a chequered square. Everything sits in
 * an unnamed namespace, so each including file gets its own copy.
 */
#pragma once

// The class view's look, shared by its widget and its painting: colours, sizes and the texts
// of a session's state. Only ui/ClassView*.cpp include it.

#include <QColor>
#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <algorithm>
#include <cmath>

#include "core/ColourCode.h"
#include "race/ClassViewState.h"

namespace zun::ui {
namespace {

const QColor kBackground(244, 246, 249);
const QColor kInk(28, 32, 40);
const QColor kMuted(105, 112, 125);
const QColor kGrass(222, 238, 214);
const QColor kRoad(74, 79, 87);
const QColor kHeader(33, 45, 66);
const QColor kStripe(232, 236, 243);
const QColor kWarning(190, 30, 45);
const QColor kFinish(20, 130, 60);

// These sizes are in the painter's scaled units, not widget pixels; paintEvent stacks the header,
// the warning strip and the body with them.
constexpr double kHeaderHeight = 120;
constexpr double kWarningHeight = 46;
constexpr double kMargin = 18;

inline QColor colourOf(const Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// Black or white, whichever reads better on the colour.
inline QColor inkOn(const QColor& c) {
    // Weighted luminance on a 0 to 255 scale. Pure yellow (255,255,0) gives about 226, above 150,
    // so it gets dark ink; pure blue gives about 29, so it gets white.
    const double luminance = 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue();
    return luminance > 150 ? kInk : QColor(255, 255, 255);
}

inline QFont sized(const QFont& base, double pixels, bool bold = false) {
    QFont f = base;
    // The size is rounded to whole pixels and kept at least 1; a request of 0.4 becomes 1.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setBold(bold);
    return f;
}

inline QString stateText(race::ClassPhase phase) {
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
    // This is reached only for a value outside the listed phases, and it yields an empty text.
    return {};
}

inline QColor stateColour(race::ClassPhase phase) {
    switch (phase) {
        case race::ClassPhase::NoSession:
            return QColor(120, 120, 120);
        case race::ClassPhase::Countdown:
            return QColor(214, 150, 0);
        case race::ClassPhase::Racing:
            return QColor(30, 140, 70);
        case race::ClassPhase::Paused:
            return QColor(230, 110, 0);
        case race::ClassPhase::Stopped:
            return QColor(190, 30, 45);
        case race::ClassPhase::Ended:
            return QColor(40, 90, 180);
    }
    return kMuted;
}

inline QString endText(race::EndReason reason) {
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
    // None, and any value outside the cases, yields an empty subtitle.
    return {};
}

// With the decimal separator of the other screens (the system language's), no grouping.
inline QString number(double v, int decimals) {
    // The 'f' format never groups digits; only its dot is swapped, so 12.5 with 2 decimals becomes
    // "12,50" under a comma locale.
    return QString::number(v, 'f', decimals).replace(QLatin1Char('.'), QLocale().decimalPoint());
}

inline void drawChequer(QPainter& p, const QRectF& box) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(box);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    // The grid is four by four, with its cell size taken from the width alone, so the box is
    // expected to be square. Cells where r+c is even are dark, which makes the top-left cell dark.
    const double h = box.width() / 4;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            if ((r + c) % 2 == 0) {
                p.drawRect(QRectF(box.left() + c * h, box.top() + r * h, h, h));
            }
        }
    }
}

}  // namespace
}  // namespace zun::ui
