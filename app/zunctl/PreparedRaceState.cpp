/*
 * Builds a fixed race screen state for screenshots, with no randomness, so the same participant
 * count always gives the same state. The oval track has 61 points: 60 on an ellipse, then the
 * first point repeated. Each participant gets a car on the track point that matches its score,
 * plus a standings row. The remaining screen text, the gauge and the question describe the
 * participant Citra. sampleColour maps a rank or code onto the eleven colour codes.
 */
#include "PreparedRaceState.h"

#include <QtMath>

#include <algorithm>
#include "core/ColourCode.h"

namespace zun::ctl {

namespace {

// The colour of colour code 0 to 9 (and 10, the default), as the state's colour type.
template <typename C>
C sampleColour(int code) {
    // The modulo keeps the code in 0..10; rank 13 gets colour code 2.
    const Rgb c = colourOfCode(code % 11);
    return C{c.r, c.g, c.b};
}

}  // namespace

race::RaceScreenState sampleRaceState(int participants) {
    race::RaceScreenState s;
    const int laps = 60;
    for (int i = 0; i < laps; ++i) {
        // An ellipse centred at (1500,1000) with radii 1250 and 760.
        const double a = 2 * M_PI * i / laps;
        s.track.push_back({1500 + 1250 * std::cos(a), 1000 + 760 * std::sin(a)});
    }
    // Closes the oval, which leaves laps+1 points, so index laps (a finisher's score) is valid.
    s.track.push_back(s.track.front());
    s.trackLineWidth = 10;
    const QStringList names = {"Ani",  "Budi", "Citra", "Dewi", "Eko",     "Fajar",
                               "Gita", "Hadi", "Intan", "Joko", "Kartika", "Lukman"};
    std::vector<std::pair<int, QString>> scores;
    // In a big class the first two have already reached the finish.
    const int finishers = participants >= 10 ? 2 : 0;
    for (int i = 0; i < participants; ++i) {
        // Example: i=4 gives 40-16-2 = 22 and i=5 gives 40-20-4 = 16. From i=10 on, every score is
        // clamped to 0.
        const int score = i < finishers ? laps : std::max(0, 40 - 4 * i - (i % 3) * 2);
        // Names repeat after twelve with the index appended: i=13 becomes "Budi13".
        scores.emplace_back(score, names.value(i % names.size()) +
                                       (i >= names.size() ? QString::number(i) : QString()));
    }
    int rank = 0;
    // Cars and standings keep the order in which scores were built; rank is not sorted by score.
    for (const auto& [score, name] : scores) {
        race::CarMark car;
        // min keeps the index within the laps+1 track points.
        car.at = s.track[static_cast<size_t>(std::min(score, laps))];
        car.colour = sampleColour<decltype(car.colour)>(rank);
        car.lineWidth = 10;
        car.nama = name;
        // Only index 2 is named exactly Citra; index 14 is "Citra14". With fewer than three
        // participants, no car is the own one.
        car.own = name == QStringLiteral("Citra");  // the participant of this screen
        car.finished = rank < finishers;
        s.cars.push_back(car);
        // ++rank makes standings positions start at 1, while the colour and finished checks above
        // use the rank before that increment.
        s.standings.push_back(
            {++rank, car.own ? QStringLiteral("citra06") : name.toLower(), name, score, car.own});
    }
    s.participantId = QStringLiteral("citra06");
    s.name = QStringLiteral("Citra");
    s.className = QStringLiteral("6A");
    s.packageCode = QStringLiteral("T-B-S");
    s.lengthText = QStringLiteral("10 menit");
    // Colour code 2, the same colour as Citra's car, which has rank 2.
    s.colour = sampleColour<decltype(s.colour)::value_type>(2);
    s.remainingText = QStringLiteral("00:07:12");
    s.elapsedText = QStringLiteral("00:02:48");
    s.correctText = QStringLiteral("16");
    s.wrongText = QStringLiteral("2");
    s.skippedText = QStringLiteral("1");
    s.correctTally = s.correctText;
    s.speedText = QStringLiteral("0.1 soal / detik");
    // max(1, ...) keeps the text from reading "dari 0" when there are no participants.
    const int own = participants > 2 ? 3 : 1;
    s.positionText = QStringLiteral("%1 dari %2 peserta").arg(own).arg(std::max(1, participants));
    s.gauge.fed = true;
    s.gauge.needle = 0.42;
    s.firstOperand = QStringLiteral("12");
    s.operatorText = QStringLiteral("+");
    s.secondOperand = QStringLiteral("7");
    s.equalsSign = QStringLiteral("=");
    s.answerText = QStringLiteral("19");
    s.answerEnabled = true;
    s.phase = race::RacePhase::Running;
    return s;
}

}  // namespace zun::ctl
