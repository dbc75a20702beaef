#pragma once

#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <array>
#include <functional>
#include <optional>

#include <QSet>

#include "admin/AdminState.h"
#include "admin/RaceControls.h"
#include "admin/ResultsTableModel.h"
#include "admin/SessionClock.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "store/AdminOperations.h"
#include "store/ResultsStore.h"
#include "store/SessionOperations.h"
#include "store/SessionStore.h"

namespace zun::admin {

// Everything the screen logic needs from outside.
struct AdminDeps {
    Messages& messages;
    const Clock& clock;
    // The program's database gateway (threaded, so the screen never waits on the network;
    // tests, screenshots and simulations build a synchronous one).
    store::DbGateway& gateway;
    AppState& app;
    QString home;                    // settingpaket.txt and paket/ live here
    std::function<double()> random;  // uniform in [0, 1)
    // The file dialog: start folder and filter ("Text Files(*.txt)|*.txt"); empty when
    // nothing was chosen.
    std::function<QString(const QString& startFolder, const QString& filter)> chooseFile;
    // Opens a file or a folder with the desktop's program; false when that failed.
    std::function<bool(const QUrl&)> openUrl;
    QString preferredReportFolder;  // the user's documents + "Laporan ZUN"
    QString fallbackReportFolder;   // home + "Laporan ZUN"
    // Lets a participant whose program ended during a race log in again (asks first and
    // tells the outcome); released() runs once the record was reset.
    std::function<void(const QString& raceCode, const QString& participantId,
                       std::function<void()> released)>
        rejoin;
};

// FrmPaket: the administrator's screen "Kontrol Paket": session setup and enrolment, the package
// files and model rotation, the session clock and race control, results, reports and history.
// QtCore only; the widget owns the one-second timers and calls the tick methods.
// Every database step goes through the gateway: a command asks it and renders the answer
// when it arrives (at once with a synchronous gateway). A command whose request is still on
// its way is not taken again.
class AdminLogic : public QObject {
    Q_OBJECT
  public:
    explicit AdminLogic(AdminDeps deps, QObject* parent = nullptr);

    const AdminState& state() const { return s_; }
    // A prepared screen for previews and screenshots: replaces the whole state.
    void stage(const AdminState& prepared) {
        s_ = prepared;
        emit stateChanged();
    }
    ResultsTableModel& results() { return results_; }
    SessionClock& sessionClock() { return clock_; }
    const AdminDeps& deps() const { return deps_; }

    // Opening the screen: connect, package files, circuits, date, model description.
    void open();

    // --- session setup and enrolment ---
    // A typed character of a number box (minutes, limits, "Jeda"): false when refused, and
    // then "Isi Berupa Angka! Coba Lagi!" has been shown.
    bool acceptNumberKey(int code);
    // "Jeda" changed; an emptied box gets "1" back.
    void setTimelimit(const QString& text);
    void loadkodesirkuit();
    void autokoderace();
    void autokoderacegroup();
    // The next code for the role: autokoderace for "tunggal", autokoderacegroup otherwise.
    void freshRaceCode();
    bool validasi();
    // "Auto" beside the race code: the code is made, not typed.
    void setAutoRaceCode(bool checked);
    // The element Enter moves the focus to from `element` (txt_durasi, txt_maxsalah,
    // txt_maxbypass, then Check1; timelimit to Command1); empty when Enter does not move it.
    static QString nextFocus(const QString& element);
    // A box of the session setup was typed in (txt_sirkuit, txt_koderace, txt_durasi,
    // txt_maxsalah, txt_maxbypass): keeps its text without rendering. False for another name.
    bool setText(const QString& element, const QString& text);
    // The participant ids the group picking dialog chose.
    void setLstgrup(const QStringList& ids) { s_.lstgrup = ids; }
    // "Mulai Main".
    void mulaiMain();
    // "Logout". While this program's clock counts for a group race it asks first, as nobody
    // can pause or stop the race until a server-role program takes the clock over.
    void logout();

    // --- package setting files ---
    void cekadafilekonfig();
    bool tulistxt();
    void simpanfilekonfig();
    void simpanfilekonfigmanual();
    void bacasettingpaket();
    // Fills the model codes from the model list file and selects the first code; false (list
    // and selection kept) when the file cannot be read.
    bool loadtxt();
    void simpan();
    // A pick in the model codes (ignored while rotation locks the list).
    void pickModel(int index);
    // Programmatic selection: simpan and the description.
    void selectModel(int index);
    // "...": a model list file is chosen.
    void chooseModelList();
    // "Auto" of the rotation, "Wkt Serentak" and "Acak".
    void setAutoRotation(bool checked);
    void setSameTimeForAll(bool checked);
    void setShuffledRotation(bool checked) {
        s_.shuffledRotation = checked && s_.rotationOptionsEnabled;
    }
    // One second of the model rotation.
    void tickRotation();

    // --- supervision ---
    // One second of the session clock.
    void tickSessionClock();
    // "Pantau Race Kelompok": the group's results are read again every second.
    void setWatchingGroup(bool checked);
    void tickGroupWatch() { tampilkanhasil(); }
    // Writes a control letter into the running session ("P" pause, "R" resume, "S" stop).
    void kontrollomba(const QString& code);
    // "Jeda Lomba": the session clock stands still and every race screen refuses answers.
    void pauseRace();
    // "Lanjutkan": the race continues from the remaining time it was paused at.
    void resumeRace();
    // "Hentikan Lomba" (asks first): ends every record of the session and the clock.
    void stopRace();
    // A server-role program opened while the active session still runs (the program that
    // ran its clock ended): offers to take the clock over and continues it from the stored
    // start. Called by open(). Only a group race is offered; declining says the clock
    // stands still.
    void offerTakeover();
    // Lets the participant of a results row back into its race after a crash.
    void allowRejoin(int row);

    // --- results, reports and history ---
    void tampilkanhasil();
    // "Hapus History Tertentu" checked or cleared.
    void setDeleteChosenRow(bool checked) { s_.deleteChosenRow = checked; }
    // A results row chosen: report, or deletion while "Hapus History Tertentu" is checked.
    void chooseRow(int row);
    // Reads the answers, writes the report and opens it (a message when nothing was written).
    void cetaklaporan(const QString& raceCode, const QString& name, const QString& path,
                      const QString& participantId = {});
    void tpreview(const QString& path);
    void hapus(const QString& raceCode, const QString& participantId);
    // "Hapus Semua".
    void deleteAllRows();
    // "Folder Laporan...": says where the reports are written (the folder is made when
    // missing) and offers to open it.
    void showReportFolder();
    // Writes the listed results to a CSV file in the dialect (by default the one of the
    // numbers on screen); false (after a message) when it failed.
    bool exportCsv(const QString& path, const CsvDialect& dialect = shownCsvDialect());
    // The race prefix of the role: "R" for "tunggal", else "G".
    QString racePrefix() const;

    // The active-session lookup of this screen: loads the active session id and, with a
    // hand-typed race code, the elapsed seconds of that session; then `done` (also when the
    // lookup failed).
    void loadActiveSession(std::function<void()> done = {});

    // --- the controls during a race ---
    // "Hi, " + id + "#Tunggal" / "#Server".
    QString greeting() const;
    // False on the teacher's machine: the race view opens beside this screen.
    bool hidesDuringRace() const;
    // Rereads the session row that says whether a group race is under way; then `done` (also
    // when the read failed: the last reading stays).
    void refreshRunningRace(std::function<void()> done = {});
    // The group race under way, or an empty text.
    QString runningRace() const;
    GroupControls groupControls() const;
    // "Hapus Semua" usable now.
    bool deleteAllEnabled() const;
    // Opens the race view of the group race under way again.
    void showRaceView();

  signals:
    void stateChanged();
    // Group enrolment: the group picking dialog should choose through setLstgrup (modal).
    void groupPickRequested();
    void hideRequested();
    // Open the race screen for the logged-in user with this race code (AppState::race is
    // filled).
    void raceScreenRequested(const QString& raceCode);
    void logoutRequested();

  private:
    // Asks the gateway for one step of `command`; false (nothing asked) while an earlier
    // request of the same command is on its way. `then` gets the answer on this thread.
    template <typename T, typename Then>
    bool request(const QString& command, store::Operation<T> operation, Then then) {
        if (busy_.contains(command)) {
            return false;
        }
        busy_.insert(command);
        db_.ask<T>(QString(), std::move(operation),
                   [this, command, then = std::move(then)](const store::Answer<T>& a) {
                       busy_.remove(command);
                       then(a);
                   });
        return true;
    }
    // The message of a database step that did not run: a lost connection asks to check it,
    // a refusal gives the server's reason.
    void stepFailed(const QString& what, const store::Outcome& outcome);
    bool isSingleRole() const;
    // replacing: the running session to end as a stop in the same transaction.
    // Runs a deletion; on success the message doneText (none when empty), the results anew
    // and a fresh race code.
    void deleteThen(const QString& command, store::Operation<store::Done> remove,
                    const QString& doneText, const QString& doneTitle);
    // Writes the report of the answers read (of participantId when given) and opens it;
    // false (after a message) when nothing was written.
    bool writeReport(QList<store::AnswerRow> rows, const QString& path,
                     const QString& participantId);
    void enrolGroup(const std::optional<QString>& replacing);
    void enrolSingle(const std::optional<QString>& replacing);
    // Takes the active session found by a lookup (nullopt: the caller keeps what it had).
    void applyActiveSession(const std::optional<store::ActiveSession>& active);
    // Asks for a control of the active session (`control` is built for the session this
    // screen knows, empty when it knows none); then `done` when it was written. A message
    // when there is no active session or the write failed.
    void controlSession(const QString& command, store::Operation<store::SessionControl> control,
                        std::function<void()> done);
    // Asks what a group race under way would be replaced by "Mulai Main": the race code of
    // the active session while it still runs (counting down, racing or paused); nullopt when
    // none runs or the database does not answer.
    void askRunningSession(std::function<void(const std::optional<QString>&)> then);
    // The race values the race screen of this machine reads (the logged-in participant, the
    // race code, the circuit and the current package), read through the gateway; then the
    // race screen is requested. circuitCode nullopt: the circuit of the race is read too.
    void openRaceScreen(const QString& raceCode, const std::optional<QString>& circuitCode);
    void describeSelected();
    // What the row of the active session says about the race it holds; nullopt when none is
    // active.
    static std::optional<SessionSnapshot> snapshotOf(const std::optional<store::SessionRow>& row);
    void applySnapshot(const std::optional<SessionSnapshot>& snapshot);

    AdminDeps deps_;
    AdminState s_;
    ResultsTableModel results_;
    store::DbClient db_;
    SessionClock clock_;
    QSet<QString> busy_;         // commands with a request on its way
    bool resultsAgain_ = false;  // a results refresh was asked while one was on its way
};

}  // namespace zun::admin
