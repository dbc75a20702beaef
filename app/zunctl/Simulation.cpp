// A whole group race on one thread: the session clock and one race screen per participant,
// each with its own connection, driven by a scheduler over simulated time.
#include "Simulation.h"

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <memory>
#include <queue>
#include <random>

#include "admin/SessionClock.h"
#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/SimulationStore.h"
#include "store/Sql.h"

namespace zun::ctl {
namespace {

// Messages are counted, never shown; questions answer No.
class CountingMessages final : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override { ++shown; }
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    int shown = 0;
};

enum Kind { kT1, kT2, kT3, kAuto, kKendali, kPantau, kKode, kClock, kKinds };
const char* kKindNames[kKinds] = {
    "Timer1",       "Timer2",      "Timer3",          "timerjawabotomatis",
    "timerkendali", "timerpantau", "timerupdatekode", "clock"};

struct Event {
    int64_t at;  // simulated ms
    uint64_t seq;
    int machine;
    Kind kind;
    bool operator>(const Event& o) const { return at != o.at ? at > o.at : seq > o.seq; }
};

// One simulated pupil's machine.
struct Machine {
    AppState app;
    CountingMessages messages;
    std::unique_ptr<Connection> conn;
    std::unique_ptr<questions::SeededRandom> random;
    std::unique_ptr<store::AnswerJournal> journal;
    std::unique_ptr<RaceLogic> logic;
    bool t1Queued = false;
    // Scores this participant reached, with the moment of the answer that reached them.
    std::vector<std::pair<int, int64_t>> reached;
};

// A large oval, so nobody finishes during a long simulation.
std::vector<store::TrackPoint> ovalTrack(int points) {
    std::vector<store::TrackPoint> track;
    for (int i = 0; i < points; ++i) {
        const double a = 2 * M_PI * i / points;
        track.push_back({i, 1500 + 1250 * std::cos(a), 1000 + 800 * std::sin(a)});
    }
    return track;
}

int intervalOf(Kind k, int answerEveryMs) {
    switch (k) {
        case kT1:
            return kTimer1IntervalMs;
        case kT2:
            return kTimer2IntervalMs;
        case kT3:
            return kTimer3IntervalMs;
        case kAuto:
            return answerEveryMs;
        case kKendali:
            return kTimerkendaliIntervalMs;
        case kPantau:
            return kTimerpantauIntervalMs;
        case kKode:
            return kTimerupdatekodeIntervalMs;
        default:
            return 1000;
    }
}

bool enabled(const RaceTimers& t, Kind k) {
    switch (k) {
        case kT1:
            return t.Timer1;
        case kT2:
            return t.Timer2;
        case kT3:
            return t.Timer3;
        case kAuto:
            return t.timerjawabotomatis;
        case kKendali:
            return t.timerkendali;
        case kPantau:
            return t.timerpantau;
        case kKode:
            return t.timerupdatekode;
        default:
            return false;
    }
}

double cpuSecondsOfProcess() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

Percentiles percentiles(std::vector<double> v) {
    Percentiles p;
    p.count = v.size();
    if (v.empty()) {
        return p;
    }
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        const size_t i = static_cast<size_t>(std::ceil(q * v.size())) - 1;
        return v[std::min(i, v.size() - 1)];
    };
    p.p50 = at(0.50);
    p.p99 = at(0.99);
    p.max = v.back();
    return p;
}

SimulationReport runSimulation(const SimulationOptions& o) {
    SimulationReport report;
    report.participants = o.participants;
    CountingMessages adminMessages;
    Connection admin(adminMessages, o.home);
    admin.bukakoneksi();
    if (!admin.isConnected()) {
        throw store::DbError(QStringLiteral("the configured server does not answer"), true);
    }
    const QSqlDatabase db = admin.database();

    // A fresh group session with automatic answering and limits nobody reaches.
    const QString raceCode = QStringLiteral("G-%1").arg(
        store::highestRaceNumber(db, QStringLiteral("G-")) + 1, 4, 10, QLatin1Char('0'));
    report.raceCode = raceCode;
    const int lama = o.seconds / 60 + 2;
    const QString circuit = QStringLiteral("SIMOVAL");
    const int trackPoints = std::max(200, o.seconds + 100);
    store::ensureCircuit(db, circuit, ovalTrack(trackPoints));
    store::prepareSimulatedSession(db, raceCode, lama, 30000, 0, QStringLiteral("O"));
    const auto package = store::currentPackage(db);
    const QString packageCode = package ? package->code : QStringLiteral("T-B-S");

    ManualClock clock(QDateTime::currentDateTime());
    const QDateTime start = clock.now();
    store::writeSessionClock(db, raceCode, 0, lama * 60, clockText(start.time()), std::nullopt);

    QTemporaryDir journals;
    std::vector<std::unique_ptr<Machine>> machines;
    for (int i = 0; i < o.participants; ++i) {
        const QString id =
            QStringLiteral("sim%1-%2").arg(raceCode).arg(i + 1, 4, 10, QLatin1Char('0'));
        store::enrolSimulatedParticipant(db, raceCode, id, QStringLiteral("Peserta %1").arg(i + 1),
                                         i % 10, circuit, packageCode);
        auto m = std::make_unique<Machine>();
        m->app.roleCode = QStringLiteral("client");
        m->app.activeSessionId = raceCode;
        m->app.currentPackageCode = packageCode;
        RaceContext& r = m->app.race;
        r.participantId = id;
        r.participantName = QStringLiteral("Peserta %1").arg(i + 1);
        r.chosenSessionId = raceCode;
        r.raceRecordCode = raceCode;
        r.packageCode = packageCode;
        r.circuitCode = circuit;
        if (package) {
            r.negativesFlag = package->negatives;
            r.lowerBound = package->lowerBound;
            r.rangeLimit = package->rangeLimit;
        }
        m->conn = std::make_unique<Connection>(m->messages, o.home);
        m->conn->bukakoneksi();
        m->random = std::make_unique<questions::SeededRandom>(o.seed * 1000003 + i);
        // Each simulated machine keeps its answer journal on a disk of its own.
        m->journal = std::make_unique<store::AnswerJournal>(
            journals.filePath(QStringLiteral("%1.journal").arg(i)));
        m->logic = std::make_unique<RaceLogic>(*m->conn, m->app, m->messages, clock, *m->random,
                                               ',', *m->journal);
        machines.push_back(std::move(m));
    }

    // Answers stored, and the scores they lead to, per machine.
    int stored = 0;
    for (auto& m : machines) {
        QObject::connect(m->logic.get(), &RaceLogic::answerStored, [&stored] { ++stored; });
    }

    std::priority_queue<Event, std::vector<Event>, std::greater<>> queue;
    uint64_t seq = 0;
    std::mt19937_64 phase(o.seed);
    auto schedule = [&](int64_t at, int machine, Kind k) { queue.push({at, seq++, machine, k}); };
    for (int i = 0; i < o.participants; ++i) {
        machines[i]->logic->load();
        // Screens open at slightly different moments, so their timers do not tick in step.
        for (Kind k : {kT2, kT3, kAuto, kKendali, kPantau, kKode}) {
            const int every = intervalOf(k, o.answerEveryMs);
            schedule(static_cast<int64_t>(phase() % static_cast<uint64_t>(every)), i, k);
        }
        if (machines[i]->logic->state().timers.Timer1) {
            machines[i]->t1Queued = true;
            schedule(kTimer1IntervalMs, i, kT1);
        }
    }
    schedule(1000, -1, kClock);

    // Observers whose standings are checked for every other participant's progress.
    const int observers = std::min(o.participants, 8);
    std::vector<std::vector<size_t>> seen(observers, std::vector<size_t>(o.participants, 0));
    std::vector<double> latencies;
    std::vector<double> tickUs[kKinds];
    std::vector<double> late;
    // The session clock of the administrator's machine, on its own connection.
    AppState adminApp;
    adminApp.roleCode = QStringLiteral("server");
    adminApp.activeSessionId = raceCode;
    admin::SessionClock sessionClock(adminApp, clock);
    sessionClock.start(0);

    const int64_t endMs = static_cast<int64_t>(o.seconds) * 1000;
    const uint64_t statementsBefore = store::statementCount();
    const double cpuBefore = cpuSecondsOfProcess();
    QElapsedTimer wall;
    wall.start();
    QElapsedTimer tickTimer;
    while (!queue.empty() && queue.top().at <= endMs) {
        const Event e = queue.top();
        queue.pop();
        if (o.realTime) {
            const int64_t ahead = e.at - wall.elapsed();
            if (ahead > 0) {
                QThread::msleep(static_cast<unsigned long>(ahead));
            } else {
                late.push_back(static_cast<double>(-ahead));
            }
        }
        clock.set(start.addMSecs(e.at));
        tickTimer.start();
        if (e.kind == kClock) {
            sessionClock.tick(db);
            tickUs[kClock].push_back(tickTimer.nsecsElapsed() / 1000.0);
            schedule(e.at + 1000, -1, kClock);
            continue;
        }
        Machine& m = *machines[e.machine];
        RaceLogic& logic = *m.logic;
        const bool wasEnabled = enabled(logic.state().timers, e.kind);
        const int scoreBefore = logic.scoreSum();
        switch (e.kind) {
            case kT1:
                m.t1Queued = false;
                logic.tickTimer1();
                break;
            case kT2:
                logic.tickTimer2();
                break;
            case kT3:
                logic.tickTimer3();
                break;
            case kAuto:
                logic.tickTimerjawabotomatis();
                break;
            case kKendali:
                logic.tickTimerkendali();
                break;
            case kPantau:
                logic.tickTimerpantau();
                break;
            case kKode:
                logic.tickTimerupdatekode();
                break;
            default:
                break;
        }
        if (wasEnabled) {
            tickUs[e.kind].push_back(tickTimer.nsecsElapsed() / 1000.0);
        }
        if (logic.scoreSum() > scoreBefore) {
            m.reached.push_back({logic.scoreSum(), e.at});
        }
        if (e.kind == kPantau && wasEnabled) {
            ++report.standingsTicks;
            if (e.machine < observers) {
                auto& mine = seen[e.machine];
                for (const auto& line : logic.standingsLines()) {
                    // Participant numbers are in the id; find the machine by its id suffix.
                    const int other =
                        line.row.participantId.section(QLatin1Char('-'), -1).toInt() - 1;
                    if (other < 0 || other >= o.participants || other == e.machine) {
                        continue;
                    }
                    const auto& reached = machines[other]->reached;
                    size_t& next = mine[other];
                    while (next < reached.size() && line.row.skor >= reached[next].first) {
                        latencies.push_back(static_cast<double>(e.at - reached[next].second));
                        ++next;
                    }
                }
            }
        }
        if (e.kind != kT1) {
            schedule(e.at + intervalOf(e.kind, o.answerEveryMs), e.machine, e.kind);
        }
        if (logic.state().timers.Timer1 && !m.t1Queued) {
            m.t1Queued = true;
            schedule(e.at + kTimer1IntervalMs, e.machine, kT1);
        }
    }
    report.wallSeconds = wall.elapsed() / 1000.0;
    report.simulatedSeconds = o.seconds;
    report.statements = store::statementCount() - statementsBefore;
    report.cpuSeconds = cpuSecondsOfProcess() - cpuBefore;

    // Count what was stored: every screen counts its answers once more, then closes.
    for (auto& m : machines) {
        m->logic->cekhasil();
        report.answersWaiting += m->logic->answersWaiting();
        report.messagesShown += m->messages.shown;
        m->logic->close();
    }
    report.answersWritten = stored;
    const store::StoredAnswers s = store::storedAnswers(db, raceCode);
    report.answerRows = s.rows;
    report.distinctAnswers = s.distinctUids;
    report.answersCounted = s.countedInRecords;
    for (int k = 0; k < kKinds; ++k) {
        report.tickUs[QString::fromLatin1(kKindNames[k])] = percentiles(tickUs[k]);
    }
    report.answerToStandingsMs = percentiles(latencies);
    report.lateMs = percentiles(late);
    return report;
}

}  // namespace zun::ctl
