// The race web service: pupils race from a browser. Serves the race page and the browsers'
// connections on the port of config.ini's section "Web" (default 8080), each browser pupil
// running the same screens a pupil's desktop program runs, over that pupil's own account; the
// race is read once per session for all of them over the viewer account.
//
//   zunweb                the service, until SIGTERM or Ctrl+C
//   zunweb --port N       another port than config.ini's
//   zunweb --help, zunweb --version
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include "TerminationSignals.h"
#include "config/Home.h"
#include "config/ServerAnnouncer.h"
#include "config/WebSettings.h"
#include "core/Clock.h"
#include "web/PupilGateway.h"
#include "web/RaceService.h"
#include "web/WebServer.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zunweb"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZUN_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The race web service: pupils race from any browser."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption portOption(QStringLiteral("port"),
                                        QStringLiteral("The port to serve (default: config.ini, "
                                                       "section Web, key Port; else 8080)."),
                                        QStringLiteral("port"));
    const QCommandLineOption addressOption(
        QStringLiteral("address"),
        QStringLiteral("The address to listen on (default: config.ini's Alamat; else every "
                       "address)."),
        QStringLiteral("address"));
    parser.addOption(portOption);
    parser.addOption(addressOption);
    parser.process(app);

    QTextStream err(stderr);
    QTextStream out(stdout);
    const QString home = zun::config::homeFolder();
    zun::config::WebSettings settings = zun::config::readWebSettings(home);
    if (parser.isSet(portOption)) {
        bool ok = false;
        const int port = parser.value(portOption).toInt(&ok);
        if (!ok || port < 0 || port > 65535) {
            err << "zunweb: --port takes a number from 0 to 65535\n";
            return 2;
        }
        settings.port = static_cast<uint16_t>(port);
    }
    if (parser.isSet(addressOption)) {
        settings.address = parser.value(addressOption);
    }

    zun::SystemClock clock;
    zun::web::PupilSession::Environment env;
    env.home = home;
    env.journalDir = zun::config::joinPath(home, QStringLiteral("jawaban-web"));
    env.clock = &clock;
    env.decimalSeparator = ',';
    env.gateway = [home](const QString& id, const QString& password) {
        return zun::web::pupilGateway(home, id, password);
    };
    if (zun::web::hasViewerAccount(home)) {
        env.viewerGateway = [home] { return zun::web::viewerGateway(home); };
    } else {
        err << "zunweb: config.ini has no viewer account (section Web, \"Password Pemirsa\"): "
               "each browser pupil reads the race on its own and the class page stays closed; "
               "run \"zunctl server setup\" on the class's server\n";
        err.flush();
    }
    zun::web::RaceService service(env);
    // Races a service that ended without closing them (a crash, a power cut) carry on.
    service.restoreSavedRaces();
    zun::web::WebServer server(service, QStringLiteral(":/page"));
    const auto started = server.listen(settings);
    if (started.port == 0) {
        err << "zunweb: " << started.error << '\n';
        return 1;
    }
    const QString url =
        zun::config::joinAddress(settings, zun::config::machineAddresses(), started.port);
    server.setJoinAddress(url);
    out << "zunweb: siswa membuka " << url << '\n';
    out.flush();

    zun::TerminationSignals termination([&] {
        service.shutDown();
        const zun::web::TickLateness& late = service.lateness();
        out << "zunweb: race timers late p50 " << late.percentile(0.5) << " ms, p99 "
            << late.percentile(0.99) << " ms over " << late.total() << " ticks\n";
        out.flush();
        QCoreApplication::quit();
    });
    return QCoreApplication::exec();
}
