#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <vector>

#include "entry/WaitingRoom.h"
#include "race/RaceState.h"

namespace zun::web {

// The race screen's state as the browser renders it: the same texts the desktop's labels
// show. Of the other pupils it holds only what the standings and the circuit show (rank,
// name, score, car); participant ids appear nowhere.
QJsonObject raceView(const race::RaceScreenState& s);

// The parts of raceView(): everything but the lists and the track, one line of the
// standings, one car, and the track.
QJsonObject raceScalars(const race::RaceScreenState& s);
QJsonObject standingsItem(const race::StandingsLine& line);
QJsonObject carItem(const race::CarMark& car);
QJsonArray trackJson(const std::vector<race::CircuitPoint>& track);
// Two cars the browser draws the same.
bool sameCar(const race::CarMark& a, const race::CarMark& b);

// The waiting room's countdown and lamps.
QJsonObject waitingView(const entry::WaitingRoom::State& s);

// The phase's name as the page knows it.
QString phaseName(race::RacePhase phase);

}  // namespace zun::web
