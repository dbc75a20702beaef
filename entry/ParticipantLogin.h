#pragma once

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
#include "store/SessionStore.h"

namespace zun::entry {

// Everything the participant login needs from outside.
struct ParticipantLoginDeps {
    Messages& messages;
    // The program's gateway, with the account the caller chose for it (tests give it a
    // synchronous one over their connection).
    store::DbGateway& gateway;
    AppState& app;
    QString home;  // the folder of config.ini
};

// The participant login of a client (frmLogin): connects to the server through a settings
// panel over config.ini, picks the active race session and the package index, checks the
// participant and the race record, fills the race context, marks the record "Race" and sends
// the participant to the race screen or, during a start countdown, to the waiting room.
class ParticipantLogin {
  public:
    static inline const QString kConnect = QStringLiteral("Connect");
    static inline const QString kDisconnect = QStringLiteral("Disconected");
    static inline const QString kTitleConnected = QStringLiteral("Connected....");
    static inline const QString kTitleDisconnected = QStringLiteral("Disconnected....");
    static inline const QString kSettingsClosed = QStringLiteral("Settings >>");
    static inline const QString kSettingsOpen = QStringLiteral("<< Settings");

    enum class Element { None, cmbpenyisihan, Combo1, txtUserName, txtPassword, cmdOK, txtdb };

    // What the widget renders. Sizes are in twips (15 per pixel).
    struct State {
        QString title = kTitleDisconnected;
        QStringList cmbpenyisihanItems;
        QString cmbpenyisihan;  // "ID Race"
        QStringList Combo1Items;
        QString Combo1 = QStringLiteral("1");  // "Indeks Paket Soal"
        QString txtUserName;                   // participant id
        QString txtPassword;                   // masked
        QString cmdconnect = kConnect;         // connect button caption
        bool cmdconnectGreen = false;          // red while disconnected
        QString Command1 = kSettingsClosed;    // opens and closes the connection settings
        bool settingsOpen = false;
        // The settings panel ("Koneksi").
        QString txtdb, txtserver, txtport, txtuser;  // database, server, port, account
        QString txtpass;  // "********" when the settings hold a password: never the password
        int Option1 = 0;  // 0 "LAN", 1 "Local"
        bool settingsEnabled = true;
        int widthTwips = 5805;
        int heightTwips = 2490;
        int buttonsTopTwips = 878;
        Element focus = Element::None;
    };

    explicit ParticipantLogin(ParticipantLoginDeps deps);
    ~ParticipantLogin();

    const State& state() const { return state_; }

    // Load: the connection state on the button and the title, the panel closed, bacafileini.
    void load();

    // Filled by the entry screen after a client's login there.
    void fillFromEntry(const QString& user, const QString& password, const QString& server);

    void setUserName(const QString& t) { state_.txtUserName = t; }
    void setPassword(const QString& t) { state_.txtPassword = t; }
    void setSession(const QString& t) { state_.cmbpenyisihan = t; }
    void setPackageIndex(const QString& t) { state_.Combo1 = t; }
    void setDatabaseName(const QString& t) { state_.txtdb = t; }
    void setServer(const QString& t) { state_.txtserver = t; }
    void setPort(const QString& t) { state_.txtport = t; }
    void setFocus(Element e) { state_.focus = e; }

    // Settings panel: the three connection values of config.ini, and the account of the
    // settings (never saved from here).
    void bacafileini();
    void simpanini();

    // Both drop-down lists from the server. A connection that cannot be opened gives its
    // message; other failures leave the lists as they were.
    void loadpenyisihan();

    // The countdown values of the chosen session's row into the race context. False when the
    // row is not there (or its length does not fit): nothing is filled then.
    bool loadhitmundur(const std::optional<store::SessionRow>& row);

    // "Connect" / "Disconected". Returns Route::Quit when it disconnected. Connecting answers
    // through setAnswered when the gateway answers later.
    Route cmdconnect_Click();

    // The session list is opened: fresh lists when connected.
    void cmbpenyisihan_DropDown();

    // "Settings >>" / "<< Settings".
    void Command1_Click();

    // "LAN" (0) or "Local" (1).
    void Option1_Click(int index);

    // Enter in the user name or the password box moves the focus on.
    void pressEnter(Element in);

    // Double click on the user name: back to the entry screen when connected.
    Route txtUserName_DblClick();

    // "Login": the checks in order; Route::RaceScreen or Route::WaitingRoom on success. With
    // a threaded gateway the route comes through setAnswered.
    Route cmdOK_Click();

    // Receives the route of a command answered after it returned (Route::None: render again).
    void setAnswered(std::function<void(Route)> answered) {
        pending_.answered = std::move(answered);
    }
    // A command is on its way: others are ignored until it is answered.
    bool busy() const { return pending_.busy(); }

    // "Cancel": the entry screen for a client, the administrator's screen otherwise.
    Route cmdCancel_Click();

    struct Reading;  // what one login read and wrote on the server

  private:
    void gesertombolatas();
    void gesertombolbawah();
    void showConnected(bool connected);
    Route refuse(const QString& text, const QString& title, MessageIcon icon);
    // Asks for both lists; then(outcome) after they were filled in.
    void askLists(std::function<void(const store::Outcome&)> then);
    // The record claimed once every check passed.
    void claim(const Reading& reading);
    // The route of an answer that did not come back done; nullopt when it did.
    std::optional<Route> failedLogin(const store::Outcome& outcome);
    // The context read into the program's values; the refusal shown, or the next screen.
    Route admitted(const Reading& r);

    store::DbClient db_;
    PendingCommand<Route> pending_;
    Messages& messages_;
    AppState& app_;
    QString home_;
    State state_;
};

}  // namespace zun::entry
