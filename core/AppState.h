#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "core/Role.h"

namespace zun {

// The values the race screen receives from the participant login (or, on a single machine,
// from the administrator's "Mulai Main").
struct RaceContext {
    QString participantId;    // id_peserta
    QString participantName;  // nama
    QString chosenSessionId;  // race code chosen at login
    QString raceRecordCode;   // t_race.id_race_det read at login
    QString packageCode;      // current package code (kd_paket)
    QVariant negativesFlag;   // t_paket.bil_negatif
    int16_t lowerBound = 0;   // t_paket.batas_bawah
    QVariant rangeLimit;      // t_paket.batas_atas
    QString circuitCode;      // t_race.kd_sirkuit
    QString countdownFlag;    // hit_mundur
    QString startTime;        // wkt_mulai or the time the waiting room let the race start
    QString screenUid;        // t_race.screen_uid written by this login; empty for none
};

// Process-wide values shared by the screens of one running program. One instance lives in
// the desktop program; tests and simulations make as many as they need.
struct AppState {
    Role role = Role::None;  // chosen on the entry screen
    QString loggedUserId;    // set by the entry screen at a successful login
    QString loggedPassword;  // kept only in memory, never logged or stored
    QString currentPackageCode;
    QString activeSessionId;  // set by the active-session lookup
    // Elapsed session seconds on the administrator's machine, negative during the countdown.
    // Wider than 16 bits so races longer than nine hours do not overflow the clock.
    int32_t elapsedSeconds = 0;
    RaceContext race;
};

}  // namespace zun
