#pragma once

#include <QJsonObject>

#include "entry/WaitingRoom.h"
#include "race/RaceState.h"

namespace zun::web {

// The race screen's state as the browser renders it: the same texts the desktop's labels
// show. Of the other pupils it holds only what the standings and the circuit show (rank,
// name, score, car); participant ids appear nowhere.
QJsonObject raceView(const race::RaceScreenState& s);

// The waiting room's countdown and lamps.
QJsonObject waitingView(const entry::WaitingRoom::State& s);

// The phase's name as the page knows it.
QString phaseName(race::RacePhase phase);

}  // namespace zun::web
