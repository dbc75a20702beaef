/*
 * Serves the rounds of one race to every pupil's screen from shared reads, instead of one read per
 * pupil. advance() asks the gateway for two kinds of read when they are due, with at most one of
 * each in flight. The answers fill the record map and the session data that round() then filters
 * for each request. A failed answer only clears the in-flight flag, so the read is asked again at
 * its next due moment.
 */
#include "web/SessionRead.h"

#include <utility>

#include "store/SameText.h"

namespace zun::web {

SessionRead::SessionRead(store::DbGateway& gateway, QString raceCode)
    : db_(gateway), raceCode_(std::move(raceCode)) {}

void SessionRead::advance(int64_t nowMs) {
    if (!recordsAsked_ && nowMs >= recordsDue_) {
        // The next moment is counted from the asking, not from the answer, so a slow answer does
        // not push the schedule back.
        recordsDue_ = nowMs + kStandingsEveryMs;
        recordsAsked_ = true;
        // Read number 0 is complete, reads 1 to 49 ask only for changes above the watermark, and
        // read 50 is complete again. Until some rows have arrived, every read is complete.
        const bool complete = !rowsRead_ || recordReads_ % kCompleteEvery == 0;
        ++recordReads_;
        db_.ask<std::vector<store::SharedRaceRow>>(
            QString(), store::readSharedRaceRows(raceCode_, complete ? std::nullopt : watermark_),
            [this, complete](const store::Answer<std::vector<store::SharedRaceRow>>& a) {
                recordsAsked_ = false;
                if (a.outcome.done()) {
                    takeRows(complete, a.value);
                }
            });
    }
    if (!sessionAsked_ && nowMs >= sessionDue_) {
        sessionDue_ = nowMs + kSessionEveryMs;
        sessionAsked_ = true;
        ++sessionReads_;
        db_.ask<store::SharedSessionRead>(QString(), store::readSharedSession(raceCode_),
                                          [this](const store::Answer<store::SharedSessionRead>& a) {
                                              sessionAsked_ = false;
                                              if (a.outcome.done()) {
                                                  session_ = a.value;
                                              }
                                          });
    }
}

void SessionRead::takeRows(bool complete, std::vector<store::SharedRaceRow> rows) {
    // A complete read rebuilds the map from scratch, so records deleted from the database
    // disappear; an incremental read only adds or replaces records by id.
    if (complete) {
        rows_.clear();
        watermark_.reset();
    }
    for (store::SharedRaceRow& r : rows) {
        if (!watermark_ || r.standings.change > *watermark_) {
            watermark_ = r.standings.change;
        }
        rows_[r.record.id] = std::move(r);
    }
    rowsRead_ = true;
}

std::optional<store::RaceRound> SessionRead::round(const store::RoundRequest& request) {
    // No round is served until the first rows arrive, for another race code, or when the rest is
    // asked for before any session read has succeeded.
    if (!rowsRead_ || request.raceCode != raceCode_ || (request.rest && !session_)) {
        return std::nullopt;
    }
    store::RaceRound round;
    for (const auto& [id, row] : rows_) {
        // With after set, only standings changed since then are returned; without it, every record
        // is returned, in record id order.
        if (!request.after || row.standings.change > *request.after) {
            round.standings.push_back(row.standings);
        }
        // The own record: the first permitted one of the participant, as the round reads it.
        if (request.rest && !round.record && row.standings.allowed &&
            store::sameText(row.record.participantId, request.participantId)) {
            round.record = row.record;
        }
    }
    if (request.rest) {
        round.hasRest = true;
        round.sessions = session_->sessions;
        round.package = session_->package;
    }
    return round;
}

}  // namespace zun::web
