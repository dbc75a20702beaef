#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Messages.h"
#include "core/PendingCommand.h"
#include "entry/Route.h"
#include "store/DbGateway.h"
#include "store/EntryOperations.h"

namespace zun::entry {

// Everything the entry screen needs from outside.
struct EntryScreenDeps {
    Messages& messages;
    // The program's database gateway, asked by the login (tests give it a synchronous one over
    // their connection).
    store::DbGateway& gateway;
    AppState& app;
    QString home;  // the folder of config.ini and temp.ini
    // The database name the screen writes to config.ini each time it saves.
    QString databaseName = QString::fromLatin1(config::kDefaultDatabase);
    // Ends the other running copies of the program ("&Batal").
    std::function<void()> killZUN = {};
    // Whether the race's database answers on this machine (everything tried on one computer):
    // a client may then use this machine's own address. Unset: it does not.
    std::function<bool()> databaseOnThisMachine = {};
};

// The entry screen (Form2, title "LOGIN"): user id and password, play mode, role and, for a
// client, the server's address. Its login checks the credentials against the participants,
// sets the role code and tells where to go next.
class EntryScreen {
  public:
    static inline const QString kModeSingle = QStringLiteral("Tunggal/Sendiri");
    static inline const QString kModeGroup = QStringLiteral("Berkelompok");
    static inline const QString kStatusClient = QStringLiteral("Client");
    static inline const QString kStatusServer = QStringLiteral("Server");
    static inline const QString kStatusUnchosen = QStringLiteral("--Pilih--");
    // A login meeting a password row in the earlier form, on the pupils' account.
    static inline const QString kOldPasswordFormText = QStringLiteral(
        "Password kamu masih tersimpan dalam bentuk lama.\nMinta guru mengisi ulang password "
        "kamu, atau masuk sekali di komputer guru.");

    enum class Element { None, Text1, Text2, cmbmode, cmbstatus, ipserver, cmd_masuk };

    // What the widget renders.
    struct State {
        QString Text1;                        // "Nama Pengguna"
        QString Text2;                        // "Kata Kunci", shown masked
        QString cmbmode = kModeSingle;        // play mode: single machine or group
        QString cmbstatus = kStatusUnchosen;  // group role: "Server" or "Client"
        bool cmbstatusVisible = false;        // with its label lbstatus
        QString ipserver;                     // the server's address typed or chosen
        bool ipserverVisible = false;         // with its label lb_ipserver
        // cmbserver: the servers heard on the network ("address (machine)"), shown with the
        // address box; choosing one fills the address.
        QStringList servers;  // cmbserver: servers heard announcing on the network
        // chkingat "Ingat ID saya", shown with the address box: a pupil's id is kept for the
        // next start only when ticked; a pupil's password never is.
        bool chkingat = false;
        Element focus = Element::None;
    };

    // What the participant login receives from a client's login here.
    struct ClientHandover {
        QString user;
        QString password;
        QString server;
    };

    explicit EntryScreen(EntryScreenDeps deps);
    ~EntryScreen();

    const State& state() const { return state_; }

    // Load: after a pupil's session on this machine that pupil is logged out first; then the
    // remembered credentials, the address of config.ini (left empty when it names this
    // machine), then simpanini2.
    void load();

    void setUserId(const QString& text) { state_.Text1 = text; }
    void setPassword(const QString& text) { state_.Text2 = text; }
    void setServerAddress(const QString& text) { state_.ipserver = text; }
    void setKeepId(bool on) { state_.chkingat = on; }
    void setFocus(Element e) { state_.focus = e; }

    // A server announced itself on the network. Each announcement is its own entry, listed
    // with its address (and port when given) and the short fingerprint of its certificate:
    // an entry is never renamed, so a machine announcing another name or certificate for the
    // same address shows beside it instead of replacing it. The same announcement again
    // changes nothing. fromThisMachine: the announcement came from this very machine.
    void heardServer(const QString& address, const QString& machineName,
                     bool fromThisMachine = false, quint16 port = 0,
                     const QString& fingerprint = QString());
    // A server of the list chosen: its address goes into the address box. A client's login
    // to that address then requires the announced certificate.
    void chooseServer(int index);
    // The most entries the list keeps: a flood of announcements cannot grow it further.
    static constexpr int kMaxServersListed = 32;

    // "Lupakan Sertifikat": after a yes, forgets the certificate pinned for the address in
    // the box (and the port of config.ini), for a class's server the teacher made anew.
    void forgetServerCertificate();

    // cmbmode changed: the status box shows only in group mode; the address box hides.
    void cmbmode_Click(const QString& mode);

    // cmbstatus changed: the address box shows for anything but "Server".
    void cmbstatus_Click(const QString& status);

    // Enter pressed in an element: moves the focus, or logs in from cmbmode.
    Route pressEnter(Element in);

    // "Masuk": the login. Returns where to go; Route::None keeps the screen. With a threaded
    // gateway the answer comes later, through setAnswered; a press while it is on its way is
    // ignored.
    Route cmd_masuk_Click();
    // Receives the route of a login answered after cmd_masuk_Click returned.
    void setAnswered(std::function<void(Route)> answered) {
        pending_.answered = std::move(answered);
    }
    // A login is on its way.
    bool busy() const { return pending_.busy(); }

    // "&Batal": ends the other copies of the program, then this one.
    Route cmd_batal_Click();

    // "Buat User Baru": the registration screen.
    Route Label3_Click() { return Route::Registration; }

    // Writes "NAMA DATABASE" and "IPserver" (the address box when visible, else 127.0.0.1).
    void simpanini2();

    // The values a client's login hands to the participant login.
    const ClientHandover& clientHandover() const { return handover_; }

    static inline const QString kOneMachineTitle = QStringLiteral("Perhatian");
    // A client's login to this machine's own address, on a machine that runs the server too.
    static QString oneMachineText(const QString& address);

  private:
    using Check = store::EntryCheck;  // what the login reads on the server
    struct Typed;
    void saveTyped(const Typed& typed, bool admitted);
    Typed typedNow() const;
    // A pupil's machine: it logs in as the pupil's own database account.
    static bool isClient(const Typed& typed);
    // Asks the server about what was typed (a client: as the pupil's own account).
    void checkOnServer(const Typed& typed);
    // What the answer leads to; std::nullopt while the login is still on its way.
    std::optional<Route> afterCheck(const store::Answer<Check>& answer, const Typed& typed);

    store::DbClient db_;
    PendingCommand<Route> pending_;
    Messages& messages_;
    AppState& app_;
    QString home_;
    QString databaseName_;
    std::function<void()> killZUN_;
    std::function<bool()> databaseOnThisMachine_;
    State state_;
    struct Heard {
        QString address;
        quint16 port = 0;
        QString name;
        QString fingerprint;
        bool operator==(const Heard&) const = default;
    };
    QList<Heard> heard_;           // parallel to state_.servers
    std::optional<Heard> chosen_;  // the entry chosen last
    // Before a client's login: the certificate at the address must be the announced one (when
    // chosen from the list) and the pinned one. False (after saying why) when it is not.
    bool serverCertificateAccepted(const QString& address);
    bool serverHeardHere_ = false;  // a server announced itself from this machine
    ClientHandover handover_;
};

}  // namespace zun::entry
