// A whole group race: the session clock and one race screen per participant, each with its own
// connection, spread over worker threads that each schedule their screens' timers.
#include "Simulation.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <latch>
#include <memory>
#include <mutex>
#include <queue>
#include <random>
#include <thread>

#include "admin/SessionClock.h"
#include "config/Connection.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "race/RaceTimer.h"
#include "store/DbGateway.h"
#include "store/EntryOperations.h"
#include "store/LoginStore.h"
#include "store/Participants.h"
#include "store/RaceStore.h"
#include "store/SessionStore.h"
#include "store/SimulationStore.h"
#include "store/Sql.h"

namespace zun::ctl {

using race::kRaceTimers;
using race::RaceLogic;
using race::RaceTimer;
using race::raceTimer;
using race::RaceTimerSpec;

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

// What an event runs: a race screen's timer (its index in kRaceTimers) or the session clock.
using Kind = size_t;
constexpr Kind kClock = kRaceTimers.size();
constexpr Kind kKinds = kClock + 1;
constexpr Kind kT1 = static_cast<Kind>(RaceTimer::question);
constexpr Kind kPantau = static_cast<Kind>(RaceTimer::standings);

const char* nameOf(Kind k) {
    return k == kClock ? "clock" : kRaceTimers[k].name;
}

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
    std::unique_ptr<config::Connection> conn;
    std::unique_ptr<store::DbGateway> gateway;  // the race screen's, over conn
    std::unique_ptr<questions::SeededRandom> random;
    std::unique_ptr<store::AnswerJournal> journal;
    std::unique_ptr<RaceLogic> logic;
    bool t1Queued = false;
    // Scores this participant reached, with the moment of the answer that reached them.
    std::vector<std::pair<int, int64_t>> reached;
    // Per other participant, how many of its reached scores this screen has shown (observers).
    std::vector<size_t> seen;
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

// Automatic answering runs at the pace the simulation asks for.
int intervalOf(Kind k, int answerEveryMs) {
    return kRaceTimers[k].timer == RaceTimer::automaticAnswer ? answerEveryMs
                                                              : kRaceTimers[k].intervalMs;
}

double cpuSecondsOfProcess() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// utime + stime of another process on this machine, from /proc; -1 when unknown.
double cpuSecondsOf(int pid) {
    if (pid <= 0) {
        return -1;
    }
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The fields after the command name (which may hold blanks) start after its ")".
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return -1;
    }
    const double ticks = fields.at(11).toDouble() + fields.at(12).toDouble();
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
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

namespace {

// One thread of the load generator: its share of the screens, on connections of its own, each
// timer scheduled at its real moment. The first worker also runs the session clock.
struct Worker {
    std::vector<int> machines;  // indexes into the shared machine list
    bool runsClock = false;
    ManualClock clock;
    std::vector<double> late;         // from the moment every screen is open
    std::vector<double> openingLate;  // while the screens open
    std::vector<double> tickUs[kKinds];
    std::vector<double> latencies;
    int standingsTicks = 0;
    std::thread thread;
};

// What every worker shares; written before the threads start or guarded as noted.
struct Shared {
    // Each simulated pupil has an own database account (the server's account procedures are
    // there), as real pupils do.
    bool ownAccounts = false;
    const SimulationOptions* options = nullptr;
    QString raceCode;
    QString circuit;
    std::optional<store::CurrentPackage> package;
    QString packageCode;
    QDateTime start;  // the race's first moment on the simulated clock
    std::vector<std::unique_ptr<Machine>> machines;
    int observers = 0;
    std::latch* ready = nullptr;     // every screen loaded
    std::latch* go = nullptr;        // the common start
    std::latch* finished = nullptr;  // every worker past the race's end
    std::latch* closeNow = nullptr;  // the counters are read: close the screens
    SimulationReport* report = nullptr;
    std::mutex reportMutex;
    std::chrono::steady_clock::time_point wallStart;
    int64_t openingMs = 0;  // the screens open within this long of the start
    std::atomic<int> stored{0};
    std::mutex reachedMutex;  // guards Machine::reached across threads
    std::atomic<bool> failed{false};
    QString failure;         // why, guarded by reportMutex
    QTemporaryDir journals;  // each simulated machine keeps its answer journal here
};

QString simulatedPassword(const QString& id) {
    return QStringLiteral("sandi-") + id;
}

std::unique_ptr<Machine> makeMachine(Shared& sh, int i, const Clock& clock) {
    const SimulationOptions& o = *sh.options;
    // Simulated pupils log in with own accounts where the teacher's account could make them
    // in the simulation's database; otherwise they race over the teacher's account.
    const bool pupils = o.pupilsAccount && sh.ownAccounts;
    const QString id =
        QStringLiteral("sim%1-%2").arg(sh.raceCode).arg(i + 1, 4, 10, QLatin1Char('0'));
    auto m = std::make_unique<Machine>();
    m->app.role = Role::Client;
    m->app.activeSessionId = sh.raceCode;
    m->app.currentPackageCode = sh.packageCode;
    RaceContext& r = m->app.race;
    r.participantId = id;
    r.participantName = QStringLiteral("Peserta %1").arg(i + 1);
    r.chosenSessionId = sh.raceCode;
    r.raceRecordCode = sh.raceCode;
    r.packageCode = sh.packageCode;
    r.circuitCode = sh.circuit;
    if (sh.package) {
        r.negativesFlag = sh.package->negatives;
        r.lowerBound = sh.package->lowerBound;
        r.rangeLimit = sh.package->rangeLimit;
    }
    m->conn = std::make_unique<config::Connection>(m->messages, o.home);
    if (pupils) {
        m->conn->useAccount(config::DbAccount::Pupils,
                            config::PupilLogin{id, simulatedPassword(id)});
    }
    m->conn->bukakoneksi();
    if (!m->conn->isConnected()) {
        throw store::DbError(pupils
                                 ? QStringLiteral("a simulated pupil's own account cannot connect "
                                                  "(--teacher-account races without it)")
                                 : QStringLiteral("the server does not answer"),
                             true);
    }
    m->gateway = store::DbGateway::synchronous(*m->conn, clock);
    if (pupils) {
        // The login and the claim of the record, asked of the gateway as the participant's
        // login screen asks them.
        store::DbClient client(*m->gateway);
        bool loggedIn = false;
        client.ask<store::EntryCheck>(
            QString(), store::checkEntryLogin(id, simulatedPassword(id), false),
            [&](const store::Answer<store::EntryCheck>& a) {
                loggedIn = a.outcome.done() && a.value.participant.has_value();
            });
        if (!loggedIn) {
            throw store::DbError(QStringLiteral("the login of %1 was refused").arg(id), false);
        }
        r.screenUid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        bool claimed = false;
        client.ask<store::RecordClaim>(QString(), store::claimRecord(sh.raceCode, id, r.screenUid),
                                       [&](const store::Answer<store::RecordClaim>& a) {
                                           claimed = a.outcome.done() && a.value.claimed;
                                       });
        if (!claimed) {
            throw store::DbError(QStringLiteral("the record of %1 could not be claimed").arg(id),
                                 false);
        }
    }
    m->random = std::make_unique<questions::SeededRandom>(o.seed * 1000003 + i);
    m->journal = std::make_unique<store::AnswerJournal>(
        sh.journals.filePath(QStringLiteral("%1.journal").arg(i)));
    m->logic = std::make_unique<RaceLogic>(
        race::RaceDeps{*m->gateway, m->app, m->messages, clock, *m->random, ',', *m->journal});
    QObject::connect(m->logic.get(), &RaceLogic::answerStored, [&sh] { ++sh.stored; });
    return m;
}

void runWorker(Shared& sh, Worker& w) {
    const SimulationOptions& o = *sh.options;
    w.clock.set(sh.start);
    try {
        for (int i : w.machines) {
            sh.machines[i] = makeMachine(sh, i, w.clock);
        }
    } catch (const store::DbError& e) {
        const std::lock_guard lock(sh.reportMutex);
        sh.failure = QString::fromUtf8(e.what());
        sh.failed = true;
    }
    if (sh.failed) {
        // No race: the others are told through the latches, and the screens made so far close.
        sh.ready->count_down();
        sh.go->wait();
        sh.finished->count_down();
        sh.closeNow->wait();
        for (int i : w.machines) {
            sh.machines[i].reset();
        }
        return;
    }
    CountingMessages clockMessages;
    std::unique_ptr<config::Connection> clockConn;
    AppState adminApp;
    adminApp.role = Role::Server;
    adminApp.activeSessionId = sh.raceCode;
    std::unique_ptr<store::DbGateway> clockGateway;
    std::unique_ptr<admin::SessionClock> sessionClock;
    if (w.runsClock) {
        clockConn = std::make_unique<config::Connection>(clockMessages, o.home);
        clockConn->bukakoneksi();
        clockGateway = store::DbGateway::synchronous(*clockConn, w.clock);
        sessionClock = std::make_unique<admin::SessionClock>(adminApp, w.clock, *clockGateway);
        // One second per tick: the simulated clock of a fast run is not the server's.
        sessionClock->countTicks();
        sessionClock->start(0);
    }

    std::priority_queue<Event, std::vector<Event>, std::greater<>> queue;
    uint64_t seq = 0;
    std::mt19937_64 phase(o.seed * 7919 +
                          static_cast<uint64_t>(w.machines.empty() ? 0 : w.machines[0]));
    auto schedule = [&](int64_t at, int machine, Kind k) { queue.push({at, seq++, machine, k}); };
    for (int i : w.machines) {
        sh.machines[i]->logic->load();
        // Pupils open their screens at different moments (spread over sh.openingMs), so the
        // machines do not tick in step; one screen's timers all start at its opening, as the
        // window starts them together (each first fires one interval later), and keep that
        // phase.
        const int64_t opened = static_cast<int64_t>(phase() % static_cast<uint64_t>(sh.openingMs));
        for (Kind k = 0; k < kClock; ++k) {
            if (k != kT1) {  // one question per enabling: queued when enabled
                schedule(opened + intervalOf(k, o.answerEveryMs), i, k);
            }
        }
        if (sh.machines[i]->logic->state().timers.question) {
            sh.machines[i]->t1Queued = true;
            schedule(opened + intervalOf(kT1, o.answerEveryMs), i, kT1);
        }
    }
    if (w.runsClock) {
        schedule(1000, -1, kClock);
    }
    sh.ready->count_down();
    sh.go->wait();
    if (sh.failed) {
        sh.finished->count_down();
        sh.closeNow->wait();
        for (int i : w.machines) {
            sh.machines[i]->logic->close();
            sh.machines[i].reset();
        }
        return;
    }

    const int64_t endMs = static_cast<int64_t>(o.seconds) * 1000;
    QElapsedTimer tickTimer;
    auto wallMs = [&] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now() - sh.wallStart)
            .count();
    };
    while (!queue.empty() && queue.top().at <= endMs) {
        const Event e = queue.top();
        queue.pop();
        if (o.realTime) {
            const int64_t ahead = e.at - wallMs();
            if (ahead > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(ahead));
            }
            (e.at < sh.openingMs ? w.openingLate : w.late)
                .push_back(static_cast<double>(std::max<int64_t>(0, -ahead)));
        }
        w.clock.set(sh.start.addMSecs(e.at));
        tickTimer.start();
        if (e.kind == kClock) {
            sessionClock->tick();
            w.tickUs[kClock].push_back(tickTimer.nsecsElapsed() / 1000.0);
            schedule(e.at + 1000, -1, kClock);
            continue;
        }
        Machine& m = *sh.machines[e.machine];
        RaceLogic& logic = *m.logic;
        const RaceTimerSpec& timer = kRaceTimers[e.kind];
        const bool wasEnabled = logic.state().timers.*timer.runs;
        const int scoreBefore = logic.scoreSum();
        if (e.kind == kT1) {
            m.t1Queued = false;
        }
        (logic.*timer.tick)();
        if (wasEnabled) {
            w.tickUs[e.kind].push_back(tickTimer.nsecsElapsed() / 1000.0);
        }
        if (logic.scoreSum() > scoreBefore) {
            // Wall time of the answer, so the latency is what a pupil would see.
            const std::lock_guard lock(sh.reachedMutex);
            m.reached.push_back({logic.scoreSum(), o.realTime ? wallMs() : e.at});
        }
        if (e.kind == kPantau && wasEnabled) {
            ++w.standingsTicks;
            if (e.machine < sh.observers) {
                const int64_t now = o.realTime ? wallMs() : e.at;
                auto& mine = m.seen;
                const std::lock_guard lock(sh.reachedMutex);
                for (const auto& line : logic.standingsLines()) {
                    // Participant numbers are in the id; find the machine by its id suffix.
                    const int other =
                        line.row->participantId.section(QLatin1Char('-'), -1).toInt() - 1;
                    if (other < 0 || other >= o.participants || other == e.machine) {
                        continue;
                    }
                    const auto& reached = sh.machines[other]->reached;
                    size_t& next = mine[other];
                    while (next < reached.size() && line.row->skor >= reached[next].first) {
                        w.latencies.push_back(static_cast<double>(now - reached[next].second));
                        ++next;
                    }
                }
            }
        }
        if (e.kind != kT1) {
            schedule(e.at + intervalOf(e.kind, o.answerEveryMs), e.machine, e.kind);
        }
        if (logic.state().timers.question && !m.t1Queued) {
            m.t1Queued = true;
            schedule(e.at + intervalOf(kT1, o.answerEveryMs), e.machine, kT1);
        }
    }
    sh.finished->count_down();
    sh.closeNow->wait();
    // Every screen counts its answers once more and closes, on this thread: its connection
    // belongs to it.
    for (int i : w.machines) {
        Machine& m = *sh.machines[i];
        m.logic->countAnswers();
        const std::lock_guard lock(sh.reportMutex);
        sh.report->answersWaiting += m.logic->answersWaiting();
        sh.report->messagesShown += m.messages.shown;
    }
    for (int i : w.machines) {
        sh.machines[i]->logic->close();
        sh.machines[i]->logic.reset();
        sh.machines[i]->gateway.reset();
        sh.machines[i]->conn.reset();
    }
    sessionClock.reset();
    clockGateway.reset();
    clockConn.reset();
}

}  // namespace

SimulationReport runSimulation(const SimulationOptions& o) {
    SimulationReport report;
    report.participants = o.participants;
    report.threads = std::clamp(o.threads, 1, std::max(1, o.participants));
    CountingMessages adminMessages;
    config::Connection admin(adminMessages, o.home);
    admin.bukakoneksi();
    if (!admin.isConnected()) {
        throw store::DbError(QStringLiteral("the configured server does not answer"), true);
    }

    Shared sh;
    sh.options = &o;
    sh.circuit = QStringLiteral("SIMOVAL");
    sh.start = QDateTime::currentDateTime();
    store::SimulatedRacePlan plan;
    plan.codePrefix = QStringLiteral("G-");
    plan.circuit = sh.circuit;
    plan.track = ovalTrack(std::max(200, o.seconds + 100));
    plan.lama = o.seconds / 60 + 2;
    plan.startClock = clockText(sh.start.time());
    plan.participants = o.participants;
    plan.pupil = [](const QString& raceCode, int i) {
        return store::SamplePupil{
            QStringLiteral("sim%1-%2").arg(raceCode).arg(i + 1, 4, 10, QLatin1Char('0')),
            QStringLiteral("Peserta %1").arg(i + 1), i % 10};
    };
    if (o.pupilsAccount) {
        plan.password = simulatedPassword;
    }
    store::SimulatedRace race = store::prepareSimulatedRace(admin.database(), plan);
    sh.raceCode = race.raceCode;
    sh.package = std::move(race.package);
    sh.packageCode = race.packageCode;
    sh.ownAccounts = race.ownAccounts;
    report.raceCode = sh.raceCode;
    sh.machines.resize(static_cast<size_t>(o.participants));
    // Observers whose standings are checked for every other participant's progress.
    sh.observers = std::min(o.participants, 8);
    sh.openingMs = std::max(o.answerEveryMs, raceTimer(RaceTimer::counts).intervalMs);

    std::vector<Worker> workers(static_cast<size_t>(report.threads));
    for (int i = 0; i < o.participants; ++i) {
        workers[static_cast<size_t>(i % report.threads)].machines.push_back(i);
    }
    workers[0].runsClock = true;
    std::latch ready(report.threads);
    std::latch go(1);
    std::latch finished(report.threads);
    std::latch closeNow(1);
    sh.ready = &ready;
    sh.go = &go;
    sh.finished = &finished;
    sh.closeNow = &closeNow;
    sh.report = &report;
    for (auto& w : workers) {
        w.thread = std::thread([&sh, &w] { runWorker(sh, w); });
    }
    ready.wait();
    if (sh.failed) {
        go.count_down();
        finished.wait();
        closeNow.count_down();
        for (auto& w : workers) {
            w.thread.join();
        }
        store::endSimulatedSession(admin.database(), sh.raceCode);
        throw store::DbError(sh.failure, false);
    }
    for (auto& m : sh.machines) {
        m->seen.assign(static_cast<size_t>(o.participants), 0);
    }

    sh.wallStart = std::chrono::steady_clock::now();
    go.count_down();
    // A real-time run is measured from the moment every screen is open (the first rounds of
    // a screen read everything); a fast run as a whole.
    if (o.realTime && sh.openingMs < int64_t{o.seconds} * 1000) {
        std::this_thread::sleep_until(sh.wallStart + std::chrono::milliseconds(sh.openingMs));
        report.openingSeconds = static_cast<double>(sh.openingMs) / 1000.0;
    }
    const store::ServerCounters serverBefore = store::serverCounters(admin.database());
    const uint64_t statementsBefore = store::statementCount();
    const double cpuBefore = cpuSecondsOfProcess();
    const double serverCpuBefore = cpuSecondsOf(o.serverPid);
    QElapsedTimer wall;
    wall.start();
    finished.wait();
    report.wallSeconds = wall.elapsed() / 1000.0;
    report.simulatedSeconds = o.seconds - report.openingSeconds;
    report.statements = store::statementCount() - statementsBefore;
    report.cpuSeconds = cpuSecondsOfProcess() - cpuBefore;
    const double serverCpuAfter = cpuSecondsOf(o.serverPid);
    if (serverCpuBefore >= 0 && serverCpuAfter >= 0) {
        report.serverCpuSeconds = serverCpuAfter - serverCpuBefore;
    }
    const store::ServerCounters serverAfter = store::serverCounters(admin.database());
    report.serverQuestions = serverAfter.questions - serverBefore.questions;
    report.serverCommands = serverAfter.commands() - serverBefore.commands();
    report.serverStatementResets = serverAfter.stmtResets - serverBefore.stmtResets;

    closeNow.count_down();
    for (auto& w : workers) {
        w.thread.join();
    }
    report.answersWritten = sh.stored.load();
    const store::StoredAnswers s = store::storedAnswers(admin.database(), sh.raceCode);
    report.answerRows = s.rows;
    report.distinctAnswers = s.distinctUids;
    report.answersCounted = s.countedInRecords;
    store::endSimulatedSession(admin.database(), sh.raceCode);

    std::vector<double> tickUs[kKinds];
    std::vector<double> late;
    std::vector<double> openingLate;
    std::vector<double> latencies;
    for (auto& w : workers) {
        report.standingsTicks += w.standingsTicks;
        late.insert(late.end(), w.late.begin(), w.late.end());
        openingLate.insert(openingLate.end(), w.openingLate.begin(), w.openingLate.end());
        latencies.insert(latencies.end(), w.latencies.begin(), w.latencies.end());
        for (Kind k = 0; k < kKinds; ++k) {
            tickUs[k].insert(tickUs[k].end(), w.tickUs[k].begin(), w.tickUs[k].end());
        }
    }
    for (Kind k = 0; k < kKinds; ++k) {
        report.tickUs[QString::fromLatin1(nameOf(k))] = percentiles(tickUs[k]);
    }
    report.answerToStandingsMs = percentiles(latencies);
    report.lateMs = percentiles(late);
    report.openingLateMs = percentiles(openingLate);
    return report;
}

}  // namespace zun::ctl
