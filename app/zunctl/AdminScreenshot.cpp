// zunctl screenshot admin: the administrator's screen with sample settings, a running group
// session and a filled results grid. Needs no database: the screen is filled by hand in a
// throwaway home folder.
#include <QTemporaryDir>

#include "Command.h"
#include "SampleCertificate.h"
#include "Screenshots.h"
#include "admin/AdminLogic.h"
#include "config/CertificatePin.h"
#include "config/ClassCode.h"
#include "config/Connection.h"
#include "config/Ini.h"
#include "store/DbGateway.h"
#include "ui/AdminWidget.h"

namespace zun::ctl {
namespace {

// Nothing is asked or shown while rendering.
class SilentMessages : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

store::ResultRow sampleRow(const char* code, const char* name, int total, int right, int wrong,
                           int skipped, const char* speed, const char* id) {
    store::ResultRow r;
    r.raceCode = QString::fromLatin1(code);
    r.name = QString::fromLatin1(name);
    r.date = QStringLiteral("2026-01-05");
    r.totalQuestions = QString::number(total);
    r.right = QString::number(right);
    r.wrong = QString::number(wrong);
    r.skipped = QString::number(skipped);
    r.score = QString::number(right * 2);
    r.speed = QString::fromLatin1(speed);
    r.participantId = QString::fromLatin1(id);
    return r;
}

QImage renderAdmin(const QStringList& args) {
    QTemporaryDir home;
    SilentMessages messages;
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 12, 30)));
    config::Connection connection(messages,
                                  home.path());  // never opened: database calls fail quietly
    AppState app;
    // --role tunggal: a single machine, its group controls off.
    app.role = roleFromText(option(args, QStringLiteral("--role"), QStringLiteral("server")));
    app.loggedUserId = app.role == Role::Single ? QStringLiteral("ani") : QStringLiteral("guru");
    const auto gateway = store::DbGateway::synchronous(connection, clock);
    admin::AdminDeps deps{messages,
                          clock,
                          *gateway,
                          app,
                          home.path(),
                          [] { return 0.0; },
                          {},
                          {},
                          home.filePath(QStringLiteral("Laporan ZUN")),
                          home.filePath(QStringLiteral("Laporan ZUN")),
                          {}};
    if (app.role == Role::Server) {
        // A machine made the class's server: its class's code shows beside its addresses.
        config::storePupilPassword(home.path(), QStringLiteral("KMR7PX3DHA"));
        // And the fingerprint of the certificate its own connection pinned.
        const QString ini = config::configIniPath(home.path());
        const QString section = QString::fromLatin1(config::kIniSection);
        config::tulisini(section, QString::fromLatin1(config::kKeyServer),
                         QString::fromLatin1(config::kDefaultServer), ini);
        config::tulisini(section, QString::fromLatin1(config::kKeyPort),
                         QString::fromLatin1(config::kDefaultPort), ini);
        config::pinCertificate(home.path(), QString::fromLatin1(config::kDefaultServer),
                               QString::fromLatin1(config::kDefaultPort).toInt(),
                               sampleServerCertificate());
    }
    ui::AdminHost host(deps);
    admin::AdminLogic& logic = host.logic();
    logic.cekadafilekonfig();
    logic.selectModel(1);
    admin::AdminState s = logic.state();
    s.raceDate = QStringLiteral("05/01/2026");
    s.circuitCodes = {QStringLiteral("S01"), QStringLiteral("S02"), QStringLiteral("S03")};
    s.circuitCode = QStringLiteral("S02");
    s.raceCode = QStringLiteral("G-0002");
    s.title = QStringLiteral("00:03:25");
    s.sessionCaption = QStringLiteral("205/00:03:25");
    // The group race G-0002 is under way: its history stays, its view can be reopened.
    s.storedSession = admin::SessionSnapshot{QStringLiteral("G-0002"), QString(), 395};
    logic.stage(s);
    QList<store::ResultRow> rows{
        sampleRow("G-0001", "Ani Lestari", 48, 41, 4, 3, "0.23", "ani"),
        sampleRow("G-0001", "Budi Santoso", 44, 36, 6, 2, "0.20", "budi"),
        sampleRow("G-0001", "Citra Dewi", 40, 30, 7, 3, "0.17", "citra"),
        sampleRow("G-0001", "Dodo Prasetyo", 35, 24, 9, 2, "0.13", "dodo"),
        sampleRow("G-0002", "Eko Wibowo", 21, 19, 1, 1, "0.09", "eko"),
        sampleRow("G-0002", "Fajar Nugroho", 18, 15, 2, 1, "0.07", "fajar"),
        sampleRow("G-0002", "Gita Purnama", 17, 12, 4, 1, "0.06", "gita"),
    };
    // Whether each pupil's screen is there: racing, dropped off a moment ago, gone, finished
    // but still open.
    rows[0].status = rows[1].status = rows[2].status = QStringLiteral("Race");
    rows[0].secondsSinceSeen = 2;
    rows[1].secondsSinceSeen = 31;
    rows[3].status = QStringLiteral("S");
    rows[3].secondsSinceSeen = 1;
    logic.results().setRows(rows);
    ui::AdminWidget screen(host);
    screen.render();
    screen.resize(1000, 720);
    return renderWidget(screen);
}

const ScreenshotRegistrar reg(QStringLiteral("admin"), QStringLiteral("[--role server|tunggal]"),
                              renderAdmin);

}  // namespace
}  // namespace zun::ctl
