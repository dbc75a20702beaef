// zunctl screenshot entry|login|wait: the screens between starting the program and the race.
// They render from a throwaway home folder, so no setting of this machine is touched.
#include <QTemporaryDir>
#include <QTextStream>

#include "Command.h"
#include "Screenshots.h"
#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/EntryScreen.h"
#include "entry/ParticipantLogin.h"
#include "entry/WaitingRoom.h"
#include "store/DbGateway.h"
#include "ui/BoxMessages.h"
#include "ui/EntryScreenWidget.h"
#include "ui/ParticipantLoginWidget.h"
#include "ui/WaitingRoomWidget.h"

namespace zun::ctl {
namespace {

// What a screen needs around it, without a database.
struct Scene {
    Scene() { config::createConfigIfMissing(home.path()); }
    QTemporaryDir home;
    ui::BoxMessages messages;
    config::Connection conn{messages, home.path()};
    AppState app;
    ManualClock clock;
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn, clock);
};

QImage renderEntry(const QStringList& args) {
    Scene scene;
    entry::EntryScreen logic(scene.messages, scene.conn, scene.app, scene.home.path(), {});
    logic.load();
    logic.setUserId(option(args, QStringLiteral("--user"), QStringLiteral("budi")));
    logic.setPassword(QStringLiteral("********"));
    const QString status = option(args, QStringLiteral("--status"));
    if (!status.isEmpty()) {
        logic.cmbmode_Click(entry::EntryScreen::kModeGroup);
        logic.cmbstatus_Click(status);
        // A teacher's machine heard on the network; the address box shows how a client
        // starts (empty) unless an address is given.
        logic.heardServer(QStringLiteral("192.168.1.10"), QStringLiteral("guru-pc"));
        const QString address = option(args, QStringLiteral("--address"));
        if (!address.isEmpty()) {
            logic.setServerAddress(address);
        }
        logic.setKeepId(hasFlag(args, QStringLiteral("--keep-id")));
    }
    ui::EntryScreenWidget widget(logic);
    return renderWidget(widget);
}

QImage renderLogin(const QStringList& args) {
    Scene scene;
    entry::ParticipantLogin logic(scene.messages, scene.conn, scene.app, scene.home.path());
    logic.load();
    logic.fillFromEntry(option(args, QStringLiteral("--user"), QStringLiteral("budi")),
                        QStringLiteral("********"),
                        option(args, QStringLiteral("--address"), QStringLiteral("192.168.1.10")));
    if (hasFlag(args, QStringLiteral("--settings"))) {
        logic.Command1_Click();
    }
    ui::ParticipantLoginWidget widget(logic);
    return renderWidget(widget);
}

QImage renderWait(const QStringList& args) {
    bool ok = true;
    const int counter = option(args, QStringLiteral("--counter"), QStringLiteral("-3")).toInt(&ok);
    if (!ok || counter > 0) {
        QTextStream(stderr) << "screenshot wait: --counter must be a whole number up to 0\n";
        return {};
    }
    Scene scene;
    entry::WaitingRoom logic(scene.messages, *scene.gateway, scene.app, scene.clock);
    // The lamps of every second already passed stay lit.
    for (int wkt = -5; wkt <= counter; ++wkt) {
        logic.applyCounter(wkt);
    }
    logic.applyCounter(counter);
    ui::WaitingRoomWidget widget(logic, nullptr);
    widget.timer().stop();
    widget.resize(1280, 720);
    return renderWidget(widget);
}

const ScreenshotRegistrar entry(QStringLiteral("entry"),
                                QStringLiteral("[--user ID] [--status Client|Server] "
                                               "[--address IP] [--keep-id]"),
                                renderEntry);
const ScreenshotRegistrar login(QStringLiteral("login"),
                                QStringLiteral("[--user ID] [--address IP] [--settings]"),
                                renderLogin);
const ScreenshotRegistrar wait(QStringLiteral("wait"), QStringLiteral("[--counter -N]"),
                               renderWait);

}  // namespace
}  // namespace zun::ctl
