#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/Clock.h"
#include "race/ClassViewState.h"
#include "store/DbGateway.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"

namespace zun::race {

// The class view without its window: the whole race of a session for the class to watch
// (circuit, standings, remaining time, state) and, once the race is over, the podium and
// the final ranking. It only reads, through a connection of its own, so opening and closing
// it never disturbs a race; through a database outage it keeps what it showed, says when it
// last heard from the database and carries on once the database answers again.
//
// It follows the active session: a view opened before "Mulai Main" moves to the new race as
// soon as its session row is written. An end it has watched (the race was seen running)
// stays on show, frozen, until the view is closed; a view opened on a race that had already
// ended shows that race's podium until a new race starts.
//
// The widget owns the timers (intervals in ClassViewState.h) and calls the ticks; tests call
// them directly.
class ClassViewLogic : public QObject {
    Q_OBJECT
  public:
    // A lost connection is tried again after a second, twice as long after each failed try up
    // to eight: an unreachable host holds the projector for the connect timeout on every try.
    // The backoff of a synchronous gateway made for the view.
    static constexpr store::DbGateway::Backoff kReopen{1000, 8000};

    // gateway: the view's own, so opening and closing the view never disturbs a race; the
    // program's window gives it a threaded one, so a silent network drop never holds the
    // projector's screen (tests: a synchronous one, with kReopen). raceCode: the session to
    // show until the active-session lookup says otherwise. Every read goes to the read replica
    // of config.ini when one serves (a projector tolerates a moment's lag).
    ClassViewLogic(std::unique_ptr<store::DbGateway> gateway, const Clock& clock,
                   QString raceCode = QString(), QObject* parent = nullptr);
    ~ClassViewLogic() override;

    const ClassViewState& state() const { return state_; }
    store::DbGateway& gateway() { return *gateway_; }

    // Session row and active-session lookup (every 500 ms).
    void tickSession();
    // Standings, the circuit's track and the cars (every 100 ms).
    void tickStandings();

  signals:
    void stateChanged();

  private:
    // A read that did not end Done: a lost connection is shown.
    void lost(const store::Outcome& outcome);
    void heard();
    void readSession();
    void readTrack(const QString& circuit);
    void standingsRead();
    void switchTo(const QString& raceCode);
    bool frozen() const { return latched_ && settleTicks_ <= 0; }
    QString majorityCircuit() const;
    void rebuild();
    void judge();

    const Clock& clock_;
    std::unique_ptr<store::DbGateway> gateway_;
    store::DbClient db_;
    ClassViewState state_;

    // Session row.
    bool hasSession_ = false;
    int32_t wkt_ = 0;
    int32_t sisawkt_ = 0;
    QString wktMulai_;
    QString kendali_;

    // Race records by id, and the newest write seen (read only what changed since).
    std::unordered_map<int64_t, store::StandingsRow> rows_;
    std::optional<int64_t> watermark_;  // highest change counter read
    int standingsTicks_ = 0;

    // The track of state_.circuitCode, read once per circuit.
    QString trackFor_;
    bool trackRead_ = false;
    std::map<int, CircuitPoint> pointOfScore_;

    bool sawLive_ = false;  // this race was seen before its end
    bool latched_ = false;  // its end was watched: the podium stays
    int settleTicks_ = 0;   // standings ticks still read after the end (last writes)
};

}  // namespace zun::race
