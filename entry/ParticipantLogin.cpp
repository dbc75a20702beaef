/*
 * Drives the client's participant login as a state object: handlers change state_ for the widget
 * to render and return a Route for the next screen. Server work goes through db_.ask with
 * callbacks. pending_ serializes commands: a command starts it, a callback finishes it with a
 * route, and the handler returns pending_.returned(), so the route arrives at once or later. A
 * login runs readPupilLogin, then judgeLogin checks the reads without touching state_, then claim
 * writes the record. Last, admitted copies the race context into app_ and shows a refusal or
 * yields the next route.
 */
#include "entry/ParticipantLogin.h"

#include <QUuid>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "config/LeadingNumber.h"
#include "entry/EntryScreen.h"
#include "entry/LoginChecks.h"
#include "questions/NumberText.h"
#include "store/ConnectionLost.h"
#include "store/EntryOperations.h"

namespace zun::entry {
namespace {

const QString kInfo = QStringLiteral("Informasi");

// A package's lower bound: NULL reads as 0; nullopt when it is no number or does not fit 16
// bits.
std::optional<int16_t> lowerBoundOf(const QVariant& v) {
    // NULL counts as 0. Otherwise the value must convert to a double and then fit toInt16, so a
    // non-numeric text or 40000 gives nullopt, and the login is refused for the package.
    if (v.isNull()) {
        return 0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? questions::toInt16(d) : std::nullopt;
}

// The countdown values of a session row into race; false (nothing filled) when there is no
// row.
bool fillCountdown(RaceContext& race, const std::optional<store::SessionRow>& row) {
    // Only hitMundur is copied here; judgeLogin reads the start time and the remaining time from
    // the same row afterwards.
    if (!row) {
        return false;
    }
    race.countdownFlag = row->hitMundur;
    return true;
}

}  // namespace

ParticipantLogin::ParticipantLogin(ParticipantLoginDeps deps)
    : db_(deps.gateway), messages_(deps.messages), app_(deps.app), home_(std::move(deps.home)) {}

ParticipantLogin::~ParticipantLogin() = default;

void ParticipantLogin::showConnected(bool connected) {
    // Title, caption and green flag always change together, because cmdconnect_Click and
    // txtUserName_DblClick go by the caption.
    state_.title = connected ? kTitleConnected : kTitleDisconnected;
    state_.cmdconnect = connected ? kDisconnect : kConnect;
    state_.cmdconnectGreen = connected;
}

void ParticipantLogin::load() {
    showConnected(db_.gateway().connected());
    // A disconnected server cannot supply sessions, so the session list and choice are emptied;
    // the package index list keeps its items.
    if (!db_.gateway().connected()) {
        state_.cmbpenyisihanItems.clear();
        state_.cmbpenyisihan.clear();
    }
    // The panel starts closed, then the connection values and the masked account are read from
    // config.ini.
    gesertombolatas();
    bacafileini();
}

void ParticipantLogin::fillFromEntry(const QString& user, const QString& password,
                                     const QString& server) {
    state_.txtUserName = user;
    state_.txtPassword = password;
    // Resets the panel to the LAN option and leaves its boxes enabled before the server from the
    // entry screen is filled in.
    Option1_Click(0);
    showConnected(false);
    state_.settingsEnabled = true;
    state_.txtserver = server;
}

void ParticipantLogin::bacafileini() {
    const QString path = config::configIniPath(home_);
    const QString section = QString::fromLatin1(config::kIniSection);
    state_.txtdb = config::bacaini(section, QString::fromLatin1(config::kKeyDatabase), path);
    state_.txtserver = config::bacaini(section, QString::fromLatin1(config::kKeyServer), path);
    state_.txtport = config::bacaini(section, QString::fromLatin1(config::kKeyPort), path);
    // The participant login is a client's: it shows the pupils' account.
    const config::ConnectionSettings account = config::readConnectionSettings(home_).forAccount(
        config::DbAccount::Pupils, config::PupilLogin{state_.txtUserName, state_.txtPassword});
    state_.txtuser = account.user;
    // The database password never reaches a pupil's screen: a fixed mask says whether one is
    // set, without its text or its length.
    state_.txtpass = account.password.isEmpty() ? QString() : QStringLiteral("********");
}

void ParticipantLogin::simpanini() {
    const QString path = config::configIniPath(home_);
    const QString section = QString::fromLatin1(config::kIniSection);
    config::tulisini(section, QString::fromLatin1(config::kKeyDatabase), state_.txtdb, path);
    config::tulisini(section, QString::fromLatin1(config::kKeyServer), state_.txtserver, path);
    config::tulisini(section, QString::fromLatin1(config::kKeyPort), state_.txtport, path);
    // Rereading after the writes shows what config.ini now holds, together with the account for
    // the current typed login.
    bacafileini();
}

void ParticipantLogin::askLists(std::function<void(const store::Outcome&)> then) {
    db_.ask<store::LoginLists>(
        QStringLiteral("lists"), store::readLoginLists(),
        [this, then = std::move(then)](const store::Answer<store::LoginLists>& a) {
            // This branch applies only while the pupils' account is in use; a refused account of
            // another kind gets the general connection-lost message below.
            if (a.outcome.connectionLost() &&
                a.outcome.openFailure == config::OpenFailure::AccountRefused &&
                db_.gateway().account() == config::DbAccount::Pupils) {
                // The pupil's own account refused: an unknown id and a wrong password read
                // alike there, as at the login itself.
                messages_.show(QStringLiteral("Invalid Password, try again!"),
                               QStringLiteral("Login"), MessageIcon::Critical);
            } else if (a.outcome.connectionLost()) {
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
            } else if (a.outcome.done()) {
                state_.cmbpenyisihanItems = a.value.sessions;
                state_.cmbpenyisihan =
                    a.value.sessions.size() == 1 ? a.value.sessions.first() : QString();
                state_.Combo1Items = a.value.indexes;
                state_.Combo1 =
                    a.value.indexes.size() == 1 ? a.value.indexes.first() : QStringLiteral("1");
            }
            // then runs on every outcome, failures included, so callers can always finish
            // pending_.
            then(a.outcome);
        });
}

void ParticipantLogin::loadpenyisihan() {
    // A drop-down while another command is still on its way is dropped, not queued.
    if (!pending_.start()) {
        return;
    }
    // The outcome is not needed: askLists has already shown any failure, and the route is None
    // either way.
    askLists([this](const store::Outcome&) { pending_.finish(Route::None); });
    pending_.returned();
}

bool ParticipantLogin::loadhitmundur(const std::optional<store::SessionRow>& row) {
    return fillCountdown(app_.race, row);
}

Route ParticipantLogin::cmdconnect_Click() {
    if (pending_.busy()) {
        return Route::None;  // connecting, or a login on its way
    }
    // Both branches save the panel first, disconnecting included.
    simpanini();
    if (state_.cmdconnect == kConnect) {
        pending_.start();
        // The values just saved are the server to reach.
        db_.gateway().reconnect();
        askLists([this](const store::Outcome& outcome) {
            if (!outcome.connectionLost()) {
                showConnected(true);
                state_.focus = Element::txtUserName;
                // This runs after askLists filled the lists, so a fresh connection resets the
                // package index to 1 even when a single other index was preselected.
                state_.Combo1 = QStringLiteral("1");
            } else {
                // Only the title and caption go back; cmdconnectGreen is not touched here.
                state_.title = kTitleDisconnected;
                state_.cmdconnect = kConnect;
            }
            pending_.finish(Route::None);
        });
        return pending_.returned();
    }
    // The disconnect branch runs synchronously and does not go through pending_.
    db_.gateway().reconnect();  // lets the connection go
    showConnected(false);
    state_.cmbpenyisihanItems.clear();
    state_.cmbpenyisihan.clear();
    state_.Combo1.clear();
    return Route::Quit;
}

void ParticipantLogin::cmbpenyisihan_DropDown() {
    if (state_.cmdconnectGreen) {
        loadpenyisihan();
    }
}

void ParticipantLogin::gesertombolatas() {
    // Closed panel: 5805 by 2490 twips with the buttons at 878. gesertombolbawah keeps the width
    // and opens it to 7600 high with the buttons at 3900.
    state_.widthTwips = 5805;
    state_.heightTwips = 2490;
    state_.buttonsTopTwips = 878;
    state_.settingsOpen = false;
}

void ParticipantLogin::gesertombolbawah() {
    state_.widthTwips = 5805;
    state_.heightTwips = 7600;
    state_.buttonsTopTwips = 3900;
    state_.settingsOpen = true;
}

void ParticipantLogin::Command1_Click() {
    // The caption is the toggle's state: the closed caption opens the panel, and any other caption
    // closes it.
    if (state_.Command1 == kSettingsClosed) {
        state_.Command1 = kSettingsOpen;
        gesertombolbawah();
    } else {
        state_.Command1 = kSettingsClosed;
        gesertombolatas();
        state_.focus = Element::cmdOK;
    }
}

void ParticipantLogin::Option1_Click(int index) {
    state_.Option1 = index;
    state_.settingsEnabled = true;  // kunci and bukakunci both open the panel's boxes
    // Only the Local option (1) moves the focus to the database box.
    if (index == 1) {
        state_.focus = Element::txtdb;
    }
}

void ParticipantLogin::pressEnter(Element in) {
    // Enter in any other element leaves the focus where it is.
    if (in == Element::txtUserName) {
        state_.focus = Element::txtPassword;
    } else if (in == Element::txtPassword) {
        state_.focus = Element::cmdOK;
    }
}

Route ParticipantLogin::txtUserName_DblClick() {
    // Any caption other than Connect counts as connected.
    if (state_.cmdconnect != kConnect) {
        return Route::EntryScreen;
    }
    messages_.show(QStringLiteral("Pastikan warna tombol koneksi sudah hijau"),
                   QStringLiteral("Peringantan"), MessageIcon::Critical);
    return Route::None;
}

Route ParticipantLogin::cmdCancel_Click() {
    // The role decides between the administrator's screen and the entry screen.
    if (administers(app_.role)) {
        return Route::AdminScreen;
    }
    return Route::EntryScreen;
}

// Shows the message and returns Route::None, so callers can finish pending_ with it in one
// expression.
Route ParticipantLogin::refuse(const QString& text, const QString& title, MessageIcon icon) {
    messages_.show(text, title, icon);
    return Route::None;
}

// What one login read and wrote on the server, and what it decided.
struct ParticipantLogin::Reading {
    RaceContext race;         // the context as the checks filled it
    QString activeSessionId;  // the active session found, when one was
    // Set by the first check that refuses, or by a failed claim; the three refusal fields then
    // hold what admitted shows.
    bool refused = false;
    QString refusalText;
    QString refusalTitle;
    MessageIcon refusalIcon = MessageIcon::None;
    // Used only when refused is false: WaitingRoom during a countdown, RaceScreen otherwise.
    Route next = Route::None;
};

namespace {

// The login's checks in order over what the server read: the first refusal stops them. The
// context is filled as far as the checks got; when all pass, next is the screen to go to
// once the record is claimed.
ParticipantLogin::Reading judgeLogin(const store::PupilLoginReads& read, const QString& user,
                                     const QString& session, const QString& packageIndex,
                                     RaceContext race) {
    ParticipantLogin::Reading r;
    r.activeSessionId = read.activeSessionId;
    // Each refusal stores the context as far as it was filled, so admitted still copies the partly
    // filled race into app_.
    const auto refuse = [&r, &race](const QString& text, const QString& title, MessageIcon icon) {
        r.race = race;
        r.refused = true;
        r.refusalText = text;
        r.refusalTitle = title;
        r.refusalIcon = icon;
        return r;
    };
    // Without a participant, the refusal reason chooses the message; any other reason falls
    // through to the generic invalid password.
    if (!read.participant && read.why == store::LoginRefusal::TooManyAttempts) {
        return refuse(tooManyAttemptsText(read.waitSeconds), QStringLiteral("Login"),
                      MessageIcon::Exclamation);
    }
    if (!read.participant && read.why == store::LoginRefusal::OldPasswordForm) {
        return refuse(EntryScreen::kOldPasswordFormText, QStringLiteral("Login"),
                      MessageIcon::Exclamation);
    }
    if (!read.participant) {
        return refuse(QStringLiteral("Invalid Password, try again!"), QStringLiteral("Login"),
                      MessageIcon::None);
    }
    race.participantId = user;
    race.participantName = read.participant->nama;
    race.chosenSessionId = session;

    // No record and several records both refuse with the same message.
    if (read.records.size() != 1) {
        return refuse(QStringLiteral("Yang bersangkutan tidak diizikan ujian....."), QString(),
                      MessageIcon::None);
    }
    const store::LoginRaceRecord& record = read.records.first();
    race.raceRecordCode = record.raceCode;
    race.packageCode = record.packageCode;
    race.circuitCode = record.circuitCode;
    if (const auto refusal = refusalForStatus(record.status)) {
        return refuse(refusal->text, refusal->title, refusal->icon);
    }

    const auto& package = read.package;
    // A missing package and an unusable lower bound give the same message, naming the index as
    // typed.
    const std::optional<int16_t> lower = package ? lowerBoundOf(package->lowerBound) : std::nullopt;
    if (!package || !lower) {
        return refuse(QStringLiteral("Paket soal dengan indeks %1 tidak ditemukan untuk "
                                     "race ini.\nPilih indeks paket yang benar atau "
                                     "hubungi Admin.")
                          .arg(packageIndex),
                      kInfo, MessageIcon::Exclamation);
    }
    race.negativesFlag = package->negatives;
    race.lowerBound = *lower;
    race.rangeLimit = package->rangeLimit;

    const auto& row = read.sessionRow;
    if (!fillCountdown(race, row)) {
        return refuse(QStringLiteral("Race %1 tidak aktif lagi atau datanya tidak "
                                     "lengkap.\nHubungi Admin.")
                          .arg(race.chosenSessionId),
                      kInfo, MessageIcon::Exclamation);
    }

    Route next = Route::WaitingRoom;
    // With countdownFlag "yes" the pupil goes to the waiting room. Otherwise the race must already
    // run: sisawkt above 0 and a non-empty wktMulai, which becomes race.startTime.
    if (race.countdownFlag != QStringLiteral("yes")) {
        const bool running = row && row->sisawkt > 0 && !row->wktMulai.isEmpty();
        if (!running) {
            return refuse(QStringLiteral("Waktu ujian sedang berjalan tetapi tidak ada wkt "
                                         "patokan"),
                          QStringLiteral("Peringatan"), MessageIcon::Critical);
        }
        race.startTime = row->wktMulai;
        next = Route::RaceScreen;
    }

    // This login's race screen: a copy of the program that held the record before stops.
    race.screenUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    r.race = race;
    r.next = next;
    return r;
}

}  // namespace

Route ParticipantLogin::cmdOK_Click() {
    if (!pending_.start()) {
        return Route::None;  // the login asked before is still on its way
    }
    // The panel is saved even when the precheck then refuses.
    simpanini();
    if (const auto refusal =
            loginPrecheck(state_.cmbpenyisihan, state_.Combo1, state_.cmdconnectGreen)) {
        // A precheck refusal finishes at once, with no server call, so returned() gives
        // Route::None.
        pending_.finish(refuse(refusal->text, refusal->title, refusal->icon));
        return pending_.returned();
    }
    // The login typed here is the pupil's own database account: the connection opens as it.
    app_.loggedUserId = state_.txtUserName;
    app_.loggedPassword = state_.txtPassword;
    db_.gateway().useAccount(config::DbAccount::Pupils,
                             config::PupilLogin{state_.txtUserName, state_.txtPassword});
    // Each press tries the login at once, however the last attempt went.
    db_.gateway().reconnect();
    // The callback captures the typed values and the current race context by value, so edits on
    // the screen while the answer is pending do not change this login.
    db_.ask<store::PupilLoginReads>(
        QString(),
        store::readPupilLogin(state_.txtUserName, state_.txtPassword, state_.cmbpenyisihan,
                              config::leadingTypedNumber(state_.Combo1)),
        [this, user = state_.txtUserName, session = state_.cmbpenyisihan, index = state_.Combo1,
         race = app_.race](const store::Answer<store::PupilLoginReads>& a) {
            // Failures end with the route failedLogin chose; only a done answer is judged.
            if (const auto route = failedLogin(a.outcome)) {
                pending_.finish(*route);
                return;
            }
            Reading r = judgeLogin(a.value, user, session, index, race);
            if (r.refused) {
                // A refusal still goes through admitted, so app_ gets the partial context and any
                // active session id.
                pending_.finish(admitted(r));
                return;
            }
            // pending_ stays open here; claim's callback finishes it.
            claim(r);
        });
    return pending_.returned();
}

void ParticipantLogin::claim(const Reading& reading) {
    const RaceContext& race = reading.race;
    db_.ask<store::RecordClaim>(
        QString(), store::claimRecord(race.chosenSessionId, race.participantId, race.screenUid),
        [this, reading](const store::Answer<store::RecordClaim>& a) {
            if (const auto route = failedLogin(a.outcome)) {
                pending_.finish(*route);
                return;
            }
            Reading r = reading;
            // A failed claim turns the reading into a refusal. When exactly one record is found
            // now, its status may give a more specific message.
            if (!a.value.claimed) {
                // Someone took the record between the check and the write, or it went away.
                r.refused = true;
                r.refusalText = QStringLiteral("Yang bersangkutan tidak diizikan ujian.....");
                r.refusalTitle.clear();
                r.refusalIcon = MessageIcon::None;
                if (a.value.recordsNow.size() == 1) {
                    if (const auto refusal = refusalForStatus(a.value.recordsNow.first().status)) {
                        r.refusalText = refusal->text;
                        r.refusalTitle = refusal->title;
                        r.refusalIcon = refusal->icon;
                    }
                }
            }
            pending_.finish(admitted(r));
        });
}

std::optional<Route> ParticipantLogin::failedLogin(const store::Outcome& outcome) {
    // The server refused the pupil's own account: an unknown id and a wrong password read
    // alike there.
    if (outcome.connectionLost() && outcome.openFailure == config::OpenFailure::AccountRefused) {
        return refuse(QStringLiteral("Invalid Password, try again!"), QStringLiteral("Login"),
                      MessageIcon::Critical);
    }
    if (outcome.connectionLost()) {
        store::tellConnectionLost(messages_, db_.gateway(), outcome);
        return Route::None;
    }
    if (!outcome.done()) {
        return Route::None;  // the screen stays as it was; the participant may try again
    }
    // nullopt means done: the caller goes on with the answer's value.
    return std::nullopt;
}

Route ParticipantLogin::admitted(const Reading& r) {
    app_.race = r.race;
    // An empty id leaves the earlier app_.activeSessionId in place.
    if (!r.activeSessionId.isEmpty()) {
        app_.activeSessionId = r.activeSessionId;
    }
    if (r.refused) {
        return refuse(r.refusalText, r.refusalTitle, r.refusalIcon);
    }
    return r.next;
}

}  // namespace zun::entry
