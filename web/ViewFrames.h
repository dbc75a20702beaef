#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <vector>

#include "race/RaceState.h"

namespace zun::web {

class PupilSession;

// What one browser was last sent of its pupil's screen, and the frames that bring it up to
// date. A full frame ("t":"view") holds the whole screen, as PupilSession::view(); it goes
// after every (re)connect and with every new screen. Otherwise only what changed goes, as a
// delta ("t":"delta") on the frame before it ("of" is that frame's "v"):
//   "race":    the race screen's values that changed (the track whole, when it changed);
//   "lists":   per list ("standings", "cars"): {"n": its length, "set": [[index, item], ...]};
//   "waiting": the waiting room's values that changed.
// A race of hundreds of pupils changes a few lines of its standings per round: those lines
// go, not the hundreds, and the track (which never changes in a race) goes once.
class ViewFrames {
  public:
    // The frame for the session's screen now: a full one when asked or when nothing was sent
    // yet; otherwise a delta, or an empty object when nothing changed since the last frame.
    QJsonObject next(const PupilSession& session, bool full);

  private:
    QJsonObject fullFrame(const PupilSession& session);

    int v_ = 0;                  // the last frame's number
    std::optional<int> screen_;  // the screen of the last frame; none before the first
    QJsonObject waiting_;
    QJsonObject scalars_;
    std::vector<race::StandingsLine> standings_;
    std::vector<race::CarMark> cars_;
    std::vector<race::CircuitPoint> track_;
};

// The screen's state once the frame is applied on the state before (the last full frame with
// every delta since applied): what the page does. An empty object when the delta does not
// follow that state (the page then asks for a full frame by connecting again).
QJsonObject applyFrame(const QJsonObject& state, const QJsonObject& frame);

}  // namespace zun::web
