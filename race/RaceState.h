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
    bool question = false;         // the next question, one per enabling
    bool counts = false;           // speed and counts
    bool remainingTime = false;    // remaining time, limits, position
    bool automaticAnswer = false;  // automatic answering
    bool control = false;          // race control code
    bool standings = false;        // standings round and circuit
    bool package = false;          // current package and sign of life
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

// What the speed gauge is fed on every counts tick, in this order: segments cleared,
// background, title, footer, currency style, display style, value display, needle value,
// needle colour, then the segments.
struct GaugeFeed {
    bool fed = false;  // false until the first counts tick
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

// Everything the race screen shows, named for what it shows. The widget renders it after every
// stateChanged and never writes it.
struct RaceScreenState {
    // Identity.
    QString participantId;
    QString name;
    QString className;
    QString packageCode;
    QString lengthText;         // the race's length, "10 menit"
    std::optional<Rgb> colour;  // the participant's colour; unset until their row was read

    // Times, counts, speed and position.
    QString remainingText;                 // remaining time, beside "SISA"
    QString elapsedText;                   // elapsed time, beside "TERPAKAI"
    QString correctText;                   // right answers
    QString wrongText;                     // wrong answers
    QString skippedText;                   // skipped questions
    QString correctTally;                  // the right answers again, in the counts' row
    QString speedText;                     // "0.25 soal / detik"
    QString positionText;                  // beside "Posisi saat ini"
    std::vector<StandingsLine> standings;  // each shown as "Urutan-1:Ani:24"

    // The circuit: the track as an open line through the points, then the cars.
    std::vector<CircuitPoint> track;
    int trackLineWidth = kInitialLineWidth;
    std::vector<CarMark> cars;

    // The speed gauge.
    GaugeFeed gauge;

    // The question and the answer box.
    QString firstOperand;           // first operand (or the whole question text)
    QString operatorText;           // operator, or the unit converted from
    QString secondOperand;          // second operand
    QString equalsSign;             // "=" or empty
    QString afterAnswer;            // what follows the answer box: instructions or a unit
    bool afterAnswerSmall = false;  // instructions are shown in font size 10
    QString answerText;             // the answer box
    bool answerEnabled = false;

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
