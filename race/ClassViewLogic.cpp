/*
 * Drives the class view from two ticks. tickSession looks up the active session, switches to a new
 * race code when one appears, then reads the session row. tickStandings reads the standings, in
 * full when no watermark is held or every kFullEvery ticks and otherwise only rows changed after
 * the watermark. It also reads the track when the majority circuit changes, then rebuilds the
 * lines and judges the phase. Each answer callback checks its outcome, and most also check that
 * the race code they captured is still current. After an end latches, standings are read
 * kSettleTicks more times, then frozen.
 */
#include "race/ClassViewLogic.h"

#include <algorithm>

#include "config/Long2Time.h"
#include "race/WarnaColour.h"
#include "store/AdminOperations.h"
#include "store/RaceOperations.h"
#include "store/SameText.h"

namespace zun::race {

using config::Long2Time;

namespace {

// Every this many standings ticks (a second) the whole session is read again: records that
// went away, and the speed and remaining time racing screens write every 800 ms, which do
// not count as changes of the standings.
constexpr int kFullEvery = 10;
// After the end, the records are read this many standings ticks more: the race screens
// store their last counts and their reasons within a second.
constexpr int kSettleTicks = 30;

}  // namespace

// db_ is built from *gateway_, so gateway_ must be initialised first; the header declares gateway_
// before db_, which gives that order.
ClassViewLogic::ClassViewLogic(std::unique_ptr<store::DbGateway> gateway, const Clock& clock,
                               QString raceCode, QObject* parent)
    : QObject(parent), clock_(clock), gateway_(std::move(gateway)), db_(*gateway_) {
    state_.raceCode = std::move(raceCode);
}

ClassViewLogic::~ClassViewLogic() = default;

// Only a lost connection marks the view down; other failed outcomes leave connectionDown as it
// was.
void ClassViewLogic::lost(const store::Outcome& outcome) {
    if (outcome.connectionLost()) {
        state_.connectionDown = true;
        // What is written during the outage is read in full once the database answers.
        watermark_.reset();
    }
}

void ClassViewLogic::heard() {
    state_.connectionDown = false;
    state_.lastHeard = clock_.now();
}

// Clears everything tied to the previous race, including the latch and the watermark, so the next
// standings tick reads in full and the track is read again.
void ClassViewLogic::switchTo(const QString& raceCode) {
    state_ = ClassViewState{};
    state_.raceCode = raceCode;
    hasSession_ = false;
    rows_.clear();
    watermark_.reset();
    standingsTicks_ = 0;
    trackFor_.clear();
    trackRead_ = false;
    pointOfScore_.clear();
    sawLive_ = false;
    latched_ = false;
    settleTicks_ = 0;
}

void ClassViewLogic::tickSession() {
    ++state_.pageTick;
    // Once latched, neither the active session nor the session row is read again; only pageTick
    // advances, so the standings pages keep turning.
    if (latched_) {
        emit stateChanged();
        return;
    }
    db_.gateway().deliver();
    db_.askReplica<std::optional<store::ActiveSession>>(
        QStringLiteral("active"), store::findActiveSession(),
        [this](const store::Answer<std::optional<store::ActiveSession>>& a) {
            if (!a.outcome.done()) {
                lost(a.outcome);
                emit stateChanged();
                return;
            }
            const auto& active = a.value;
            // A different non-empty active code moves the view to that race. pageTick, the
            // connection flag and lastHeard are carried across the reset, so paging and the outage
            // notice carry on.
            if (active && !active->raceCode.isEmpty() && active->raceCode != state_.raceCode) {
                const int pageTick = state_.pageTick;
                const bool down = state_.connectionDown;
                const auto lastHeard = state_.lastHeard;
                switchTo(active->raceCode);
                state_.pageTick = pageTick;
                state_.connectionDown = down;
                state_.lastHeard = lastHeard;
            }
            // The session row of the current code is read even when no active session was found.
            readSession();
        });
}

void ClassViewLogic::readSession() {
    db_.askReplica<std::vector<store::SessionRow>>(
        QStringLiteral("session"), store::readSessionRows(state_.raceCode),
        [this, code = state_.raceCode](const store::Answer<std::vector<store::SessionRow>>& a) {
            if (!a.outcome.done() || code != state_.raceCode) {
                lost(a.outcome);
                emit stateChanged();
                return;
            }
            const std::vector<store::SessionRow>& rows = a.value;
            heard();
            hasSession_ = !rows.empty();
            if (hasSession_) {
                // Times come from the first active row if there is one, otherwise the first row;
                // the control code always comes from the first row.
                const store::SessionRow& row = store::firstActive(rows).value_or(rows.front());
                wkt_ = row.wkt;
                sisawkt_ = row.sisawkt;
                wktMulai_ = row.wktMulai;
                kendali_ = rows.front().kendali;
                state_.elapsedSeconds = wkt_;
                state_.remainingSeconds = sisawkt_;
                state_.remainingText = Long2Time(std::max<int32_t>(0, sisawkt_));
            }
            judge();
            emit stateChanged();
        });
}

void ClassViewLogic::tickStandings() {
    // A frozen view emits nothing. With no race code, the view is still told to refresh.
    if (frozen() || state_.raceCode.isEmpty()) {
        if (!frozen()) {
            emit stateChanged();
        }
        return;
    }
    db_.gateway().deliver();
    // Full when there is no watermark (first read, after a switch or an outage) or on every tenth
    // tick: ticks 0, 10, 20 are full.
    const bool full = !watermark_ || standingsTicks_ % kFullEvery == 0;
    db_.askReplica<std::vector<store::StandingsRow>>(
        QStringLiteral("standings"),
        store::readStandingsChangedAfter(state_.raceCode, full ? std::nullopt : watermark_),
        [this, full,
         code = state_.raceCode](const store::Answer<std::vector<store::StandingsRow>>& a) {
            if (!a.outcome.done() || code != state_.raceCode || frozen()) {
                lost(a.outcome);
                emit stateChanged();
                return;
            }
            heard();
            // A full read replaces the map, so records that left the session disappear;
            // incremental reads only add or overwrite.
            if (full) {
                rows_.clear();
            }
            for (const auto& r : a.value) {
                if (!watermark_ || r.change > *watermark_) {
                    watermark_ = r.change;
                }
                rows_[r.recordId] = r;
            }
            ++standingsTicks_;
            const QString circuit = majorityCircuit();
            // The track is read when none has been read yet or the majority circuit changed. On
            // success readTrack ends the tick itself, so standingsRead runs once per answered
            // tick.
            if (!circuit.isEmpty() && (!trackRead_ || !store::sameText(circuit, trackFor_))) {
                readTrack(circuit);
                return;
            }
            standingsRead();
        });
}

void ClassViewLogic::readTrack(const QString& circuit) {
    db_.askReplica<store::Track>(QStringLiteral("track"), store::readTrack(circuit),
                                 [this, circuit](const store::Answer<store::Track>& a) {
                                     // On failure trackRead_ and trackFor_ stay as they were, so
                                     // the next standings tick asks for the track again.
                                     if (!a.outcome.done()) {
                                         lost(a.outcome);
                                         emit stateChanged();
                                         return;
                                     }
                                     pointOfScore_.clear();
                                     state_.track.clear();
                                     for (const store::TrackPoint& p : a.value.points) {
                                         // try_emplace keeps the first point for a skor that
                                         // appears twice, while the drawn track keeps every point
                                         // in order.
                                         pointOfScore_.try_emplace(p.skor, CircuitPoint{p.x, p.y});
                                         state_.track.push_back({p.x, p.y});
                                     }
                                     trackFor_ = circuit;
                                     trackRead_ = true;
                                     state_.circuitCode = circuit;
                                     standingsRead();
                                 });
}

void ClassViewLogic::standingsRead() {
    if (latched_) {
        // Each standings read after the latch uses up one settle tick; at zero frozen() stops
        // further reads.
        --settleTicks_;
    }
    rebuild();
    judge();
    emit stateChanged();
}

QString ClassViewLogic::majorityCircuit() const {
    // Every record of a session normally names the same circuit; the most common one wins,
    // the earliest record's among equals.
    std::vector<std::pair<int64_t, QString>> byId;
    for (const auto& [id, r] : rows_) {
        if (r.allowed && !r.circuitCode.isEmpty()) {
            byId.emplace_back(id, r.circuitCode);
        }
    }
    // Sorting by id puts the earliest record first, and the strict > below keeps it among equal
    // counts: ids 1:A, 2:B, 3:B give B.
    std::sort(byId.begin(), byId.end());
    QString best;
    int bestCount = 0;
    for (const auto& [id, code] : byId) {
        const int count =
            static_cast<int>(std::count_if(byId.begin(), byId.end(), [&](const auto& other) {
                return store::sameText(other.second, code);
            }));
        if (count > bestCount) {
            best = code;
            bestCount = count;
        }
    }
    return best;
}

void ClassViewLogic::rebuild() {
    // Only records allowed to race, in id order; a record's position in this order becomes its car
    // number.
    std::vector<const store::StandingsRow*> pupils;
    for (const auto& [id, r] : rows_) {
        if (r.allowed) {
            pupils.push_back(&r);
        }
    }
    std::sort(pupils.begin(), pupils.end(),
              [](const auto* a, const auto* b) { return a->recordId < b->recordId; });
    std::vector<RankingEntry> entries;
    entries.reserve(pupils.size());
    for (const auto* r : pupils) {
        // The finish moment on the server's clock, when the record has reached the finish.
        std::optional<QDateTime> finishAt;
        if (!r->finishAt.isEmpty()) {
            // The first 23 characters are parsed as date, time and milliseconds. A value in
            // another shape fails to parse and counts as no finish moment.
            const QDateTime at = QDateTime::fromString(r->finishAt.left(23),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
            if (at.isValid()) {
                finishAt = at;
            }
        }
        // A record counts as finished by its keterangan or by a parsable finish moment alone.
        const bool finished = saysFinished(r->keterangan) || finishAt.has_value();
        entries.push_back({r->recordId, r->skor, r->sisaWkt, finished, finishAt});
    }
    const std::vector<size_t> order = finalRanking(entries);
    // finishScore is the number of track points. With 5 points, a skor of 7 that has no point of
    // its own stands at the last point.
    const int finishScore = static_cast<int>(state_.track.size());
    state_.lines.clear();
    int rank = 0;
    for (size_t index : order) {
        const store::StandingsRow& r = *pupils[index];
        ClassLine line;
        line.rank = ++rank;
        // The car number comes from the id order, not the rank, so a car keeps its number while
        // the ranking changes.
        line.carNumber = static_cast<int>(index) + 1;
        line.label = carLabel(line.carNumber, r.nama);
        line.participantId = r.participantId;
        line.nama = r.nama;
        line.kelas = r.kelas;
        line.colour = warnaColour(r.warna);
        line.skor = r.skor;
        line.benar = r.benar;
        line.salah = r.salah;
        line.kecepatan = r.kecepatan;
        line.finished = entries[index].finished;
        line.out = saysOut(r.keterangan);
        // Cars on another circuit than the one read, or with no track, get no position.
        if (store::sameText(r.circuitCode, trackFor_) && !state_.track.empty()) {
            const auto point = pointOfScore_.find(r.skor);
            if (point != pointOfScore_.end()) {
                line.at = point->second;
            } else if (line.finished || (finishScore > 0 && r.skor >= finishScore)) {
                line.at = state_.track.back();  // past the last point: at the finish
            }
        }
        state_.lines.push_back(std::move(line));
    }
}

void ClassViewLogic::judge() {
    if (latched_) {
        return;  // the end that was watched stays on show
    }
    PhaseInput in;
    in.hasSession = hasSession_;
    in.wkt = wkt_;
    in.sisawkt = sisawkt_;
    in.wktMulai = wktMulai_;
    in.kendali = kendali_;
    // Every line is an allowed pupil; those finished or out count as done.
    for (const ClassLine& line : state_.lines) {
        ++in.pupils;
        if (line.finished || line.out) {
            ++in.pupilsDone;
        }
    }
    state_.judgement = judgePhase(in);
    const bool over = state_.judgement.over();
    // Any live phase (countdown, racing or paused) sets sawLive_. A view opened on an ended race
    // shows the podium without latching, so a new race can still take it over.
    if (!over && state_.judgement.phase != ClassPhase::NoSession) {
        sawLive_ = true;
    }
    state_.podium = over;
    if (over && sawLive_) {
        latched_ = true;
        // The latch allows kSettleTicks more standings reads to pick up the race screens' last
        // writes.
        settleTicks_ = kSettleTicks;
    }
}

}  // namespace zun::race
