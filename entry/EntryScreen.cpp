#include "entry/EntryScreen.h"

#include "config/CertificatePin.h"
#include "config/TlsTrust.h"

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/ClientAddress.h"
#include "entry/LoginChecks.h"
#include "entry/RememberedCredentials.h"

namespace zun::entry {

// What was typed and chosen when the login was pressed: the answer is judged by it, even
// when the boxes changed while it was on its way.
struct EntryScreen::Typed {
    QString user, password, mode, status, server;
    bool groupMode = false;
    bool teacherRole = false;
    bool keepId = false;  // "Ingat ID saya"
};

bool EntryScreen::isClient(const Typed& typed) {
    return typed.groupMode && typed.mode == kModeGroup && typed.status == kStatusClient;
}

EntryScreen::EntryScreen(EntryScreenDeps deps)
    : db_(deps.gateway),
      messages_(deps.messages),
      app_(deps.app),
      home_(std::move(deps.home)),
      databaseName_(std::move(deps.databaseName)),
      killZUN_(std::move(deps.killZUN)),
      databaseOnThisMachine_(std::move(deps.databaseOnThisMachine)) {}

EntryScreen::~EntryScreen() = default;

void EntryScreen::load() {
    // This screen writes to config.ini below; a first start must get all defaults before.
    config::createConfigWhenMissing(messages_, home_);
    if (app_.role == Role::Client) {
        // Shown again after a pupil's session (race over, or back from the participant
        // login): that pupil is logged out before the next child sits down.
        forgetPupilLogin(home_);
        app_.loggedPassword.clear();
        app_.loggedUserId.clear();
    }
    const RememberedLogin remembered = readRememberedLogin(home_);
    state_.Text1 = remembered.user;
    state_.Text2 = remembered.password;
    // The address last used to reach a server elsewhere is offered again; this machine's
    // own address (what the screen writes whenever the box is hidden) is never a client's
    // start: the box starts empty under the list of servers heard.
    const QString configured =
        config::bacaini(QString::fromLatin1(config::kIniSection),
                        QString::fromLatin1(config::kKeyServer), config::configIniPath(home_));
    state_.ipserver = isThisMachineAddress(configured) ? QString() : configured;
    simpanini2();
}

void EntryScreen::simpanini2() {
    const QString path = config::configIniPath(home_);
    const QString section = QString::fromLatin1(config::kIniSection);
    config::tulisini(section, QString::fromLatin1(config::kKeyDatabase), databaseName_, path);
    config::tulisini(
        section, QString::fromLatin1(config::kKeyServer),
        state_.ipserverVisible ? state_.ipserver : QString::fromLatin1(config::kDefaultServer),
        path);
}

EntryScreen::Typed EntryScreen::typedNow() const {
    Typed typed{state_.Text1,    state_.Text2,
                state_.cmbmode,  state_.cmbstatus,
                state_.ipserver, state_.cmbstatusVisible,
                false,           state_.chkingat};
    typed.teacherRole =
        typed.mode == kModeSingle || (typed.groupMode && typed.status == kStatusServer);
    return typed;
}

void EntryScreen::saveTyped(const Typed& typed, bool admitted) {
    simpanini2();
    // A group login whose role is not chosen yet counts as a pupil's: nothing secret is kept.
    const Seat seat = typed.teacherRole ? Seat::Teacher : Seat::Pupil;
    writeRememberedLogin(home_, rememberAfterLogin(seat, {typed.user, typed.password}, typed.keepId,
                                                   remembersPassword(home_), admitted));
}

QString EntryScreen::oneMachineText(const QString& address) {
    return QStringLiteral(
               "IP %1 adalah komputer ini sendiri: Server dan Client berjalan di satu "
               "komputer.\nIni hanya untuk mencoba. Di kelas, pilih komputer guru "
               "dari \"Server di Jaringan\".")
        .arg(address.trimmed());
}

void EntryScreen::heardServer(const QString& address, const QString& machineName,
                              bool fromThisMachine, quint16 port, const QString& fingerprint) {
    serverHeardHere_ = serverHeardHere_ || fromThisMachine;
    const Heard heard{address, port, machineName, fingerprint};
    if (heard_.contains(heard) || heard_.size() >= kMaxServersListed) {
        return;
    }
    QString shown = port == 0 ? address : address + u':' + QString::number(port);
    if (!machineName.isEmpty()) {
        shown += QStringLiteral(" (") + machineName + u')';
    }
    if (!fingerprint.isEmpty()) {
        shown += QStringLiteral("  ") + fingerprint;
    }
    heard_ << heard;
    state_.servers << shown;
}

void EntryScreen::chooseServer(int index) {
    if (index >= 0 && index < heard_.size()) {
        chosen_ = heard_.at(index);
        state_.ipserver = chosen_->address;
    }
}

bool EntryScreen::serverCertificateAccepted(const QString& address) {
    const QString announced =
        chosen_ && chosen_->address == address.trimmed() ? chosen_->fingerprint : QString();
    const int port = config::readConnectionSettings(home_).port.toInt();
    const QString refusal =
        config::checkAnnouncedCertificate(home_, address.trimmed(), port, announced);
    if (refusal.isEmpty()) {
        return true;
    }
    messages_.show(refusal, QString::fromLatin1(config::kCertificateRefusalTitle),
                   MessageIcon::Critical);
    return false;
}

void EntryScreen::forgetServerCertificate() {
    const QString title = QString::fromLatin1(config::kCertificateRefusalTitle);
    const QString address = state_.ipserver.trimmed();
    if (address.isEmpty()) {
        messages_.show(QStringLiteral("Isi dulu IP Server yang sertifikatnya akan dilupakan."),
                       title, MessageIcon::Information);
        state_.focus = Element::ipserver;
        return;
    }
    const int port = config::readConnectionSettings(home_).port.toInt();
    const auto pinned = config::pinnedCertificate(home_, address, port);
    if (!pinned) {
        messages_.show(QStringLiteral("Belum ada sertifikat tersimpan untuk server %1:%2.")
                           .arg(address)
                           .arg(port),
                       title, MessageIcon::Information);
        return;
    }
    if (!messages_.askYesNo(
            QStringLiteral("Lupakan sertifikat server %1:%2 (sidik jari %3)?\nLakukan hanya "
                           "jika guru membuat ulang server kelas: koneksi berikutnya "
                           "mempercayai sertifikat yang ditunjukkan server saat itu. Cocokkan "
                           "sidik jarinya dengan layar \"Kontrol Paket\" komputer guru.")
                .arg(address)
                .arg(port)
                .arg(config::shortFingerprint(*pinned)),
            title, MessageIcon::Question)) {
        return;
    }
    config::forgetPin(home_, address, port);
    messages_.show(
        QStringLiteral("Sertifikat server %1:%2 sudah dilupakan.").arg(address).arg(port), title,
        MessageIcon::Information);
}

void EntryScreen::cmbmode_Click(const QString& mode) {
    state_.cmbmode = mode;
    state_.cmbstatusVisible = mode == kModeGroup;
    state_.ipserverVisible = false;
}

void EntryScreen::cmbstatus_Click(const QString& status) {
    state_.cmbstatus = status;
    state_.ipserverVisible = status != kStatusServer;
}

Route EntryScreen::pressEnter(Element in) {
    switch (in) {
        case Element::Text1:
            state_.focus = Element::Text2;
            return Route::None;
        case Element::Text2:
            state_.focus = Element::cmbmode;
            return Route::None;
        case Element::cmbmode:
            return cmd_masuk_Click();
        case Element::ipserver:
            state_.focus = Element::cmd_masuk;
            return Route::None;
        default:
            return Route::None;
    }
}

Route EntryScreen::cmd_masuk_Click() {
    if (!pending_.start()) {
        return Route::None;  // the login asked before is still on its way
    }
    // The teacher's roles (single machine, server) work with the teacher's database account;
    // everything a client does goes through the pupils' account.
    const Typed typed = typedNow();
    saveTyped(typed, false);

    const bool client = isClient(typed);
    // A pupil's machine does not talk to a server on itself: its own address is refused
    // before a connection is tried, so the participant reads why instead of "Cek Server".
    // Only where the server runs here too (the system tried on one computer) may it pass.
    const ClientAddress verdict =
        client ? checkClientAddress(
                     typed.server,
                     serverHeardHere_ || (isThisMachineAddress(typed.server) &&
                                          databaseOnThisMachine_ && databaseOnThisMachine_()))
               : ClientAddress::Accepted;
    if (verdict == ClientAddress::Refused) {
        app_.role = Role::Client;
        messages_.show(QStringLiteral("Jika Status sebagai Client Maka Tidak Perkenankan "
                                      "Menggunakan IP ini\nPastikan IP Server Tujuan Sudah "
                                      "Sesuai"),
                       QStringLiteral("Perhatian"), MessageIcon::Critical);
        state_.ipserver.clear();
        state_.focus = Element::ipserver;
        pending_.finish(Route::None);
        return pending_.returned();
    }
    if (verdict == ClientAddress::AcceptedOnOneMachine) {
        messages_.show(oneMachineText(typed.server), kOneMachineTitle, MessageIcon::Exclamation);
    }

    // Nothing of the login leaves before the server showed the certificate this machine
    // trusts for it.
    if (client && !serverCertificateAccepted(typed.server)) {
        state_.focus = Element::ipserver;
        pending_.finish(Route::None);
        return pending_.returned();
    }
    checkOnServer(typed);
    return pending_.returned();
}

void EntryScreen::checkOnServer(const Typed& typed) {
    // The address just saved is the one to reach. A client connects as the pupil's own
    // database account, with the password typed: the server checks it as it opens.
    if (typed.teacherRole) {
        db_.gateway().useAccount(config::DbAccount::Teacher);
    } else if (isClient(typed)) {
        db_.gateway().useAccount(config::DbAccount::Pupils,
                                 config::PupilLogin{typed.user, typed.password});
    } else {
        db_.gateway().useAccount(config::DbAccount::Pupils);
    }
    db_.gateway().reconnect();
    db_.ask<Check>(QString(), store::checkEntryLogin(typed.user, typed.password, typed.teacherRole),
                   [this, typed](const store::Answer<Check>& a) {
                       if (const std::optional<Route> route = afterCheck(a, typed)) {
                           pending_.finish(*route);
                       }
                   });
}

std::optional<Route> EntryScreen::afterCheck(const store::Answer<Check>& answer,
                                             const Typed& typed) {
    // A pupil's own account refused: MariaDB answers alike for an unknown id and a wrong
    // password (and so tells a guesser nothing about which ids exist), as this message
    // always has.
    const bool pupilRefused = answer.outcome.connectionLost() && isClient(typed) &&
                              answer.outcome.openFailure == config::OpenFailure::AccountRefused;
    if (pupilRefused) {
        messages_.show(QStringLiteral("User atau Password Kamu Salah"), QStringLiteral(""),
                       MessageIcon::Critical);
        state_.focus = Element::Text1;
        db_.gateway().reconnect();
        return Route::None;
    }
    if (answer.outcome.connectionLost()) {
        tellOpenFailure(messages_, db_.gateway().home(), db_.gateway().account(),
                        answer.outcome.openFailure);
        return Route::None;
    }
    if (!answer.outcome.done()) {
        return Route::None;  // the query failed: the participant may try again
    }
    const std::optional<store::Participant>& participant = answer.value.participant;

    if (typed.groupMode && typed.status != kStatusServer && typed.status != kStatusClient) {
        messages_.show(QStringLiteral("Isi yang Benar"), QString(), MessageIcon::None);
        return Route::None;
    }
    if (!participant && answer.value.why == store::LoginRefusal::OldPasswordForm) {
        messages_.show(kOldPasswordFormText, QStringLiteral("Login"), MessageIcon::Exclamation);
        state_.focus = Element::Text1;
        return Route::None;
    }
    if (!participant && answer.value.why == store::LoginRefusal::TooManyAttempts) {
        messages_.show(tooManyAttemptsText(answer.value.waitSeconds), QStringLiteral("Login"),
                       MessageIcon::Exclamation);
        state_.focus = Element::Text2;
        return Route::None;
    }
    if (!participant) {
        messages_.show(QStringLiteral("User atau Password Kamu Salah"), QStringLiteral(""),
                       MessageIcon::Critical);
        state_.focus = Element::Text1;
        return Route::None;
    }
    if (typed.teacherRole && !answer.value.teacherRights) {
        // The server judges the right: the account in config.ini is not the teacher's.
        messages_.show(QStringLiteral("Peran Server dan mode Tunggal hanya untuk guru.\n"
                                      "Akun database di config.ini (\"User\", \"Password\") "
                                      "bukan akun guru."),
                       QStringLiteral("Hak Akses"), MessageIcon::Critical);
        db_.gateway().reconnect();  // that account's connection is not kept
        return Route::None;
    }

    app_.loggedPassword = typed.password;
    app_.loggedUserId = typed.user;

    Route next = Route::None;
    if (typed.mode == kModeSingle) {
        app_.role = Role::Single;
        next = Route::AdminScreen;
    } else if (typed.mode == kModeGroup && typed.status == kStatusServer) {
        app_.role = Role::Server;
        next = Route::AdminScreen;
    } else if (typed.mode == kModeGroup && typed.status == kStatusClient) {
        app_.role = Role::Client;
        handover_ = ClientHandover{typed.user, typed.password, typed.server};
        db_.gateway().reconnect();  // the participant connects from the participant login
        next = Route::ParticipantLogin;
    }

    if (next != Route::None) {
        // The screen closes; what stays behind is a freshly loaded copy, whose save writes
        // the local address and keeps the credentials just remembered.
        state_.ipserverVisible = false;
        state_.cmbstatusVisible = false;
        state_.cmbmode = kModeSingle;
        state_.cmbstatus = kStatusUnchosen;
    }
    // The teacher's password is remembered only once the login was admitted to the teacher's
    // screen; state_ has been reset above, the values typed are what counts.
    saveTyped(typed, next == Route::AdminScreen);
    return next;
}

Route EntryScreen::cmd_batal_Click() {
    if (killZUN_) {
        killZUN_();
    }
    return Route::Quit;
}

}  // namespace zun::entry
