#pragma once

#include <QSqlDatabase>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/StandingsStore.h"

namespace zun::store {

// What one polling round of a race screen asks for, in one statement.
struct RoundRequest {
    QString raceCode;
    QString participantId;
    std::optional<int64_t> after;  // standings changed after this counter; nullopt: all
    bool rest = true;              // also the session rows, the current package and the own record
    // A remaining time and speed to store first into the record recordId (0: none).
    int64_t recordId = 0;
    std::optional<int> sisaWkt;
    std::optional<double> kecepatan;
    // Signs the record as alive for the race screen screenUid first (as refreshPresence).
    bool presence = false;
    QString screenUid;
};

// What one round read.
struct RaceRound {
    // Changed after RoundRequest::after (or all), with what the race screen shows and ranks
    // by: kelas, benar, salah, kecepatan and keterangan are left empty, and so are nama and
    // warna in a read of what changed (the complete read carries them).
    std::vector<StandingsRow> standings;
    bool hasRest = false;              // the three below were read
    std::vector<SessionRow> sessions;  // as sessionRowsOf
    std::optional<CurrentPackage> package;
    std::optional<RaceRecord> record;  // as raceRecord
};

// One round (the procedure zun_putaran): through the claim of the participant's login when
// there is one. Throws DbError.
RaceRound raceRound(const QSqlDatabase& db, const RoundRequest& request);

// An answer stored together with the participant's counts (the procedure zun_jawab_hitung).
struct CountedAnswer {
    bool added = false;    // a new row (false: the answer was stored before)
    AnswerSums sums;       // as answerSums, after this answer
    int64_t recordId = 0;  // the record the counts went to; 0: none (no record, or another
                           // race screen holds it)
};

// Stores the answer, sums the participant's answers that count (as answerSums over the
// record's package packageCode within bounds) and stores the counts into the participant's
// record unless a race screen other than screenUid holds it, in one statement. Throws
// DbError.
CountedAnswer storeAnswerCounted(const QSqlDatabase& db, const AnswerRecord& answer,
                                 const QString& packageCode, const RaceBounds& bounds,
                                 const QString& screenUid);

}  // namespace zun::store
