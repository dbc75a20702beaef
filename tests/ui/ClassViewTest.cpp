// The class view over a real database: the whole race of a session with every car tagged,
// the session's states, and the podium after the end.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <set>

#include "race/ClassViewLogic.h"
#include "race/LabelPlacement.h"
#include "support/AdminScreenDeps.h"
#include "support/RaceFixture.h"
#include "ui/AdminHost.h"
#include "ui/AdminWidget.h"
#include "ui/ClassView.h"
#include "ui/ClassViewWindow.h"

using namespace zun;
using namespace zun::ui;

namespace {

const QStringList kNames = {"Ani Rahma", "Budi", "Citra Dewi", "Dewi Sari", "Eko Putra"};

// A class view with a connection of its own on the race fixture's session.
class ClassViewDb : public zun::testing::RaceDb {
  protected:
    void SetUp() override {
        RaceDb::SetUp();
        if (IsSkipped()) {
            return;
        }
        viewConn = std::make_unique<config::Connection>(messages, scratch->home());
        logic = std::make_unique<race::ClassViewLogic>(
            store::DbGateway::synchronous(*viewConn, clock, race::ClassViewLogic::kReopen), clock,
            "G-0001");
        view = std::make_unique<ClassView>(*logic, messages);
        view->resize(1920, 1080);
    }

    void TearDown() override {
        view.reset();
        logic.reset();
        viewConn.reset();
        RaceDb::TearDown();
    }

    void watch() {
        clock.advanceMs(100);
        logic->tickSession();
        logic->tickStandings();
    }

    QImage picture(QSize size = QSize(1920, 1080)) {
        view->resize(size);
        return view->grab().toImage();
    }

    // The colour of the state badge (left of the header).
    QColor badge(const QImage& image) {
        const double s = image.width() / 1920.0;
        return image.pixelColor(QPoint(int(30 * s), int(100 * s)));
    }

    std::vector<QString> rankedIds() const {
        std::vector<QString> ids;
        for (const race::ClassLine& l : logic->state().lines) {
            ids.push_back(l.participantId);
        }
        return ids;
    }

    // A fingerprint of every row the view could change.
    QString tablesChecksum() {
        store::Rows q = store::query(db(),
                                     "CHECKSUM TABLE t_race, t_penyisihan, t_peserta, "
                                     "t_det_race");
        QString all;
        while (q.next()) {
            all += q.value(1).toString() + ";";
        }
        return all;
    }

    std::unique_ptr<config::Connection> viewConn;
    std::unique_ptr<race::ClassViewLogic> logic;
    std::unique_ptr<ClassView> view;
};

TEST_F(ClassViewDb, thirtyPupilsOnSharedPointsAllHaveTagsThatNeverOverlap) {
    // Six pupils on each of five points, the start among them.
    for (int i = 0; i < 30; ++i) {
        enrol(QString("p%1").arg(i), kNames[i % 5] + QString::number(i), (i % 5) * 4, 590 - i,
              "S01", i % 11);
    }
    const QString before = tablesChecksum();
    watch();
    const race::ClassViewState& s = logic->state();
    EXPECT_EQ(s.judgement.phase, race::ClassPhase::Racing);
    EXPECT_EQ(s.remainingText, "00:09:50");
    EXPECT_EQ(s.circuitCode, "S01");
    EXPECT_EQ(s.track.size(), 60u);
    ASSERT_EQ(s.lines.size(), 30u);
    std::set<std::pair<double, double>> points;
    std::set<int> numbers;
    for (const race::ClassLine& l : s.lines) {
        ASSERT_TRUE(l.at.has_value()) << l.nama.toStdString();
        points.insert({l.at->x, l.at->y});
        numbers.insert(l.carNumber);
    }
    EXPECT_EQ(points.size(), 5u);
    EXPECT_EQ(numbers.size(), 30u);  // every car tells itself apart by its number
    EXPECT_EQ(s.lines.front().skor, 16);

    for (const QSize size : {QSize(1920, 1080), QSize(1280, 720)}) {
        picture(size);
        ASSERT_EQ(view->tagRects().size(), 30u);
        EXPECT_FALSE(view->tagsCrowded());
        EXPECT_FALSE(race::anyOverlap(view->tagRects())) << size.width();
        for (const QRectF& r : view->tagRects()) {
            EXPECT_TRUE(QRectF(view->rect()).contains(r));
        }
    }
    // Reading and drawing changed nothing in the database.
    for (int i = 0; i < 20; ++i) {
        watch();
    }
    EXPECT_EQ(tablesChecksum(), before);
}

TEST_F(ClassViewDb, aPauseAndAStopAreShownAsTheSessionsState) {
    enrol("ani", "Ani", 4);
    enrol("budi", "Budi", 2);
    watch();
    EXPECT_EQ(badge(picture()), QColor(30, 140, 70));  // racing

    setSession("kendali = 'P'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Paused);
    EXPECT_FALSE(logic->state().podium);
    EXPECT_EQ(badge(picture()), QColor(230, 110, 0));

    setSession("kendali = 'R'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Racing);

    setSession("kendali = 'S'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Stopped);
    EXPECT_EQ(logic->state().judgement.reason, race::EndReason::Stopped);
    EXPECT_TRUE(logic->state().podium);
    EXPECT_EQ(badge(picture(QSize(1280, 720))), QColor(190, 30, 45));
    // A stop is the end: a later resume letter does not bring the race back.
    setSession("kendali = 'R'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Stopped);
}

TEST_F(ClassViewDb, thePodiumAfterTheEndRanksFinishersInTheOrderTheyFinished) {
    enrol("ani", "Ani Rahma");
    enrol("budi", "Budi");
    enrol("citra", "Citra", 30, 0);
    enrol("eko", "Eko", 10, 0);
    watch();
    EXPECT_FALSE(logic->state().podium);

    // Budi reaches the finish first, Ani later, both through their own race screens.
    auto finish = [&](const QString& id, const QString& nama, int remaining) {
        setSession("sisawkt = ?", {remaining});
        race::RaceLogic& r = open(id, nama);
        for (int i = 0; i < 30; ++i) {
            answer(r, true);
        }
        cycle(r);
        cycle(r);
        EXPECT_EQ(r.state().phase, race::RacePhase::Finished);
    };
    finish("budi", "Budi", 500);
    finish("ani", "Ani Rahma", 420);
    // Eko leaves on the wrong-answer limit.
    store::execute(db(),
                   "UPDATE t_race SET keterangan = 'Out', Status = 'S' WHERE id_peserta "
                   "= 'eko'");
    watch();
    EXPECT_FALSE(logic->state().podium);  // Citra still races
    EXPECT_EQ(rankedIds(), (std::vector<QString>{"budi", "ani", "citra", "eko"}));

    // Time up.
    setSession("wkt = 600, sisawkt = 0");
    watch();
    const race::ClassViewState& s = logic->state();
    EXPECT_EQ(s.judgement.phase, race::ClassPhase::Ended);
    EXPECT_EQ(s.judgement.reason, race::EndReason::TimeUp);
    ASSERT_TRUE(s.podium);
    EXPECT_EQ(rankedIds(), (std::vector<QString>{"budi", "ani", "citra", "eko"}));
    EXPECT_TRUE(s.lines[0].finished && s.lines[1].finished);
    EXPECT_FALSE(s.lines[2].finished);
    EXPECT_TRUE(s.lines[3].out);
    EXPECT_EQ(badge(picture()), QColor(40, 90, 180));
    EXPECT_TRUE(view->tagRects().empty());  // the podium replaces the circuit

    // The next race begins: the watched podium stays until the view is closed.
    setSession("id_race_det = 'G-0002', wkt = -20, sisawkt = 620, kendali = ''");
    for (int i = 0; i < 60; ++i) {
        watch();
    }
    EXPECT_EQ(logic->state().raceCode, "G-0001");
    EXPECT_TRUE(logic->state().podium);
    EXPECT_EQ(rankedIds(), (std::vector<QString>{"budi", "ani", "citra", "eko"}));

    // It saves as a picture, without its buttons; the class results come when wired.
    EXPECT_FALSE(view->resultsButton()->isVisibleTo(view.get()));
    QString asked;
    view->setClassResults([&](const QString& raceCode) { asked = raceCode; });
    EXPECT_TRUE(view->resultsButton()->isVisibleTo(view.get()));
    view->resultsButton()->click();
    EXPECT_EQ(asked, "G-0001");
    QTemporaryDir dir;
    const QString path = view->pictureName(dir.filePath("Laporan ZUN"));
    EXPECT_TRUE(path.endsWith("kelas-G-0001.png"));
    ASSERT_TRUE(view->savePicture(path));
    const QImage saved(path);
    EXPECT_EQ(saved.size(), view->size());
    EXPECT_TRUE(view->saveButton()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->savePicture("/proc/no/such/folder/kelas.png"));
    EXPECT_EQ(messages.shown.back().icon, MessageIcon::Critical);
}

TEST_F(ClassViewDb, theRaceEndsWhenEveryPupilHasFinishedOrIsOut) {
    enrol("ani", "Ani");
    enrol("budi", "Budi");
    watch();
    store::execute(db(),
                   "UPDATE t_race SET skor = 60, keterangan = 'Finish' WHERE id_peserta = "
                   "'ani'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Racing);
    // The finisher's car stands at the end of the track.
    EXPECT_EQ(logic->state().lines.front().at->x, logic->state().track.back().x);
    store::execute(db(), "UPDATE t_race SET keterangan = 'Out' WHERE id_peserta = 'budi'");
    watch();
    EXPECT_EQ(logic->state().judgement.phase, race::ClassPhase::Ended);
    EXPECT_EQ(logic->state().judgement.reason, race::EndReason::EveryoneDone);
    EXPECT_TRUE(logic->state().podium);
}

TEST_F(ClassViewDb, aViewOpenedOnAnEndedRaceMovesOnToTheNextOne) {
    enrol("ani", "Ani", 12);
    setSession("wkt = 600, sisawkt = 0");
    watch();
    EXPECT_TRUE(logic->state().podium);  // the last race's result, not watched live

    // "Mulai Main" writes the next session, counting down.
    setSession("id_race_det = 'G-0002', wkt = -20, sisawkt = 620, wkt_mulai = ''");
    store::execute(db(),
                   "INSERT INTO t_race (id_race_det, id_peserta, kd_sirkuit, ijin, Status) "
                   "VALUES ('G-0002', 'ani', 'S01', 1, 'M')");
    watch();
    const race::ClassViewState& s = logic->state();
    EXPECT_EQ(s.raceCode, "G-0002");
    EXPECT_EQ(s.judgement.phase, race::ClassPhase::Countdown);
    EXPECT_FALSE(s.podium);
    EXPECT_EQ(s.elapsedSeconds, -20);
    ASSERT_EQ(s.lines.size(), 1u);
    EXPECT_EQ(s.lines.front().skor, 0);
    EXPECT_EQ(badge(picture()), QColor(214, 150, 0));
}

TEST_F(ClassViewDb, manyPupilsPageTheStandingsAsTheTicksGoBy) {
    for (int i = 0; i < 100; ++i) {
        enrol(QString("p%1").arg(i), QString("Murid %1").arg(i), (i % 20) * 2, 590);
    }
    watch();
    picture(QSize(1280, 720));
    EXPECT_EQ(logic->state().lines.size(), 100u);
    EXPECT_GT(view->standingsPages(), 1);
    EXPECT_EQ(view->standingsPage(), 0);
    EXPECT_FALSE(race::anyOverlap(view->tagRects()));
    EXPECT_EQ(view->tagRects().size(), 100u);
    for (int i = 0; i < race::kClassPageEveryTicks; ++i) {
        logic->tickSession();
    }
    picture(QSize(1280, 720));
    EXPECT_EQ(view->standingsPage(), 1);
}

TEST_F(ClassViewDb, theAdministratorsButtonOpensTheViewInAWindowOfItsOwn) {
    enrol("ani", "Ani", 8);
    AppState app;
    app.role = Role::Server;
    app.loggedUserId = "admin";
    AdminHost host(zun::testing::adminScreenDeps(messages, clock, gatewayOver(*conn, clock), app,
                                                 scratch->home()));
    AdminWidget screen(host);
    auto* button = screen.findChild<QPushButton*>("cmdkelas");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Tampilan Kelas");
    int requested = 0;
    QObject::connect(&screen, &AdminWidget::classViewRequested, [&] { ++requested; });
    button->click();
    EXPECT_EQ(requested, 1);

    // The window reads through a threaded gateway of its own and follows the active session:
    // what a tick asked is shown by a later tick.
    QPointer<ClassViewWindow> window = openClassView(messages, clock, scratch->home(), "", &screen);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    // Full screen on the screen of the window that asked, whatever that screen's size.
    EXPECT_TRUE(window->isFullScreen());
    ASSERT_NE(window->screen(), nullptr);
    EXPECT_EQ(window->screen(), screen.screen());
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_TRUE(window->view().standingsTimer().isActive());
    for (int round = 0; round < 4 && window->logic().state().lines.empty(); ++round) {
        ASSERT_TRUE(window->logic().gateway().waitIdle(10000));
        window->logic().tickSession();
        window->logic().tickStandings();
    }
    EXPECT_EQ(window->logic().state().raceCode, "G-0001");
    ASSERT_EQ(window->logic().state().lines.size(), 1u);
    EXPECT_EQ(openClassView(messages, clock, scratch->home(), ""), window.data());  // one at a time
    EXPECT_TRUE(conn->isConnected());
    window->view().closeButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
