#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "admin/RaceControls.h"

namespace zun::admin {

// What the administrator's screen (FrmPaket) shows; the widget renders it, the logic writes
// it. Each field is named for what it shows; the element that shows it (its object name, kept
// for automation in the widget's one table of names) is noted beside it.
struct AdminState {
    // Session setup
    QString raceDate;                                // Text2 "Tgl Race", dd/MM/yyyy
    QStringList circuitCodes;                        // txt_sirkuit's entries
    QString circuitCode;                             // txt_sirkuit: the chosen circuit
    QString raceCode;                                // txt_koderace
    bool raceCodeReadOnly = true;                    // while autoRaceCode holds
    bool autoRaceCode = true;                        // Check3 "Auto": the code is made
    QString minutesText = QStringLiteral("10");      // txt_durasi "Total Waktu"
    QString maxWrongText = QStringLiteral("10");     // txt_maxsalah "Maks Salah"
    QString maxSkipText = QStringLiteral("20");      // txt_maxbypass "Maks Bypass"
    QString modelMinutesText = QStringLiteral("4");  // timelimit "Jeda", minutes per model
    QStringList lstgrup;                             // participant ids picked for a group race

    // Package setting
    QString modelListFile;                // Text1: the model list file
    QStringList modelCodes;               // List1: its model codes
    int chosenModel = -1;                 // List1's selected entry, -1 for none
    bool modelListLocked = false;         // List1 locked against picks while rotating
    QString modelCountText;               // Text3 "Banyak Model"
    bool autoRotation = false;            // Check1 "Auto" rotation
    bool sameTimeForAll = false;          // chkserentak "Wkt Serentak"
    bool shuffledRotation = false;        // chkacak "Acak"
    bool rotationOptionsEnabled = false;  // chkserentak and chkacak usable
    bool modelMinutesLocked = false;      // timelimit shows the selected code's own minutes
    bool modelMinutesForAll = false;      // timelimit (green) holds for every code
    bool rotationTicking = false;         // the model rotation's one-second tick (Timer1) runs
    int rotationTicks = 0;                // seconds since the last model change
    int rotationIndex = 0;                // the entry of modelCodes last rotated to
    // "Informasi Soal": operation, numbers, form, negatives, range, minutes
    std::array<QString, 6> info;

    // Supervision
    QString title = QStringLiteral("Kontrol Paket");  // the window title: the clock's time
    QString sessionCaption;                           // Frame2's caption: count/time
    bool clockTicking = false;   // the session clock's one-second tick (Timer2) runs
    bool watchingGroup = false;  // chkpantau "Pantau Race Kelompok"
    bool watchTicking = false;   // the group watching's results refresh (Timer3) runs

    // Results
    bool deleteChosenRow = false;        // Check2 "Hapus History Tertentu"
    bool deleteChosenRowEnabled = true;  // Check2 locked while a group is watched
    bool deleteAllButtonEnabled = true;  // cmdHAPUS "Hapus Semua"
    QStringList reportLines;             // answer lines of the last report
    QString chosenRaceCode;              // of the last chosen results row
    QString chosenParticipantId;
    QString chosenName;
    QString reportPath;

    // The race whose clock this program started, and the session row as last read: together
    // they say whether a group race is under way (see runningGroupRace).
    QString clockRaceCode;
    std::optional<SessionSnapshot> storedSession;
};

}  // namespace zun::admin
