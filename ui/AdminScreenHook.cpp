// The administrator's screen in the program's navigation.
#include "ui/AdminScreenHook.h"

#include <QHostAddress>
#include <QPointer>
#include <QSysInfo>

#include "config/CertificatePin.h"
#include "config/ConnectionSettings.h"
#include "config/ServerAnnouncer.h"
#include "ui/AdminWidget.h"
#include "ui/ClassViewWindow.h"
#include "ui/GroupPickingDialog.h"

namespace zun::ui {
namespace {

const char* const kHostName = "zunPaketHost";

// A server tells the pupils' machines where its race database is, for as long as its
// administrator's screen lives.
void announceDatabase(const QString& home, QObject* owner) {
    const config::ConnectionSettings settings = config::readConnectionSettings(home);
    config::ServerAnnouncement what;
    // This machine's own database is announced without an address: a client takes the
    // address the announcement came from, which is the one that reaches it.
    const QHostAddress configured(settings.server);
    const bool local =
        settings.server.isEmpty() || configured.isLoopback() ||
        settings.server.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0;
    what.host = local ? QString() : settings.server;
    bool ok = false;
    const uint port = settings.port.toUInt(&ok);
    what.port = ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : 3306;
    what.database = settings.databaseName;
    what.name = QSysInfo::machineHostName();
    // The certificate this program's own connection pinned: the one pupils must meet.
    if (const auto pinned = config::pinnedCertificate(home, settings.server, what.port)) {
        what.fingerprint = config::shortFingerprint(*pinned);
    }
    auto* announcer =
        new config::ServerAnnouncer(what, config::discoveryPort(), config::announceTarget(), owner);
    announcer->start();
}

// The logic and its timers live with the navigation until "Logout", so the session clock
// keeps ticking while the race screen is shown.
AdminHost* makeHost(Navigation& nav) {
    Program& p = nav.program();
    auto random = std::make_shared<SeededRandom>();
    auto* host = new AdminHost(
        desktopAdminDeps(p.messages, p.clock, p.gateway, p.app, p.home, randomFunction(random)),
        &nav);
    host->setObjectName(QString::fromLatin1(kHostName));
    admin::AdminLogic& logic = host->logic();
    QObject::connect(&logic, &admin::AdminLogic::groupPickRequested, host, [&nav, host, random] {
        Program& p = nav.program();
        QStringList picked = host->logic().state().lstgrup;
        GroupPickingDialog::pickGroup(p.gateway, p.messages, picked, nav.current(), random.get());
        host->logic().setLstgrup(picked);
    });
    QObject::connect(&logic, &admin::AdminLogic::raceScreenRequested, host,
                     [&nav](const QString&) { nav.showRace(); });
    QObject::connect(&logic, &admin::AdminLogic::logoutRequested, host, [&nav, host] {
        host->deleteLater();
        nav.showEntry();
    });
    logic.open();
    if (p.app.role == Role::Server) {
        announceDatabase(p.home, host);
    }
    return host;
}

}  // namespace

QWidget* showAdminScreen(Navigation& nav) {
    auto* host =
        nav.findChild<AdminHost*>(QString::fromLatin1(kHostName), Qt::FindDirectChildrenOnly);
    if (host == nullptr) {
        host = makeHost(nav);
    }
    // Each arrival (after login or after a race) gets a fresh race code and results.
    host->logic().freshRaceCode();
    host->logic().tampilkanhasil();
    auto* screen = new AdminWidget(*host);
    // The class view is a window of its own: it stays open while the race screen is shown
    // (and on a single machine), until it is closed or the administrator logs out.
    QObject::connect(screen, &AdminWidget::classViewRequested, host, [&nav, host, screen] {
        Program& p = nav.program();
        ClassViewWindow* window =
            openClassView(p.messages, p.clock, p.home, p.app.activeSessionId, screen);
        QObject::connect(host, &QObject::destroyed, window, &QWidget::close, Qt::UniqueConnection);
        // The podium's "Hasil Kelas" opens the class results of the race it shows.
        QPointer<AdminWidget> admin(screen);
        window->view().setClassResults([admin](const QString& raceCode) {
            if (admin) {
                admin->openClassResultsOf(raceCode);
            }
        });
    });
    return screen;
}

void refreshAdminScreen(Navigation& nav) {
    auto* host =
        nav.findChild<AdminHost*>(QString::fromLatin1(kHostName), Qt::FindDirectChildrenOnly);
    if (host != nullptr) {
        host->logic().freshRaceCode();
        host->logic().tampilkanhasil();
    }
}

}  // namespace zun::ui
