/*
 * Turns the race screen's state and the waiting room's state into the JSON objects the browser
 * page renders. raceView() starts from the flat fields of raceScalars() and adds three arrays: the
 * standings lines, the track points and the cars. Every coordinate is rounded to a whole number,
 * and every colour is written as "#rrggbb". sameCar() compares exactly what carItem() writes, on
 * the same rounded positions, so two cars that compare equal give the same JSON.
 */
#include "web/RaceView.h"

#include <QJsonArray>

namespace zun::web {

namespace {

// Each channel becomes two hexadecimal digits, zero-padded: for r=255, g=8, b=0 the result is
// "#ff0800".
QString colourText(const Rgb& c) {
    return QStringLiteral("#%1%2%3")
        .arg(c.r, 2, 16, QLatin1Char('0'))
        .arg(c.g, 2, 16, QLatin1Char('0'))
        .arg(c.b, 2, 16, QLatin1Char('0'));
}

}  // namespace

QString phaseName(race::RacePhase phase) {
    switch (phase) {
        case race::RacePhase::NotLoaded:
            return QStringLiteral("loading");
        case race::RacePhase::Running:
            return QStringLiteral("running");
        case race::RacePhase::Paused:
            return QStringLiteral("paused");
        case race::RacePhase::Stopped:
            return QStringLiteral("stopped");
        case race::RacePhase::Out:
            return QStringLiteral("out");
        case race::RacePhase::TimeUp:
            return QStringLiteral("timeup");
        case race::RacePhase::Finished:
            return QStringLiteral("finished");
        case race::RacePhase::Closed:
            return QStringLiteral("closed");
    }
    // Reached only for a value that matches no case above, such as an integer cast to the enum;
    // the page then sees the same name as NotLoaded.
    return QStringLiteral("loading");
}

QJsonObject standingsItem(const race::StandingsLine& line) {
    return QJsonObject{{QStringLiteral("text"), race::standingsText(line)},
                       {QStringLiteral("own"), line.own}};
}

// Positions are sent as integers through qRound, so x=12.5 is sent as 13. The field names here are
// the ones the page reads.
QJsonObject carItem(const race::CarMark& car) {
    return QJsonObject{{QStringLiteral("x"), qRound(car.at.x)},
                       {QStringLiteral("y"), qRound(car.at.y)},
                       {QStringLiteral("c"), colourText(car.colour)},
                       {QStringLiteral("nama"), car.nama},
                       {QStringLiteral("own"), car.own},
                       {QStringLiteral("finished"), car.finished}};
}

// Positions count as equal when they round to the same integer: 9.8 and 10.2 both become 10. A
// move smaller than what carItem() would send is therefore no difference. All other fields that
// carItem() writes must match as well.
bool sameCar(const race::CarMark& a, const race::CarMark& b) {
    return qRound(a.at.x) == qRound(b.at.x) && qRound(a.at.y) == qRound(b.at.y) &&
           a.colour == b.colour && a.own == b.own && a.finished == b.finished && a.nama == b.nama;
}

// Each point becomes a two-element [x, y] array of rounded integers, in the track's order; an
// empty track gives an empty array.
QJsonArray trackJson(const std::vector<race::CircuitPoint>& track) {
    QJsonArray points;
    for (const race::CircuitPoint& p : track) {
        points.append(QJsonArray{qRound(p.x), qRound(p.y)});
    }
    return points;
}

// An absent colour is sent as an empty string rather than left out, so the key is present in every
// view. The phase goes through phaseName().
QJsonObject raceScalars(const race::RaceScreenState& s) {
    return QJsonObject{
        {QStringLiteral("lbidpeserta"), s.participantId},
        {QStringLiteral("lbnama"), s.name},
        {QStringLiteral("lbkelas"), s.className},
        {QStringLiteral("lbkdpaket"), s.packageCode},
        {QStringLiteral("lblama"), s.lengthText},
        {QStringLiteral("colour"), s.colour ? colourText(*s.colour) : QString()},
        {QStringLiteral("lbsisamundur"), s.remainingText},
        {QStringLiteral("Label7"), s.elapsedText},
        {QStringLiteral("lbbenar"), s.correctText},
        {QStringLiteral("lbsalah"), s.wrongText},
        {QStringLiteral("lbskip"), s.skippedText},
        {QStringLiteral("lbkec"), s.speedText},
        {QStringLiteral("needle"), s.gauge.needle},
        {QStringLiteral("Label16"), s.positionText},
        {QStringLiteral("trackWidth"), s.trackLineWidth},
        {QStringLiteral("Label1"), s.firstOperand},
        {QStringLiteral("Label2"), s.operatorText},
        {QStringLiteral("Label3"), s.secondOperand},
        {QStringLiteral("Label5"), s.equalsSign},
        {QStringLiteral("lbbelakang"), s.afterAnswer},
        {QStringLiteral("lbbelakangSmall"), s.afterAnswerSmall},
        {QStringLiteral("Text2"), s.answerText},
        {QStringLiteral("Text2Enabled"), s.answerEnabled},
        {QStringLiteral("pauseMessage"), s.pauseMessage},
        {QStringLiteral("connectionDown"), s.connectionDown},
        {QStringLiteral("answersWaiting"), s.answersWaiting},
        {QStringLiteral("phase"), phaseName(s.phase)},
    };
}

// The lists keep the order of the screen state, so the page shows the standings and the cars in
// the order the race logic produced them.
QJsonObject raceView(const race::RaceScreenState& s) {
    QJsonArray standings;
    for (const race::StandingsLine& line : s.standings) {
        standings.append(standingsItem(line));
    }
    QJsonArray cars;
    for (const race::CarMark& car : s.cars) {
        cars.append(carItem(car));
    }
    QJsonObject view = raceScalars(s);
    view.insert(QStringLiteral("standings"), standings);
    view.insert(QStringLiteral("track"), trackJson(s.track));
    view.insert(QStringLiteral("cars"), cars);
    return view;
}

// The lamps go out as an array of booleans in their order, next to the countdown text and the flag
// for a session that is gone.
QJsonObject waitingView(const entry::WaitingRoom::State& s) {
    QJsonArray lamps;
    for (const bool lit : s.lamps) {
        lamps.append(lit);
    }
    return QJsonObject{{QStringLiteral("lbwkt"), s.timeToStart},
                       {QStringLiteral("lamps"), lamps},
                       {QStringLiteral("sessionGone"), s.sessionGone}};
}

}  // namespace zun::web
