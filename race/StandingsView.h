#pragma once

#include <QString>
#include <QVariant>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/ColourCode.h"
#include "race/RaceState.h"
#include "race/StandingsBoard.h"
#include "race/StandingsLine.h"
#include "store/RaceStore.h"

namespace zun::race {

// The standings as the race screen shows them: the board every round feeds, the circuit, the
// cars on it and the list beside it, and the participant's position in that list. It lays out
// into the screen's state only what changed since the last layout.
class StandingsView {
  public:
    explicit StandingsView(RaceScreenState& state) : state_(state) {}

    StandingsBoard& board() { return board_; }
    const std::vector<StandingsBoard::Line>& ranked(const QString& circuit) {
        return board_.ranked(circuit);
    }

    // The circuit as read: its points are drawn, and the finish is judged against it.
    void setTrack(const store::Track& track);
    bool trackLoaded() const { return trackLoaded_; }
    // The circuit drawn afresh at the next layout (the screen is loaded again).
    void clear();

    // Cars and list from the ranked lines, only where what they show changed. ownId tells
    // the own line; finishScore, the cars drawn in the finishers' area.
    void layOut(const QString& circuit, const QString& ownId, int finishScore);
    // The list as it stands at the participant's finish (the cars stay where they were).
    void listAtFinish(const QString& circuit, const QString& ownId);
    // The position text the current list gives; searched once per change of the list.
    std::optional<QString> position();

  private:
    // The standings line of the ranked row at `index` (0 for the leader).
    static StandingsLine lineOf(size_t index, const store::StandingsRow& row, const QString& ownId);
    Rgb colourOf(const QVariant& warna);

    RaceScreenState& state_;
    StandingsBoard board_;
    std::vector<CircuitPoint> trackPoints_;
    bool trackLoaded_ = false;
    int trackVersion_ = 0;
    int lineWidth_ = kInitialLineWidth;

    // What the last layout showed, to tell whether the next one would change anything.
    struct LaidOutLine {
        int64_t recordId = 0;
        int skor = 0;
        double x = 0;
        double y = 0;
        QString nama;
        QVariant warna;
        bool operator==(const LaidOutLine&) const = default;
    };
    struct LaidOut {
        uint64_t boardVersion = 0;
        int lineWidth = 0;
        int trackVersion = 0;
        QString circuit;
        std::vector<LaidOutLine> lines;
    };
    std::optional<LaidOut> laidOut_;
    uint64_t listVersion_ = 0;
    std::optional<uint64_t> positionFor_;
    std::optional<QString> position_;  // the position text the current list gives
    std::unordered_map<QString, std::pair<bool, Rgb>> colours_;  // colour by stored code
};

}  // namespace zun::race
