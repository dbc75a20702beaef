// zunctl screenshot entry|login|wait: the screens between starting the program and the race.
// They render from a throwaway home folder, so no setting of this machine is touched.
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>

#include "Command.h"
#include "SampleCertificate.h"
#include "Screenshots.h"
#include "config/CertificatePin.h"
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
    // Members are initialised in declaration order before this body runs. So home exists first and
    // conn and gateway are built on its path; the config file is written there only afterwards.
    Scene() { config::createConfigIfMissing(home.path()); }
    // Removed with everything in it when the Scene is destroyed, which keeps the real home folder
    // untouched.
    QTemporaryDir home;
    ui::BoxMessages messages;
    config::Connection conn{messages, home.path()};
    AppState app;
    ManualClock clock;
    // Built from conn and clock, so it must stay declared after both of them.
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(conn, clock);
};

// Without --status, only the user id and a masked password are filled in. With --status, the
// screen switches to group mode, takes that status and hears a sample server, so the server list
// has an entry.
QImage renderEntry(const QStringList& args) {
    Scene scene;
    entry::EntryScreen logic({scene.messages, *scene.gateway, scene.app, scene.home.path()});
    logic.load();
    logic.setUserId(option(args, QStringLiteral("--user"), QStringLiteral("budi")));
    logic.setPassword(QStringLiteral("********"));
    const QString status = option(args, QStringLiteral("--status"));
    if (!status.isEmpty()) {
        // The mode is set before the status, because the status choice belongs to the group mode.
        logic.cmbmode_Click(entry::EntryScreen::kModeGroup);
        logic.cmbstatus_Click(status);
        // A teacher's machine heard on the network; the address box shows how a client
        // starts (empty) unless an address is given.
        logic.heardServer(QStringLiteral("192.168.1.10"), QStringLiteral("guru-pc"), false, 3306,
                          config::shortFingerprint(sampleServerCertificate()));
        if (hasFlag(args, QStringLiteral("--forged"))) {
            // Another machine announcing the same address under another name: its own entry.
            logic.heardServer(QStringLiteral("192.168.1.10"), QStringLiteral("SERVER GURU (resmi)"),
                              false, 3306, QStringLiteral("5C1E-07A2-99B4-E013"));
        }
        const QString address = option(args, QStringLiteral("--address"));
        if (!address.isEmpty()) {
            logic.setServerAddress(address);
        }
        // --keep-id only takes effect together with --status.
        logic.setKeepId(hasFlag(args, QStringLiteral("--keep-id")));
    }
    ui::EntryScreenWidget widget(logic);
    // The plain screen is rendered first; the opened list, if any, is painted onto a copy
    // afterwards.
    QImage picture = renderWidget(widget);
    auto* list = widget.findChild<QComboBox*>(QStringLiteral("cmbserver"));
    // Needs --open-list, a combo box named cmbserver and at least one entry in it; otherwise the
    // plain picture is returned.
    if (hasFlag(args, QStringLiteral("--open-list")) && list != nullptr && list->count() > 0) {
        // The list of servers as a pupil sees it opened, drawn over the screen below its box.
        list->showPopup();
        // Lets the popup window be shown and laid out before it is grabbed.
        QCoreApplication::processEvents();
        const QPixmap popup = list->view()->window()->grab();
        const QPoint at = list->mapTo(&widget, QPoint(0, list->height()));
        // Grows the canvas so the popup fits below its box, with 8 pixels to spare on the right.
        // Example: a picture of 800x600, a box bottom at (300,580) and a popup of 400x150 give 800
        // wide (708 < 800) and 730 high.
        QImage larger(std::max(picture.width(), at.x() + popup.width() + 8),
                      std::max(picture.height(), at.y() + popup.height()), picture.format());
        // Areas outside the original picture would otherwise be left undefined.
        larger.fill(Qt::white);
        QPainter painter(&larger);
        painter.drawImage(0, 0, picture);
        painter.drawPixmap(at, popup);
        // The painter must stop drawing on larger before larger is copied into picture.
        painter.end();
        picture = larger;
        list->hidePopup();
    }
    return picture;
}

// The user defaults to budi and the address to 192.168.1.10. --settings clicks the settings button
// before the widget is built, so the widget starts in that state.
QImage renderLogin(const QStringList& args) {
    Scene scene;
    entry::ParticipantLogin logic({scene.messages, *scene.gateway, scene.app, scene.home.path()});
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
    // Defaults to -3. Any value above 0, or text that is not a number, yields a null image.
    const int counter = option(args, QStringLiteral("--counter"), QStringLiteral("-3")).toInt(&ok);
    if (!ok || counter > 0) {
        QTextStream(stderr) << "screenshot wait: --counter must be a whole number up to 0\n";
        return {};
    }
    Scene scene;
    entry::WaitingRoom logic({scene.messages, *scene.gateway, scene.app, scene.clock});
    // The lamps of every second already passed stay lit.
    for (int wkt = -5; wkt <= counter; ++wkt) {
        logic.applyCounter(wkt);
    }
    // Applying it again makes the counter the last value applied, even when the loop was skipped.
    logic.applyCounter(counter);
    ui::WaitingRoomWidget widget(logic, nullptr);
    // The timer is stopped, so the render shows the counter just applied.
    widget.timer().stop();
    widget.resize(1280, 720);
    return renderWidget(widget);
}

// The option names in these usage strings must match those read by option and hasFlag in the
// render functions.
const ScreenshotRegistrar entry(QStringLiteral("entry"),
                                QStringLiteral("[--user ID] [--status Client|Server] "
                                               "[--address IP] [--keep-id] [--forged] "
                                               "[--open-list]"),
                                renderEntry);
const ScreenshotRegistrar login(QStringLiteral("login"),
                                QStringLiteral("[--user ID] [--address IP] [--settings]"),
                                renderLogin);
const ScreenshotRegistrar wait(QStringLiteral("wait"), QStringLiteral("[--counter -N]"),
                               renderWait);

}  // namespace
}  // namespace zun::ctl
