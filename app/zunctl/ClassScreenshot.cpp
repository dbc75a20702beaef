// zunctl screenshot class [--participants N] [--podium] [--display WxH]: the class view of a
// group race of N simulated pupils, racing or (with --podium) after the time ran out. A
// throwaway database on the configured server holds the race; every pupil answers through
// the real race logic and the view reads the database as it would in class. The configured
// database itself is never touched.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include "Command.h"
#include "ScreenshotRace.h"
#include "Screenshots.h"
#include "admin/SessionClock.h"
#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "questions/Random.h"
#include "race/ClassViewLogic.h"
#include "race/RaceLogic.h"
#include "store/AnswerJournal.h"
#include "store/DbGateway.h"
#include "store/Schema.h"
#include "store/SimulationStore.h"
#include "store/Sql.h"
#include "ui/ClassView.h"

namespace zun::ctl {
namespace {

const QString kRace = QStringLiteral("G-0001");
const QStringList kFirst = {"Ani",   "Budi",  "Citra", "Dewi",    "Eko",    "Fajar", "Gita",
                            "Hadi",  "Intan", "Joko",  "Kartika", "Lukman", "Maya",  "Nanda",
                            "Putri", "Rizki", "Sari",  "Tono",    "Umi",    "Wahyu"};
const QStringList kLast = {"Pratama", "Lestari", "Saputra", "Wulandari", "Hidayat",
                           "Rahma",   "Nugroho", "Kusuma",  "Santoso"};
constexpr int kMinutes = 5;
constexpr int kMaxWrong = 8;

QString nameOf(int i) {
    return kFirst.value(i % kFirst.size()) + QLatin1Char(' ') +
           kLast.value((i / kFirst.size() + i) % kLast.size());
}

void fillRaceContext(AppState& app, int i) {
    fillPupilRaceContext(app, kRace, i, nameOf(i));
}

// One pupil's race: `right` right answers and `wrongs` wrong ones spread among them, then
// the screen's timers once (counts, remaining time and limits, standings: the finish when
// reached).
void race(config::Connection& conn, ManualClock& clock, questions::Random& random, int i, int right,
          int wrongs) {
    QuietMessages quiet;
    AppState app;
    fillRaceContext(app, i);
    QTemporaryDir disk;
    store::AnswerJournal journal(store::AnswerJournal::fileIn(disk.path()));
    const auto gateway = store::DbGateway::synchronous(conn, clock);
    race::RaceLogic pupil({*gateway, app, quiet, clock, random, '.', journal});
    pupil.load();
    const int total = right + wrongs;
    const int every = std::max(2, total / std::max(1, wrongs));
    int wrongLeft = wrongs;
    for (int k = 0; k < total; ++k) {
        pupil.tickQuestion();
        const bool wrong = wrongLeft > 0 && (k % every == 1 || total - k <= wrongLeft);
        if (wrong) {
            --wrongLeft;
        }
        pupil.setAnswerText(QString::number(rightAnswer(pupil.state()) + (wrong ? 1 : 0)));
        pupil.answerKeyDown(race::kKeyEnter);
    }
    clock.advanceMs(800);
    pupil.tickCounts();
    pupil.tickRemainingTime();
    pupil.tickStandings();
}

QImage renderClass(const QStringList& args) {
    QTextStream err(stderr);
    const int participants = std::clamp(
        option(args, QStringLiteral("--participants"), QStringLiteral("30")).toInt(), 1, 200);
    const bool podium = hasFlag(args, QStringLiteral("--podium"));
    const QStringList wh =
        option(args, QStringLiteral("--display"), QStringLiteral("1920x1080")).split('x');
    const QSize display(std::max(320, wh.value(0).toInt()), std::max(240, wh.value(1).toInt()));

    QuietMessages quiet;
    config::ConnectionSettings settings = config::readConnectionSettings(config::homeFolder());
    settings.databaseName =
        QStringLiteral("zun_screenshot_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir home;
    config::writeConnectionSettings(home.path(), settings);
    try {
        store::createDatabaseIfMissing(settings);
    } catch (const store::DbError& e) {
        err << "screenshot class: no database server (" << e.what() << ")\n";
        return {};
    }
    QImage image;
    try {
        config::Connection conn(quiet, home.path());
        conn.bukakoneksi();
        if (!conn.isConnected()) {
            throw store::DbError(QStringLiteral("cannot open the scratch database"), true);
        }
        std::vector<store::SamplePupil> pupils;
        for (int i = 0; i < participants; ++i) {
            pupils.push_back({QStringLiteral("p%1").arg(i), nameOf(i), i % 11});
        }
        store::prepareSampleRace(conn.database(), kRace, kMinutes, kMaxWrong, pupils);
        ManualClock clock;
        AppState admin;
        admin.role = Role::Server;
        admin.activeSessionId = kRace;
        const auto clockGateway = store::DbGateway::synchronous(conn, clock);
        admin::SessionClock sessionClock(admin, clock, *clockGateway);
        sessionClock.countTicks();
        sessionClock.start(0);
        const auto runClock = [&](int seconds) {
            for (int s = 0; s < seconds && sessionClock.running(); ++s) {
                clock.advanceSeconds(1);
                sessionClock.tick();
            }
        };
        runClock(75);

        // The view watches from the start, on a connection of its own.
        config::Connection viewConn(quiet, home.path());
        race::ClassViewLogic logic(
            store::DbGateway::synchronous(viewConn, clock, race::ClassViewLogic::kReopen), clock);
        ui::ClassView view(logic, quiet);
        view.resize(display);
        const auto watch = [&] {
            logic.tickSession();
            logic.tickStandings();
        };
        watch();

        // The first pupils reach the finish one after another; the others are on their way,
        // many on the same points; two leave on the wrong-answer limit.
        questions::SeededRandom random(23);
        const int finishers = podium ? std::min(4, participants) : (participants >= 10 ? 3 : 0);
        for (int i = 0; i < participants; ++i) {
            if (i < finishers) {
                race(conn, clock, random, i, 30, i % 3);
                runClock(4);
            } else if (i % 17 == 5) {
                race(conn, clock, random, i, 3 + i % 4, kMaxWrong);
            } else {
                const int right =
                    std::max(0, 22 - (i * 22) / participants - static_cast<int>(random.next() * 5));
                race(conn, clock, random, i, right, i % 4);
            }
        }
        watch();
        if (podium) {
            runClock(kMinutes * 60);
        }
        watch();
        image = renderWidget(view);
    } catch (const store::DbError& e) {
        err << "screenshot class: " << e.what() << "\n";
        image = QImage();
    }
    try {
        store::dropDatabase(settings);
    } catch (const store::DbError&) {
        // Nothing more to clean up on a server that went away.
    }
    return image;
}

const ScreenshotRegistrar reg(QStringLiteral("class"),
                              QStringLiteral("[--participants N] [--podium] [--display WxH]"),
                              renderClass);

}  // namespace
}  // namespace zun::ctl
