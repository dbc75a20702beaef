#include "entry/ParticipantLogin.h"

#include <QUuid>
#include <limits>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/EntryScreen.h"
#include "store/LoginStore.h"
#include "store/Participants.h"
#include "store/SessionStore.h"
#include "store/Sql.h"

namespace zun {
namespace {

const QString kInfo = QStringLiteral("Informasi");

// The number at the start of a text, as a typed number is read ("1" -> 1, "2a" -> 2,
// "x" -> 0).
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    while (end < t.size() && t[end].isDigit())
        ++end;
    if (end < t.size() && t[end] == u'.') {
        ++end;
        while (end < t.size() && t[end].isDigit())
            ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0.0;
}

// A whole number that must fit 16 bits (NULL reads as 0); std::nullopt when it is not a
// number or too big.
std::optional<int16_t> toInt16(const QVariant& v) {
    if (v.isNull()) {
        return 0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || d < std::numeric_limits<int16_t>::min() || d > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(qRound(d));
}

}  // namespace

FrmLogin::FrmLogin(Messages& messages, Connection& conn, AppState& app, QString home)
    : messages_(messages), conn_(conn), app_(app), home_(std::move(home)) {}

void FrmLogin::showConnected(bool connected) {
    state_.title = connected ? kTitleConnected : kTitleDisconnected;
    state_.cmdconnect = connected ? kDisconnect : kConnect;
    state_.cmdconnectGreen = connected;
}

void FrmLogin::load() {
    showConnected(conn_.isConnected());
    if (!conn_.isConnected()) {
        state_.cmbpenyisihanItems.clear();
        state_.cmbpenyisihan.clear();
    }
    gesertombolatas();
    bacafileini();
}

void FrmLogin::fillFromEntry(const QString& user, const QString& password, const QString& server) {
    state_.txtUserName = user;
    state_.txtPassword = password;
    Option1_Click(0);
    showConnected(false);
    state_.settingsEnabled = true;
    state_.txtserver = server;
}

void FrmLogin::bacafileini() {
    const QString path = configIniPath(home_);
    const QString section = QString::fromLatin1(kIniSection);
    state_.txtdb = bacaini(section, QString::fromLatin1(kKeyDatabase), path);
    state_.txtserver = bacaini(section, QString::fromLatin1(kKeyServer), path);
    state_.txtport = bacaini(section, QString::fromLatin1(kKeyPort), path);
    // The participant login is a client's: it shows the pupils' account.
    const ConnectionSettings account = readConnectionSettings(home_).forAccount(DbAccount::Pupils);
    state_.txtuser = account.user;
    // The database password never reaches a pupil's screen: a fixed mask says whether one is
    // set, without its text or its length.
    state_.txtpass = account.password.isEmpty() ? QString() : QStringLiteral("********");
}

void FrmLogin::simpanini() {
    const QString path = configIniPath(home_);
    const QString section = QString::fromLatin1(kIniSection);
    tulisini(section, QString::fromLatin1(kKeyDatabase), state_.txtdb, path);
    tulisini(section, QString::fromLatin1(kKeyServer), state_.txtserver, path);
    tulisini(section, QString::fromLatin1(kKeyPort), state_.txtport, path);
    bacafileini();
}

void FrmLogin::loadpenyisihan() {
    conn_.bukakoneksi();
    if (!conn_.isConnected()) {
        return;
    }
    try {
        const QStringList sessions = store::activeSessionIds(conn_.database());
        state_.cmbpenyisihanItems = sessions;
        state_.cmbpenyisihan = sessions.size() == 1 ? sessions.first() : QString();
        const QStringList indexes = store::packageIndexes(conn_.database());
        state_.Combo1Items = indexes;
        state_.Combo1 = indexes.size() == 1 ? indexes.first() : QStringLiteral("1");
    } catch (const store::DbError&) {
        // The lists stay as far as they were filled.
    }
}

bool FrmLogin::loadhitmundur() {
    conn_.bukakoneksi();
    if (!conn_.isConnected()) {
        return false;
    }
    try {
        const auto row = store::activeSessionRow(conn_.database(), state_.cmbpenyisihan);
        if (!row) {
            return false;
        }
        const int64_t seconds = int64_t{row->lama} * 60;
        if (seconds > std::numeric_limits<int16_t>::max() ||
            seconds < std::numeric_limits<int16_t>::min()) {
            return false;
        }
        app_.race.countdownFlag = row->hitMundur;
        app_.race.remainingSeconds = row->sisawkt;
        app_.race.totalSeconds = static_cast<int16_t>(seconds);
        return true;
    } catch (const store::DbError&) {
        return false;
    }
}

Route FrmLogin::cmdconnect_Click() {
    simpanini();
    if (state_.cmdconnect == kConnect) {
        loadpenyisihan();
        if (conn_.isConnected()) {
            showConnected(true);
            state_.focus = Element::txtUserName;
            state_.Combo1 = QStringLiteral("1");
        } else {
            state_.title = kTitleDisconnected;
            state_.cmdconnect = kConnect;
        }
        return Route::None;
    }
    conn_.tutupkoneksi();
    showConnected(false);
    state_.cmbpenyisihanItems.clear();
    state_.cmbpenyisihan.clear();
    state_.Combo1.clear();
    return Route::Quit;
}

void FrmLogin::cmbpenyisihan_DropDown() {
    if (conn_.isConnected()) {
        loadpenyisihan();
    }
}

void FrmLogin::gesertombolatas() {
    state_.widthTwips = 5805;
    state_.heightTwips = 2490;
    state_.buttonsTopTwips = 878;
    state_.settingsOpen = false;
}

void FrmLogin::gesertombolbawah() {
    state_.widthTwips = 5805;
    state_.heightTwips = 7600;
    state_.buttonsTopTwips = 3900;
    state_.settingsOpen = true;
}

void FrmLogin::Command1_Click() {
    if (state_.Command1 == kSettingsClosed) {
        state_.Command1 = kSettingsOpen;
        gesertombolbawah();
    } else {
        state_.Command1 = kSettingsClosed;
        gesertombolatas();
        state_.focus = Element::cmdOK;
    }
}

void FrmLogin::Option1_Click(int index) {
    state_.Option1 = index;
    state_.settingsEnabled = true;  // kunci and bukakunci both open the panel's boxes
    if (index == 1) {
        state_.focus = Element::txtdb;
    }
}

void FrmLogin::pressEnter(Element in) {
    if (in == Element::txtUserName) {
        state_.focus = Element::txtPassword;
    } else if (in == Element::txtPassword) {
        state_.focus = Element::cmdOK;
    }
}

Route FrmLogin::txtUserName_DblClick() {
    if (state_.cmdconnect != kConnect) {
        return Route::EntryScreen;
    }
    messages_.show(QStringLiteral("Pastikan warna tombol koneksi sudah hijau"),
                   QStringLiteral("Peringantan"), MessageIcon::Critical);
    return Route::None;
}

Route FrmLogin::cmdCancel_Click() {
    if (app_.roleCode == QStringLiteral("tunggal") || app_.roleCode == QStringLiteral("server")) {
        return Route::AdminScreen;
    }
    return Route::EntryScreen;
}

Route FrmLogin::refuse(const QString& text, const QString& title, MessageIcon icon) {
    messages_.show(text, title, icon);
    return Route::None;
}

int FrmLogin::update_stat_ujian(const QString& status) {
    const QString& raceCode = app_.race.chosenSessionId;
    if (status == QStringLiteral("Race")) {
        // This login's race screen: a copy of the program that held the record before stops.
        app_.race.screenUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        return store::claimRaceRecord(conn_.database(), raceCode, state_.txtUserName,
                                      app_.race.screenUid);
    }
    return store::setRaceStatus(conn_.database(), raceCode, state_.txtUserName, status);
}

namespace {

// The refusal for a record status other than "M"; std::nullopt for "M".
struct Refusal {
    QString text;
    MessageIcon icon;
};
std::optional<Refusal> refusalForStatus(const QString& status) {
    if (status == QStringLiteral("M")) {
        return std::nullopt;
    }
    if (status == QStringLiteral("S")) {
        return Refusal{QStringLiteral("Maaf!!! Anda sudah menyelesaikan ujian pada paket ini."),
                       MessageIcon::None};
    }
    if (status == QStringLiteral("Race")) {
        return Refusal{QStringLiteral("Anda tidak diijinkan karena user ini sedang login"),
                       MessageIcon::Critical};
    }
    return Refusal{QStringLiteral("Maaf!!! Anda belum diijinkan ujian hubungi Admin"),
                   MessageIcon::None};
}

}  // namespace

Route FrmLogin::cmdOK_Click() {
    simpanini();
    if (state_.cmbpenyisihan.isEmpty()) {
        return refuse(QStringLiteral("Babak Kualifikasi Belum Terisi"), QStringLiteral("Info"),
                      MessageIcon::Information);
    }
    if (state_.Combo1.isEmpty()) {
        return refuse(QStringLiteral("Indek Paket Soal Belum Terisi"), QStringLiteral("Info"),
                      MessageIcon::Information);
    }
    if (!conn_.isConnected()) {
        return refuse(QStringLiteral("Belum Tersambung Ke Server"), QString(), MessageIcon::None);
    }
    RaceContext& race = app_.race;
    try {
        const QSqlDatabase db = conn_.database();
        store::LoginRefusal why = store::LoginRefusal::WrongCredentials;
        const auto participant =
            store::findByCredentials(db, state_.txtUserName, state_.txtPassword, &why);
        if (!participant && why == store::LoginRefusal::OldPasswordForm) {
            return refuse(Form2::kOldPasswordFormText, QStringLiteral("Login"),
                          MessageIcon::Exclamation);
        }
        if (!participant) {
            return refuse(QStringLiteral("Invalid Password, try again!"), QStringLiteral("Login"),
                          MessageIcon::None);
        }
        race.participantId = state_.txtUserName;
        race.participantName = participant->nama;
        race.chosenSessionId = state_.cmbpenyisihan;

        const QList<store::LoginRaceRecord> records =
            store::permittedRaceRecords(db, race.chosenSessionId, state_.txtUserName);
        if (records.size() != 1) {
            return refuse(QStringLiteral("Yang bersangkutan tidak diizikan ujian....."), QString(),
                          MessageIcon::None);
        }
        const store::LoginRaceRecord& record = records.first();
        race.raceRecordCode = record.raceCode;
        race.packageCode = record.packageCode;
        race.circuitCode = record.circuitCode;
        if (const auto refusal = refusalForStatus(record.status)) {
            return refuse(refusal->text, kInfo, refusal->icon);
        }

        const auto package = store::packageOfRecord(db, race.participantId, race.chosenSessionId,
                                                    leadingNumber(state_.Combo1));
        const std::optional<int16_t> lower = package ? toInt16(package->lowerBound) : std::nullopt;
        if (!package || !lower) {
            return refuse(QStringLiteral("Paket soal dengan indeks %1 tidak ditemukan untuk "
                                         "race ini.\nPilih indeks paket yang benar atau "
                                         "hubungi Admin.")
                              .arg(state_.Combo1),
                          kInfo, MessageIcon::Exclamation);
        }
        race.negativesFlag = package->negatives;
        race.lowerBound = *lower;
        race.rangeLimit = package->rangeLimit;

        if (const auto active = store::lookupActiveSession(db)) {
            app_.activeSessionId = active->raceCode;
        }
        if (!loadhitmundur()) {
            return refuse(QStringLiteral("Race %1 tidak aktif lagi atau datanya tidak "
                                         "lengkap.\nHubungi Admin.")
                              .arg(race.chosenSessionId),
                          kInfo, MessageIcon::Exclamation);
        }

        Route next = Route::WaitingRoom;
        if (race.countdownFlag != QStringLiteral("yes")) {
            const auto session = store::activeSessionRow(conn_.database(), state_.cmbpenyisihan);
            const bool running = session && session->sisawkt > 0 && !session->wktMulai.isEmpty();
            if (!running) {
                return refuse(
                    QStringLiteral("Waktu ujian sedang berjalan tetapi tidak ada wkt patokan"),
                    QStringLiteral("Peringatan"), MessageIcon::Critical);
            }
            race.startTime = session->wktMulai;
            next = Route::RaceScreen;
        }

        if (update_stat_ujian(QStringLiteral("Race")) != 1) {
            // Someone took the record between the check and the write, or it went away.
            const QList<store::LoginRaceRecord> now = store::permittedRaceRecords(
                conn_.database(), race.chosenSessionId, state_.txtUserName);
            if (now.size() == 1) {
                if (const auto refusal = refusalForStatus(now.first().status)) {
                    return refuse(refusal->text, kInfo, refusal->icon);
                }
            }
            return refuse(QStringLiteral("Yang bersangkutan tidak diizikan ujian....."), QString(),
                          MessageIcon::None);
        }
        return next;
    } catch (const store::DbError&) {
        return Route::None;  // the screen stays as it was; the participant may try again
    }
}

}  // namespace zun
