#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "admin/RaceControls.h"

namespace zun::admin {

// What the administrator's screen (FrmPaket) shows; the widget renders it, the logic writes
// it. Field names are the screen elements' names; what each holds is noted beside it.
struct AdminState {
    // Session setup
    QString Text2;                                 // "Tgl Race", dd/MM/yyyy
    QStringList sirkuitItems;                      // txt_sirkuit entries
    QString txt_sirkuit;                           // chosen circuit code
    QString txt_koderace;                          // race code
    bool koderaceReadOnly = true;                  // read-only while Check3 is checked
    bool Check3 = true;                            // "Auto" race code
    QString txt_durasi = QStringLiteral("10");     // "Total Waktu", minutes
    QString txt_maxsalah = QStringLiteral("10");   // "Maks Salah"
    QString txt_maxbypass = QStringLiteral("20");  // "Maks Bypass"
    QString timelimit = QStringLiteral("4");       // "Jeda", minutes between models
    QStringList lstgrup;                           // participant ids picked for a group race

    // Package setting
    QString Text1;                        // model list file
    QStringList List1;                    // model codes
    int List1Index = -1;                  // selected entry, -1 for none
    bool List1Locked = false;             // locked against manual picks while rotating
    QString Text3;                        // "Banyak Model"
    bool Check1 = false;                  // "Auto" rotation
    bool chkserentak = false;             // "Wkt Serentak"
    bool chkacak = false;                 // "Acak"
    bool rotationOptionsEnabled = false;  // chkserentak and chkacak usable
    bool timelimitLocked = false;         // timelimit shows the selected code's own minutes
    bool timelimitGreen = false;          // timelimit holds for every code
    bool Timer1 = false;                  // the model rotation's one-second tick runs
    int rotationTicks = 0;                // seconds since the last model change
    int rotationIndex = 0;                // the entry of List1 last rotated to
    // "Informasi Soal": operation, numbers, form, negatives, range, minutes
    std::array<QString, 6> info;

    // Supervision
    QString title = QStringLiteral("Kontrol Paket");  // the window title: the clock's time
    QString Frame2;                                   // session frame caption
    bool Timer2 = false;                              // the session clock's one-second tick runs
    bool chkpantau = false;                           // "Pantau Race Kelompok"
    bool Timer3 = false;                              // the group watching's results refresh runs

    // Results
    bool Check2 = false;          // "Hapus History Tertentu"
    bool Check2Enabled = true;    // locked while a group is watched
    bool cmdHAPUSEnabled = true;  // "Hapus Semua"
    QStringList List2;            // answer lines of the last report
    QString chosenRaceCode;       // of the last chosen results row
    QString chosenParticipantId;
    QString chosenName;
    QString reportPath;

    // The race whose clock this program started, and the session row as last read: together
    // they say whether a group race is under way (see runningGroupRace).
    QString clockRaceCode;
    std::optional<SessionSnapshot> storedSession;
};

}  // namespace zun::admin
