#pragma once

#include <QJsonObject>

#include "race/ClassViewState.h"

namespace zun::web {

// The class view as the projector page renders it: the session's state, remaining time, the
// circuit with every car and the ranking, with the names, classes and counts the class view
// shows on the wall; participant ids appear nowhere.
QJsonObject projectorView(const race::ClassViewState& s);

}  // namespace zun::web
