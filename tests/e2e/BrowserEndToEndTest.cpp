// Pupils racing from real headless browsers through the race web service give the same race
// as pupils racing on the desktop program: the teacher's program runs the race both times,
// the same scripted answers are given, and what the database, the class results and the
// teacher's screens hold afterwards is compared. The browser run also kills a browser and the
// service in the middle of the race.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include "EndToEnd.h"
#include "admin/ClassResults.h"
#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "store/ClassResultsStore.h"
#include "store/ViewerAccount.h"

namespace zun::testing {
namespace {

const QString kRace = QStringLiteral("G-0001");

// One pupil of the scripted race: R a right answer, W a wrong one, S a skip.
struct Pupil {
    QString id;
    QString name;
    QString steps;
    // The browser's window (a phone, a tablet, a lab monitor).
    int width;
    int height;
};

// With limits of three wrong answers and three skips and four right answers to the finish:
// one finisher, one out by the wrong answers, one who races until the time is up.
const std::vector<Pupil> kPupils = {
    {"ani", "Ani", "RWSRRR", 360, 740},
    {"budi", "Budi", "RSWWW", 768, 1024},
    {"citra", "Citra", "RRWSR", 1366, 768},
};
constexpr int kTimeUpPupil = 2;

bool browserAvailable() {
    if (!QFile::exists("/usr/bin/chromium") || !QFile::exists("/usr/bin/chromedriver")) {
        return false;
    }
    QProcess python;
    python.start("/usr/bin/python3", {"-c", "import selenium"});
    return python.waitForFinished(30000) && python.exitCode() == 0;
}

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
    return probe.serverPort();
}

// The race web service, started and killed as a process.
class WebService {
  public:
    WebService(QString home, quint16 port) : home_(std::move(home)), port_(port) {}
    ~WebService() { kill(); }

    bool start() {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ZUN_HOME", home_);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process_.setProcessEnvironment(env);
        process_.start(ZUN_WEB_PROGRAM,
                       {"--port", QString::number(port_), "--address", "127.0.0.1"});
        QDeadlineTimer deadline(30000);
        QByteArray out;
        while (!out.contains("siswa membuka") && !deadline.hasExpired() &&
               process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(500);
            out += process_.readAllStandardOutput();
        }
        return out.contains("siswa membuka");
    }
    // SIGKILL: nothing is closed or saved beyond what was on disk.
    void kill() {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

  private:
    QString home_;
    quint16 port_;
    QProcess process_;
};

// What one run of the race leaves, with ids, times and speeds left out.
struct RaceResult {
    QStringList answerRows;    // per pupil: each answer's mark, in the order given
    QStringList records;       // per pupil: the race record's ending and counts
    QStringList classResults;  // the class results' lines
    QString standings;         // the teacher's race view's standings
    QString teacherGrid;       // the administrator's screen's results after the race
    QStringList boxes;         // per pupil: the messages shown
};

class BrowserEndToEnd : public EndToEnd {
  protected:
    void addPupils() {
        addPupil("guru", "Guru", 9);
        for (size_t i = 0; i < kPupils.size(); ++i) {
            addPupil(kPupils[i].id, kPupils[i].name, static_cast<int>(i));
        }
    }

    // The teacher's program starts the group race of the three pupils.
    std::unique_ptr<ProgramProcess> startTeacher(int waitSeconds) {
        auto admin = std::make_unique<ProgramProcess>("teacher", newHome());
        enter(*admin, "guru", "Berkelompok", "Server");
        admin->ok("wait frmPaket");
        admin->ok("set txt_maxsalah 3");
        admin->ok("set txt_maxbypass 3");
        QStringList ids, names;
        for (const Pupil& p : kPupils) {
            ids << p.id;
            names << p.name;
        }
        startGroupRace(*admin, ids, names, waitSeconds);
        return admin;
    }

    // The pupil's next question, once it is on show (a repeat of the one before may be the
    // next one not yet shown).
    static QString nextQuestion(ProgramProcess& p, const QString& previous) {
        const QString op = p.ok("waittext Label2 ^[-+x]$ 30000");
        QString question = p.ok("get Label1") + " " + op + " " + p.ok("get Label3");
        if (question == previous) {
            p.send("waitchange Label1 1500");
            question = p.ok("get Label1") + " " + op + " " + p.ok("get Label3");
        }
        return question;
    }

    // Gives the steps (R, W, S) on the race screen p, desktop or browser alike; after is
    // called with the number of steps given so far.
    static void play(ProgramProcess& p, const QString& steps,
                     const std::function<void(int)>& after = {}) {
        QString previous;
        for (int i = 0; i < steps.size() && !p.failed(); ++i) {
            previous = nextQuestion(p, previous);
            if (steps[i] == QLatin1Char('S')) {
                p.ok("key Text2 Down");
            } else {
                const QStringList parts = previous.split(' ');
                ASSERT_EQ(parts.size(), 3) << previous.toStdString();
                const int a = parts[0].toInt(), b = parts[2].toInt();
                const int right = parts[1] == "+" ? a + b : parts[1] == "-" ? a - b : a * b;
                p.ok("set Text2 " +
                     QString::number(steps[i] == QLatin1Char('R') ? right : right + 1));
                p.ok("key Text2 Return");
            }
            if (after) {
                after(i + 1);
            }
            // The counts show this step before the next is given (not after the last: the
            // race may have ended with it), so that every warning the counting raises is
            // raised the same way in every run.
            if (i + 1 < steps.size()) {
                const QString counted = QString::number(steps.left(i + 1).count(steps[i]));
                const char* tile = steps[i] == QLatin1Char('R')   ? "lbbenar"
                                   : steps[i] == QLatin1Char('W') ? "lbsalah"
                                                                  : "lbskip";
                p.ok(QStringLiteral("waittext %1 ^%2$ 20000").arg(tile, counted));
                if (steps[i] == QLatin1Char('W')) {
                    // The warning before the last wrong answer comes with the counting of the
                    // 800 ms steps: two of them after the count was shown (the elapsed time
                    // moves with them).
                    p.ok("waitchange Label7 5000");
                    p.ok("waitchange Label7 5000");
                }
            }
        }
    }

    // The pupils still racing run out of time: the session's clock is moved on until 4 s
    // are left.
    void endTheTime() {
        const int lama = store::scalar(db(), "SELECT lama FROM t_penyisihan").toInt();
        store::execute(
            db(), "UPDATE t_penyisihan SET clock_start = NOW(3) - INTERVAL ? SECOND, paused_ms = 0",
            {lama * 60 - 4});
    }

    // Waits (bounded) until the pupil's record holds an ending: the screen writes it when it
    // shows the box, and the write may still be on its way.
    void waitForEnding(const QString& id) {
        QElapsedTimer written;
        written.start();
        while (written.elapsed() < 15000 &&
               !QStringList{"Finish", "Out", "Game Over"}.contains(
                   store::scalar(db(), "SELECT keterangan FROM t_race WHERE id_peserta = ?", {id})
                       .toString())) {
            QThread::msleep(100);
        }
    }

    // What the race left, read once every pupil has ended.
    RaceResult resultOf(ProgramProcess& admin, const std::vector<ProgramProcess*>& pupils) {
        RaceResult r;
        for (size_t i = 0; i < kPupils.size(); ++i) {
            const QString& id = kPupils[i].id;
            waitForEnding(id);
            store::Rows rows = store::query(db(),
                                            "SELECT ket, nilai, bypass FROM t_det_race WHERE "
                                            "id_race_det = ? AND id_peserta = ? ORDER BY id",
                                            {kRace, id});
            QStringList marks;
            while (rows.next()) {
                marks << rows.value(0).toString() + "/" + rows.value(1).toString() + "/" +
                             rows.value(2).toString();
            }
            r.answerRows << id + ": " + marks.join(' ');
            store::Rows rec = store::query(db(),
                                           "SELECT Status, keterangan, skor, benar, salah, "
                                           "tot_bypass, totalsoal, ijin FROM t_race WHERE "
                                           "id_race_det = ? AND id_peserta = ?",
                                           {kRace, id});
            QStringList fields;
            while (rec.next()) {
                for (int c = 0; c < 8; ++c) {
                    fields << rec.value(c).toString();
                }
            }
            r.records << id + ": " + fields.join(' ');
            // Every message written so far is read (a finished desktop program ends).
            pupils[i]->waitForExit(2000);
            r.boxes << id + ": " + pupils[i]->boxes().mid(raceBoxesFrom[i]).join(" | ");
        }
        const admin::ClassResults results =
            admin::buildClassResults(store::classRaceData(db(), kRace));
        for (const admin::ClassResultRow& row : results.rows) {
            QStringList kinds;
            for (const admin::KindShare& k : row.kinds) {
                kinds << QStringLiteral("%1/%2").arg(k.right).arg(k.asked);
            }
            r.classResults << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                                  .arg(row.rank)
                                  .arg(row.participantId, row.name)
                                  .arg(row.score)
                                  .arg(row.right)
                                  .arg(row.wrong)
                                  .arg(row.skipped)
                                  .arg(row.ending, kinds.join(','));
        }
        r.standings = withoutTimes(admin.ok("get Form1.List2"));
        admin.ok("click Form1.Command1");
        admin.ok("gone Form1");
        admin.ok("wait frmPaket");
        r.teacherGrid = gridWithoutTimes(admin.ok("waittext DataGrid1 Citra 10000"));
        return r;
    }

    // The results grid without the columns that differ from run to run: the time, the
    // speed and whether the pupil's screen is still open.
    static QString gridWithoutTimes(const QString& grid) {
        QStringList lines;
        for (const QString& line : grid.split(QStringLiteral("\\n"))) {
            QStringList cells = line.split(QLatin1Char('\t'));
            for (int column : {10, 8, 2}) {
                if (column < cells.size()) {
                    cells.removeAt(column);
                }
            }
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Times, dates and speeds differ from run to run.
    static QString withoutTimes(QString text) {
        static const QRegularExpression times(
            QStringLiteral(R"(\d{4}-\d\d-\d\d|\d\d/\d\d/\d{4}|\d{1,2}:\d\d(:\d\d)?(\.\d+)?)"));
        static const QRegularExpression decimals(QStringLiteral(R"(\d+[.,]\d+)"));
        text.replace(times, QStringLiteral("T"));
        text.replace(decimals, QStringLiteral("D"));
        return text;
    }

    // The race with three desktop programs.
    RaceResult desktopRace() {
        addPupils();
        auto admin = startTeacher(3);
        std::vector<std::unique_ptr<ProgramProcess>> clients;
        for (const Pupil& p : kPupils) {
            clients.push_back(std::make_unique<ProgramProcess>("desktop " + p.id, newHome()));
            joinGroupRace(*clients.back(), p.id);
        }
        raceBoxesFrom.clear();
        for (size_t i = 0; i < kPupils.size(); ++i) {
            clients[i]->ok("wait Form1 60000");
            raceBoxesFrom.push_back(clients[i]->boxes().size());
            play(*clients[i], kPupils[i].steps);
        }
        endTheTime();
        EXPECT_TRUE(clients[kTimeUpPupil]->waitForBox("Waktu ujian telah habis xxx", 20000))
            << clients[kTimeUpPupil]->log().toStdString();
        std::vector<ProgramProcess*> pupils;
        for (auto& c : clients) {
            pupils.push_back(c.get());
        }
        return resultOf(*admin, pupils);
    }

    // The service's home: the viewer account the server's set-up makes, with a random
    // password, for the race's one shared read and the projector page.
    QString serviceHome() {
        const QString home = newHome();
        const config::ConnectionSettings settings = config::readConnectionSettings(home);
        const QString password = store::newViewerPassword();
        store::installViewerAccount(db(), kDatabase, settings.viewerUser, password, false);
        const QString ini = config::configIniPath(home);
        const QString web = QString::fromLatin1(config::kWebSection);
        config::tulisini(web, QString::fromLatin1(config::kKeyViewerUser), settings.viewerUser,
                         ini);
        config::tulisini(web, QString::fromLatin1(config::kKeyViewerPassword), password, ini);
        return home;
    }

    // The same race with three browsers. The first pupil's service is killed and started
    // again right after an answer was taken; the third pupil's browser is killed and opened
    // again in the middle of the race.
    RaceResult browserRace(const QString& shots) {
        addPupils();
        // Long enough a wait for the browsers to start and show the waiting room.
        auto admin = startTeacher(25);
        WebService service(serviceHome(), freePort());
        EXPECT_TRUE(service.start());
        std::vector<std::unique_ptr<ProgramProcess>> browsers;
        for (const Pupil& p : kPupils) {
            const QString profile = profiles.filePath(p.id);
            browsers.push_back(std::make_unique<ProgramProcess>(
                "browser " + p.id,
                ProgramProcess::Command{
                    "/usr/bin/python3",
                    {QStringLiteral(ZUN_BROWSER_PUPIL), service.url(), QString::number(p.width),
                     QString::number(p.height), profile}},
                profiles.path(), QStringList{"ZUN_BROWSER_SHOTS=" + shots}));
            ProgramProcess& b = *browsers.back();
            const QString size = QStringLiteral("%1x%2").arg(p.width).arg(p.height);
            b.ok("wait login 60000");
            b.ok("shot " + shots + "/login-" + size + ".png");
            b.ok("set user " + p.id);
            b.ok("set password " + p.id + "-pw");
            b.ok("click loginButton");
        }
        raceBoxesFrom.clear();
        for (size_t i = 0; i < kPupils.size(); ++i) {
            ProgramProcess& b = *browsers[i];
            const QString size =
                QStringLiteral("%1x%2").arg(kPupils[i].width).arg(kPupils[i].height);
            if (i == 0) {
                b.ok("wait waiting 30000");
                b.ok("shot " + shots + "/waiting-" + size + ".png");
            }
            b.ok("wait race 60000");
            raceBoxesFrom.push_back(b.boxes().size());
            std::function<void(int)> after;
            if (i == 0) {
                // Killed right after the second answer was taken (the next question is on
                // show): the journal on the service's disk holds it.
                after = [&](int given) {
                    if (given != 2) {
                        return;
                    }
                    b.send("waitchange Label1 5000");
                    service.kill();
                    b.ok("wait reconnect 10000");
                    b.ok("shot " + shots + "/reconnect-" + size + ".png");
                    ASSERT_TRUE(service.start());
                    b.ok("gone reconnect 60000");
                    b.ok("wait race 30000");
                };
            } else if (i == kTimeUpPupil) {
                after = [&](int given) {
                    if (given != 2) {
                        return;
                    }
                    b.ok("waittext lbbenar ^2$ 20000");
                    b.ok("shot " + shots + "/race-" + size + ".png");
                    b.ok("kill");
                    b.ok("reopen");
                    // Its own race again, without logging in.
                    b.ok("wait race 60000");
                    b.ok("gone login 1000");
                    b.ok("waittext lbbenar ^2$ 20000");
                };
            }
            play(b, kPupils[i].steps, after);
            if (i == 1) {
                b.ok("shot " + shots + "/race-" + size + ".png");
            }
        }
        endTheTime();
        EXPECT_TRUE(browsers[kTimeUpPupil]->waitForBox("Waktu ujian telah habis xxx", 20000))
            << browsers[kTimeUpPupil]->log().toStdString();
        browsers[0]->ok("open /kelas");
        browsers[0]->ok("wait ranking 30000");
        browsers[0]->ok("waittext ranking Citra 30000");
        browsers[0]->ok("shot " + shots + "/kelas-360x740.png");
        std::vector<ProgramProcess*> pupils;
        for (auto& b : browsers) {
            pupils.push_back(b.get());
        }
        return resultOf(*admin, pupils);
    }

    QTemporaryDir profiles;
    // Per pupil: the messages shown before the race screen (the desktop's entry screen has
    // its own) are not compared.
    std::vector<qsizetype> raceBoxesFrom;
};

TEST_F(BrowserEndToEnd, threeBrowserPupilsRaceAsThreeDesktopPupilsDoAndSurviveKills) {
    if (!browserAvailable()) {
        GTEST_SKIP() << "chromium, chromium-driver or python3-selenium missing";
    }
    // Where the page's screenshots go (looked at by whoever changes the page).
    const QString shots = qEnvironmentVariable("ZUN_WEB_SHOTS", profiles.filePath("shots"));
    QDir().mkpath(shots);

    const RaceResult desktop = desktopRace();
    ASSERT_FALSE(HasFailure());
    startFreshServer();
    const RaceResult browser = browserRace(shots);

    // The race as scripted: one finisher, one out, one whose time ran out.
    EXPECT_TRUE(desktop.records[0].contains("Finish")) << desktop.records[0].toStdString();
    EXPECT_TRUE(desktop.records[1].contains("Out")) << desktop.records[1].toStdString();
    EXPECT_TRUE(desktop.records[2].contains("Game Over")) << desktop.records[2].toStdString();

    const auto text = [](const QStringList& lines) { return lines.join('\n').toStdString(); };
    EXPECT_EQ(text(browser.answerRows), text(desktop.answerRows));
    EXPECT_EQ(text(browser.records), text(desktop.records));
    EXPECT_EQ(text(browser.classResults), text(desktop.classResults));
    EXPECT_EQ(browser.standings.toStdString(), desktop.standings.toStdString());
    EXPECT_EQ(browser.teacherGrid.toStdString(), desktop.teacherGrid.toStdString());
    EXPECT_EQ(text(browser.boxes), text(desktop.boxes));
}

}  // namespace
}  // namespace zun::testing
