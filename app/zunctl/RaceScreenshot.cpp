// zunctl screenshot race [--participants N] [--display WxH] [--prepared]: the race screen in
// the middle of a race. A throwaway database on the configured server holds a group session
// in which every participant has answered for a while through the real race logic; the
// configured database itself is never touched. --prepared (or a server that does not
// answer) shows a prepared state instead; --paused shows it paused, with its message;
// --question CODE shows the prepared state with a question the engine makes for that package
// code (for example T-Q-M, a missing operand among decimals), its answer box empty.
// --watching shows the teacher's view of the group race, which watches and takes no answers.
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "Command.h"
#include "PreparedRaceState.h"
#include "ScreenshotRace.h"
#include "Screenshots.h"
#include "admin/SessionClock.h"
#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "config/Ini.h"
#include "questions/Generator.h"
#include "questions/Random.h"
#include "race/RaceLogic.h"
#include "store/DbGateway.h"
#include "store/Schema.h"
#include "store/SimulationStore.h"
#include "store/Sql.h"
#include "ui/RaceScreenWidget.h"

namespace zun::ctl {
namespace {

const QString kRace = QStringLiteral("G-0001");
const QStringList kNames = {"Ani",  "Budi", "Citra", "Dewi", "Eko",     "Fajar",
                            "Gita", "Hadi", "Intan", "Joko", "Kartika", "Lukman"};
constexpr int kOwn = 2;  // the participant at the screen

QString nameOf(int i) {
    return kNames.value(i % kNames.size()) + (i >= kNames.size() ? QString::number(i) : QString());
}

void fillRaceContext(AppState& app, int i) {
    fillPupilRaceContext(app, kRace, i, nameOf(i));
}

void typeInto(QLineEdit* box, const QString& text, int key) {
    box->setText(QString());
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
    if (key != 0) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(box, &press);
    }
}

QImage renderFromDatabase(int participants, QSize display, bool watching) {
    QTextStream err(stderr);
    QuietMessages quiet;
    config::ConnectionSettings settings = config::readConnectionSettings(config::homeFolder());
    settings.databaseName =
        QStringLiteral("zun_screenshot_%1").arg(QCoreApplication::applicationPid());
    QTemporaryDir home;
    config::writeConnectionSettings(home.path(), settings);
    try {
        store::createDatabaseIfMissing(settings);
    } catch (const store::DbError& e) {
        err << "screenshot race: no database server (" << e.what()
            << "); showing a prepared state\n";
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
            pupils.push_back({QStringLiteral("p%1").arg(i), nameOf(i), i % 10});
        }
        store::prepareSampleRace(conn.database(), kRace, 10, 99, pupils);
        // Half a minute of the session clock.
        ManualClock clock;
        AppState admin;
        admin.role = Role::Server;
        admin.activeSessionId = kRace;
        const auto clockGateway = store::DbGateway::synchronous(conn, clock);
        admin::SessionClock sessionClock(admin, clock, *clockGateway);
        sessionClock.countTicks();
        sessionClock.start(0);
        for (int s = 0; s < 30; ++s) {
            clock.advanceSeconds(1);
            sessionClock.tick();
        }
        // Everybody else answers through their own race screen logic.
        questions::SeededRandom random(11);
        for (int i = 0; i < participants; ++i) {
            if (i == kOwn && !watching) {
                continue;
            }
            AppState app;
            fillRaceContext(app, i);
            store::AnswerJournal journal(home.filePath(QStringLiteral("%1.journal").arg(i)));
            const auto gateway = store::DbGateway::synchronous(conn, clock);
            race::RaceLogic other({*gateway, app, quiet, clock, random, '.', journal});
            other.load();
            const int answers = std::max(1, 18 - 3 * i + static_cast<int>(random.next() * 4));
            for (int k = 0; k < answers; ++k) {
                other.tickQuestion();
                const bool right = k % 5 != 4;
                other.setAnswerText(QString::number(rightAnswer(other.state()) + (right ? 0 : 1)));
                other.answerKeyDown(race::kKeyEnter);
            }
            clock.advanceMs(800);
            other.tickCounts();
            other.tickRemainingTime();
            other.close();
        }
        // The participant at this screen answers through the widget.
        AppState app;
        fillRaceContext(app, kOwn);
        if (watching) {
            // The teacher's machine, whose logged-in user races in nobody's place.
            app.role = Role::Server;
            app.race.participantId = QStringLiteral("guru");
            app.race.participantName = QStringLiteral("Guru");
        }
        store::AnswerJournal journal(store::AnswerJournal::fileIn(home.path()));
        const auto gateway = store::DbGateway::synchronous(conn, clock);
        race::RaceLogic logic({*gateway, app, quiet, clock, random, '.', journal});
        ui::RaceScreenWidget screen(logic);
        screen.load(display);
        for (int k = 0; k < (watching ? 0 : 12); ++k) {
            screen.tick(race::RaceTimer::question);
            const long want = rightAnswer(logic.state()) + (k == 6 ? 1 : 0);
            typeInto(screen.answerBox(), QString::number(want),
                     k == 9 ? Qt::Key_Down : Qt::Key_Return);
        }
        clock.advanceMs(800);
        // Two rounds of the screen's timers: counts, clock, standings (the second round
        // draws with the line width set after the first car), then the next question.
        for (race::RaceTimer t :
             {race::RaceTimer::counts, race::RaceTimer::control, race::RaceTimer::package,
              race::RaceTimer::standings, race::RaceTimer::remainingTime, race::RaceTimer::counts,
              race::RaceTimer::standings, race::RaceTimer::remainingTime,
              race::RaceTimer::question}) {
            screen.tick(t);
        }
        if (!watching) {
            typeInto(screen.answerBox(), QString::number(rightAnswer(logic.state())), 0);
        }
        image = renderWidget(screen);
        for (const race::RaceTimerSpec& spec : race::kRaceTimers) {
            screen.timer(spec.timer)->stop();
        }
    } catch (const store::DbError& e) {
        err << "screenshot race: " << e.what() << "; showing a prepared state\n";
        image = QImage();
    }
    try {
        store::dropDatabase(settings);
    } catch (const store::DbError&) {
        // Nothing more to clean up on a server that went away.
    }
    return image;
}

// The prepared state with a question of that package code made by the question engine.
void showGeneratedQuestion(race::RaceScreenState& state, const QString& code) {
    questions::SeededRandom random(3);
    const questions::TickResult t = questions::questionTick(
        {code.toStdString(), "1", "100", 0}, questions::QuestionState{}, ',', random);
    const auto q = [](const std::string& text) { return QString::fromStdString(text); };
    state.packageCode = code;
    state.firstOperand = q(t.state.display.Label1);
    state.operatorText = q(t.state.display.Label2);
    state.secondOperand = q(t.state.display.Label3);
    state.equalsSign = q(t.state.display.Label5);
    state.afterAnswer = q(t.state.display.lbbelakang);
    state.afterAnswerSmall = t.state.display.lbbelakangSmall;
    state.answerText.clear();
}

QImage renderRace(const QStringList& args) {
    const int participants = std::clamp(
        option(args, QStringLiteral("--participants"), QStringLiteral("6")).toInt(), 1, 40);
    // The display the screen adapts to: its design size unless asked otherwise.
    const QStringList wh =
        option(args, QStringLiteral("--display"), QStringLiteral("800x600")).split('x');
    const QSize display(wh.value(0).toInt(), wh.value(1).toInt());
    const bool paused = hasFlag(args, QStringLiteral("--paused"));
    const QString question = option(args, QStringLiteral("--question"));
    const bool watching = hasFlag(args, QStringLiteral("--watching"));
    if (!paused && question.isEmpty() && !hasFlag(args, QStringLiteral("--prepared"))) {
        const QImage image =
            renderFromDatabase(std::max(participants, kOwn + 1), display, watching);
        if (!image.isNull()) {
            return image;
        }
    }
    race::RaceScreenState state = sampleRaceState(participants);
    if (!question.isEmpty()) {
        showGeneratedQuestion(state, question);
    }
    if (paused) {
        state.phase = race::RacePhase::Paused;
        state.answerEnabled = false;
        state.pauseMessage = QStringLiteral("Race di pause oleh Admin");
    }
    if (watching) {
        // What the teacher's view holds: the teacher's name, the race; no counts of its own.
        state.watching = true;
        state.name = QStringLiteral("Guru");
        state.participantId = QStringLiteral("guru");
        state.className.clear();
        state.colour.reset();
        for (QString* own :
             {&state.correctText, &state.wrongText, &state.skippedText, &state.correctTally,
              &state.speedText, &state.positionText, &state.answerText}) {
            own->clear();
        }
        state.gauge = race::GaugeFeed{};
        state.answerEnabled = false;
        for (race::StandingsLine& line : state.standings) {
            line.own = false;
        }
        for (race::CarMark& car : state.cars) {
            car.own = false;
        }
    }
    // The race logic shows the prepared state as it is: it is never loaded, so it asks no
    // database (its connection is never opened) and its timers stay off.
    QTemporaryDir home;
    QuietMessages quiet;
    config::Connection conn(quiet, home.path());
    ManualClock clock;
    const auto gateway = store::DbGateway::synchronous(conn, clock);
    AppState app;
    questions::SeededRandom random(1);
    store::AnswerJournal journal(store::AnswerJournal::fileIn(home.path()));
    race::RaceLogic logic({*gateway, app, quiet, clock, random, '.', journal});
    ui::RaceScreenWidget screen(logic);
    screen.fitDisplay(display);
    logic.stage(state);
    QImage image = renderWidget(screen);
    // The pause message is a window of its own over the screen: drawn where it stands.
    if (auto* box = screen.findChild<QMessageBox*>(QStringLiteral("pauseMessage"))) {
        const QImage boxImage = renderWidget(*box);
        QPainter painter(&image);
        painter.drawImage((image.width() - boxImage.width()) / 2,
                          (image.height() - boxImage.height()) / 2, boxImage);
    }
    return image;
}

const ScreenshotRegistrar reg(QStringLiteral("race"),
                              QStringLiteral("[--participants N] [--display WxH] [--prepared] "
                                             "[--paused] [--question CODE] [--watching]"),
                              renderRace);

}  // namespace
}  // namespace zun::ctl
