#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "core/ColourCode.h"
#include "race/StandingsLine.h"

namespace zun::race {

// Which timers of the race screen run. The widget starts and stops its QTimers to match
// after every stateChanged; their intervals and ticks are in the table of RaceTimer.h.
struct RaceTimers {
    bool Timer1 = false;              // question, one question per enabling
    bool Timer2 = false;              // speed and counts
    bool Timer3 = false;              // remaining time, limits, position
    bool timerjawabotomatis = false;  // automatic answering
    bool timerkendali = false;        // race control code
    bool timerpantau = false;         // standings and circuit
    bool timerupdatekode = false;     // current package
    bool operator==(const RaceTimers&) const = default;
};

// Where the race stands for this participant.
enum class RacePhase {
    NotLoaded,
    Running,
    Paused,    // control code "P"
    Stopped,   // control code "S" or "W"
    Out,       // wrong-answer limit reached
    TimeUp,    // remaining seconds reached 0
    Finished,  // score reached the circuit's finish
    Closed
};

// A point in circuit units: the circuit picture is 3000 wide and 2000 high, y downwards.
struct CircuitPoint {
    double x = 0;
    double y = 0;
};

// One car drawn on the circuit: a circle of radius 20 units centred on `at`.
struct CarMark {
    CircuitPoint at;
    Rgb colour;
    int lineWidth = 1;
    QString nama;
    bool own = false;       // the participant this screen races for, told by participant id
    bool finished = false;  // reached the finish: drawn in the finishers' area
};

inline constexpr int kInitialLineWidth = 1;  // the circuit picture's line width at load
inline constexpr int kCarLineWidth = 10;     // set after each car is drawn
inline constexpr double kCarRadius = 20;

// One coloured band of the speed gauge, from `from` to `to` questions per second.
struct GaugeSegment {
    double from = 0;
    double to = 0;
    Rgb colour;
};

// What the speed gauge is fed on every Timer2 tick, in this order: segments cleared,
// background, title, footer, currency style, display style, value display, needle value,
// needle colour, then the segments.
struct GaugeFeed {
    bool fed = false;  // false until the first Timer2 tick
    Rgb background{255, 255, 255};
    QString title = QStringLiteral("Answer Speed Meter");
    QString footer = QStringLiteral("Kec.Hitung");
    int currencyStyle = 0;
    int displayStyle = 1;
    bool valueDisplay = true;
    double needle = 0.01;
    Rgb needleColour{0, 0, 0};
    std::vector<GaugeSegment> segments{{0.0, 0.5, {255, 0, 0}},
                                       {0.5, 1.0, {255, 128, 0}},
                                       {1.0, 1.5, {0, 255, 0}},
                                       {1.5, 2.0, {255, 0, 255}}};
};

// Everything the race screen shows, named after the screen's elements. The widget renders
// it after every stateChanged and never writes it.
struct RaceScreenState {
    // Identity (tampilidentitas).
    QString lbidpeserta;        // participant id
    QString lbnama;             // participant name
    QString lbkelas;            // class
    QString lbkdpaket;          // package code
    QString lblama;             // race length
    std::optional<Rgb> Shape1;  // colour swatch; unset until the participant row was read

    // Times, counts, speed and position.
    QString remainingText;                 // remaining time, beside "SISA" (lbsisamundur)
    QString elapsedText;                   // elapsed time, beside "TERPAKAI" (Label7)
    QString lbbenar;                       // right answers
    QString lbsalah;                       // wrong answers
    QString lbskip;                        // skipped questions
    QString Label9;                        // mirror of lbbenar
    QString lbkec;                         // speed text, "0.25 soal / detik"
    QString positionText;                  // beside "Posisi saat ini" (Label16)
    std::vector<StandingsLine> standings;  // (List2) each shown as "Urutan-1:Ani:24"

    // Picture3, the circuit: the track as an open line through the points, then the cars.
    std::vector<CircuitPoint> track;
    int trackLineWidth = kInitialLineWidth;
    std::vector<CarMark> cars;

    // ucDashboard1, the speed gauge.
    GaugeFeed gauge;

    // The question display and the answer box.
    QString Label1;                // first operand (or the whole question text)
    QString Label2;                // operator, or the unit converted from
    QString Label3;                // second operand
    QString Label5;                // "=" or empty
    QString lbbelakang;            // what follows the answer box: instructions or a unit
    bool lbbelakangSmall = false;  // instructions are shown in font size 10
    QString Text2;                 // the answer box
    bool Text2Enabled = false;

    // The pause message ("Race di pause oleh Admin"), shown without blocking the screen while
    // the race is paused and closed at resume; empty when there is none.
    QString pauseMessage;

    // True while the database does not answer: answers are kept and stored once it is back.
    bool connectionDown = false;
    int answersWaiting = 0;  // answers kept while the connection is down

    // The teacher's view of a group race: no question and no answer box, only the race.
    bool watching = false;

    RacePhase phase = RacePhase::NotLoaded;
    RaceTimers timers;
};

}  // namespace zun::race
