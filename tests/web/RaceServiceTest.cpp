// Browser pupils through the service's protocol, against the real database: the login with
// the desktop's refusals, racing, messages that wait for the pupil, resuming, displacing,
// and what a browser may learn of other pupils.
#include <QDir>
#include <functional>

#include "WebFixture.h"

namespace zun::web {
namespace {

using RaceServiceDb = WebServiceDb;

TEST_F(RaceServiceDb, aBrowserPupilLogsInRacesAndItsAnswersAreStoredAsTheDesktopStoresThem) {
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    const QString token = b.last("login").value("token").toString();
    EXPECT_EQ(token.size(), 32);
    EXPECT_EQ(b.screen(), QStringLiteral("race"));
    EXPECT_EQ(statusOf("budi"), QStringLiteral("Race"));
    run(1000);
    EXPECT_EQ(b.race().value("lbnama").toString(), QStringLiteral("Budi Santoso"));
    EXPECT_FALSE(b.race().value("Label1").toString().isEmpty());
    EXPECT_TRUE(b.race().value("Text2Enabled").toBool());

    answer(b, true);
    answer(b, true);
    answer(b, false);
    say(b, R"({"t":"skip"})");
    run(1700);
    EXPECT_EQ(answerRows("budi"), 4);
    // Stored with their kind and model code, and counted per kind, as the desktop's are.
    EXPECT_EQ(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM t_det_race WHERE "
                                                 "id_peserta = 'budi' AND (jenis IS NULL OR "
                                                 "kd_model IS NULL)"))
                  .toInt(),
              0);
    EXPECT_EQ(store::scalar(db(), QStringLiteral("SELECT CONCAT(SUM(soal), '/', SUM(benar), '/', "
                                                 "SUM(lewat), '/', SUM(salah)) FROM "
                                                 "t_det_race_jumlah WHERE id_peserta = 'budi'"))
                  .toString(),
              QStringLiteral("4/2/1/1"));
    const QJsonObject race = b.race();
    EXPECT_EQ(race.value("lbbenar").toString(), QStringLiteral("2"));
    EXPECT_EQ(race.value("lbsalah").toString(), QStringLiteral("1"));
    EXPECT_EQ(race.value("lbskip").toString(), QStringLiteral("1"));
    // The own line of the standings is marked; the own car is on the circuit.
    const QJsonArray standings = race.value("standings").toArray();
    ASSERT_FALSE(standings.isEmpty());
    bool ownLine = false;
    for (const QJsonValue& line : standings) {
        if (line.toObject().value("own").toBool()) {
            ownLine = true;
            EXPECT_TRUE(line.toObject().value("text").toString().contains("Budi Santoso"));
        }
    }
    EXPECT_TRUE(ownLine);
    bool ownCar = false;
    for (const QJsonValue& car : race.value("cars").toArray()) {
        ownCar = ownCar || car.toObject().value("own").toBool();
    }
    EXPECT_TRUE(ownCar);
}

TEST_F(RaceServiceDb, loginRefusalsAreTheParticipantLoginsOwnTexts) {
    FakeBrowser& b = browser();
    login(b, "budi", "salah");
    EXPECT_EQ(b.messageTexts(), QStringList{QStringLiteral("Invalid Password, try again!")});
    EXPECT_EQ(b.last("message").value("title").toString(), QStringLiteral("Login"));
    EXPECT_TRUE(b.last("login").isEmpty());

    // Logged in elsewhere: refused as a second desktop would be.
    FakeBrowser& first = browser();
    login(first, "citra", "rahasia2");
    ASSERT_FALSE(first.last("login").isEmpty());
    FakeBrowser& second = browser("127.0.0.2");
    login(second, "citra", "rahasia2");
    EXPECT_EQ(second.messageTexts(),
              QStringList{QStringLiteral("Anda tidak diijinkan karena user ini sedang login")});
    // No refusal repeats the password typed.
    for (const auto& browser : browsers) {
        for (const QByteArray& m : browser->raw) {
            EXPECT_FALSE(m.contains("rahasia")) << m.toStdString();
        }
    }
}

TEST_F(RaceServiceDb, commandsBeforeALoginAndRepeatedLoginsAreRefused) {
    FakeBrowser& b = browser();
    for (const QByteArray& early :
         {QByteArray(R"({"t":"enter","v":"3"})"), QByteArray(R"({"t":"skip"})"),
          QByteArray(R"({"t":"ok"})"), QByteArray(R"({"t":"x"})")}) {
        say(b, early);
        EXPECT_EQ(b.last("refused").value("text").toString(),
                  QStringLiteral("Silakan login dulu."));
    }
    say(b, "not json");
    EXPECT_EQ(b.last("refused").value("text").toString(), QStringLiteral("Pesan tidak dikenali."));
    login(b, "budi", "rahasia");
    const QString token = b.last("login").value("token").toString();
    login(b, "citra", "rahasia2");
    EXPECT_EQ(b.last("refused").value("text").toString(), QStringLiteral("Sudah login."));
    EXPECT_EQ(statusOf("citra"), QStringLiteral("M"));
    say(b, "{\"t\":\"resume\",\"token\":\"" + token.toUtf8() + "\"}");
    EXPECT_EQ(b.last("refused").value("text").toString(), QStringLiteral("Sudah login."));
}

// A message sent again (a flaky link, a double tap, a replaying hand) answers no question
// twice: an Enter or a skip repeated before the next question is on show is nothing.
TEST_F(RaceServiceDb, aRepeatedEnterOrSkipBeforeTheNextQuestionIsNoSecondAnswer) {
    struct Case {
        const char* what;
        std::function<QByteArray(const QJsonObject&)> message;
        const char* counter;
    };
    const Case cases[] = {
        {"a right answer",
         [](const QJsonObject& race) {
             return "{\"t\":\"enter\",\"v\":\"" + rightAnswer(race).toUtf8() + "\"}";
         },
         "lbbenar"},
        {"a wrong answer",
         [](const QJsonObject& race) {
             return "{\"t\":\"enter\",\"v\":\"" + rightAnswer(race).toUtf8() + "7\"}";
         },
         "lbsalah"},
        {"a skip", [](const QJsonObject&) { return QByteArray(R"({"t":"skip"})"); }, "lbskip"},
    };
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    int rows = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        run(200);
        const QByteArray message = c.message(b.race());
        say(b, message);
        say(b, message);
        say(b, message);
        run(1700);
        EXPECT_EQ(answerRows("budi"), ++rows);
        EXPECT_EQ(b.race().value(c.counter).toString(), QStringLiteral("1"));
    }
}

TEST_F(RaceServiceDb, loginFloodingOfAnIdWaitsBeforeTheDatabaseIsAsked) {
    FakeBrowser& b = browser();
    for (int i = 0; i < 5; ++i) {
        login(b, "budi", "salah");
    }
    EXPECT_EQ(b.messageTexts().size(), 5);
    // The right password too waits now; the database was not asked.
    login(b, "budi", "rahasia");
    EXPECT_EQ(b.messageTexts().last(),
              QStringLiteral("Terlalu banyak percobaan login. Coba lagi dalam 1 detik."));
    EXPECT_EQ(statusOf("budi"), QStringLiteral("M"));
    // Another pupil from another browser is not held up.
    FakeBrowser& other = browser("127.0.0.3");
    login(other, "citra", "rahasia2");
    EXPECT_FALSE(other.last("login").isEmpty());
    // Once the wait is over the service asks the database again (whose own limit, on its
    // own clock, is cleared here).
    run(1000);
    store::execute(db(), QStringLiteral("delete from t_login_gagal"));
    login(b, "budi", "rahasia");
    EXPECT_FALSE(b.last("login").isEmpty()) << b.messageTexts().join(" | ").toStdString();
}

TEST_F(RaceServiceDb, aBrowserThatLostItsConnectionResumesItsRaceAndAnotherTakesItOver) {
    FakeBrowser& phone = browser();
    login(phone, "budi", "rahasia");
    const QByteArray token = phone.last("login").value("token").toString().toUtf8();
    answer(phone, true);
    service->disconnected(&phone);
    // The race goes on without a browser.
    run(2000);

    FakeBrowser& woken = browser();
    say(woken, R"({"t":"resume","token":")" + token + "\"}");
    EXPECT_FALSE(woken.last("resumed").isEmpty());
    EXPECT_EQ(woken.screen(), QStringLiteral("race"));
    EXPECT_EQ(woken.race().value("lbbenar").toString(), QStringLiteral("1"));
    answer(woken, true);
    run(1000);
    EXPECT_EQ(woken.race().value("lbbenar").toString(), QStringLiteral("2"));
    EXPECT_EQ(answerRows("budi"), 2);

    // The same token from a second browser: the newer one carries on, the other is told.
    FakeBrowser& laptop = browser("127.0.0.4");
    say(laptop, R"({"t":"resume","token":")" + token + "\"}");
    EXPECT_FALSE(laptop.last("resumed").isEmpty());
    EXPECT_FALSE(woken.last("displaced").isEmpty());
    EXPECT_TRUE(woken.closed);
}

TEST_F(RaceServiceDb, forgedAndMalformedResumeTokensFindNoRace) {
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    const QString token = b.last("login").value("token").toString();
    QString forged = token;
    forged[0] = forged[0] == QLatin1Char('a') ? QLatin1Char('b') : QLatin1Char('a');
    for (const QString& wrong : {forged, token.toUpper(), token.left(31), QString()}) {
        FakeBrowser& other = browser("127.0.0.5");
        say(other, "{\"t\":\"resume\",\"token\":\"" + wrong.toUtf8() + "\"}");
        EXPECT_FALSE(other.last("unknown").isEmpty()) << wrong.toStdString();
        EXPECT_TRUE(other.state.isEmpty());
    }
    // A race that ended and whose browser left is forgotten: its token finds nothing.
    say(b, R"({"t":"x"})");
    service->disconnected(&b);
    run(10);
    EXPECT_EQ(service->sessionCount(), 0);
    FakeBrowser& late = browser("127.0.0.6");
    say(late, "{\"t\":\"resume\",\"token\":\"" + token.toUtf8() + "\"}");
    EXPECT_FALSE(late.last("unknown").isEmpty());
}

TEST_F(RaceServiceDb, aMessageOfTheRaceHoldsItsTimersUntilThePupilClosesIt) {
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    run(1000);
    // The teacher stops the race: the desktop's message comes, with its text and title.
    store::execute(db(), QStringLiteral("update t_penyisihan set kendali = 'S'"));
    run(2000);
    EXPECT_EQ(b.messageTexts(), QStringList{QStringLiteral("Race Dihentikan oleh Admin")});
    EXPECT_EQ(b.last("message").value("title").toString(), QStringLiteral("Informasi"));
    PupilSession* budi = service->sessionOf("budi");
    ASSERT_NE(budi, nullptr);
    EXPECT_TRUE(budi->messageOpen());
    // While it runs the race is kept for a restart of the service.
    const auto savedRaces = [this] {
        return QDir(journals.path()).entryList({QStringLiteral("*.race")}, QDir::Files).size();
    };
    EXPECT_EQ(savedRaces(), 1);
    // Answers wait as on the desktop while its box is open.
    const int rows = answerRows("budi");
    say(b, R"({"t":"skip"})");
    EXPECT_EQ(answerRows("budi"), rows);
    say(b, R"({"t":"ok"})");
    EXPECT_FALSE(budi->messageOpen());
    // "X" closes the screen; the record that ended stays ended.
    say(b, R"({"t":"x"})");
    EXPECT_EQ(b.screen(), QStringLiteral("ended"));
    EXPECT_EQ(statusOf("budi"), QStringLiteral("S"));
    // A race that ended is nothing to carry on after a restart.
    run(10);
    EXPECT_EQ(savedRaces(), 0);
}

TEST_F(RaceServiceDb, aBrowserWaitsForTheStartWithTheCountdownAndThenRaces) {
    setSession(QStringLiteral("yes"), 600, QString(QLatin1String("")), -3);
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    ASSERT_FALSE(b.last("login").isEmpty());
    EXPECT_EQ(b.screen(), QStringLiteral("waiting"));
    run(1100);
    const QJsonObject waiting = b.state.value("waiting").toObject();
    EXPECT_EQ(waiting.value("lbwkt").toString(), QStringLiteral("00:00:03"));
    // The lamp of the third-last second is lit, as in the desktop's waiting room.
    EXPECT_EQ(waiting.value("lamps").toArray(), (QJsonArray{false, false, true, false, false}));
    // The teacher's clock passes the start: the race screen follows.
    store::execute(db(), QStringLiteral("update t_penyisihan set wkt = 1, wkt_mulai = "
                                        "'09:00:09'"));
    run(1100);
    EXPECT_EQ(b.screen(), QStringLiteral("race"));
    run(500);
    EXPECT_FALSE(b.race().value("Label1").toString().isEmpty());
}

TEST_F(RaceServiceDb, noMessageToABrowserCarriesAnotherPupilsIdOrPassword) {
    FakeBrowser& budi = browser();
    login(budi, "budi", "rahasia");
    FakeBrowser& citra = browser("127.0.0.7");
    login(citra, "citra", "rahasia2");
    answer(citra, true);
    answer(budi, true);
    run(2000);
    // Budi sees Citra in the standings (her name and score), nothing else of her.
    bool seesCitra = false;
    for (const QJsonValue& line : budi.race().value("standings").toArray()) {
        seesCitra = seesCitra || line.toObject().value("text").toString().contains("Citra");
    }
    EXPECT_TRUE(seesCitra);
    for (const QByteArray& m : budi.raw) {
        EXPECT_FALSE(m.contains("\"citra\"")) << m.toStdString();
        EXPECT_FALSE(m.contains("rahasia")) << m.toStdString();
    }
}

}  // namespace
}  // namespace zun::web

namespace zun::web {
namespace {

TEST_F(WebServiceDb, theProjectorPageShowsTheClassViewReadOnlyWithoutIds) {
    store::execute(db(), QStringLiteral("update t_race set skor = 8 where id_peserta = 'citra'"));
    FakeBrowser& projector = browser("127.0.0.8");
    say(projector, R"({"t":"kelas"})");
    run(1000);
    const QJsonObject view = projector.last("class");
    ASSERT_FALSE(view.isEmpty());
    EXPECT_EQ(view.value("raceCode").toString(), QStringLiteral("G-0001"));
    const QJsonArray lines = view.value("lines").toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value("nama").toString(), QStringLiteral("Citra Lestari"));
    EXPECT_EQ(lines[0].toObject().value("skor").toInt(), 8);
    for (const QByteArray& m : projector.raw) {
        EXPECT_FALSE(m.contains("\"budi\"") || m.contains("\"citra\"")) << m.toStdString();
    }
    // It only watches: no login, no race command.
    login(projector, "budi", "rahasia");
    EXPECT_EQ(projector.last("refused").value("text").toString(),
              QStringLiteral("Halaman kelas hanya untuk dilihat."));
    say(projector, R"({"t":"skip"})");
    EXPECT_EQ(projector.last("refused").value("text").toString(),
              QStringLiteral("Halaman kelas hanya untuk dilihat."));
    EXPECT_EQ(statusOf("budi"), QStringLiteral("M"));
}

}  // namespace
}  // namespace zun::web

namespace zun::web {
namespace {

// A stopping service closes every race; a browser's command still on its way finds none.
TEST_F(WebServiceDb, aCommandArrivingAfterTheServiceClosedItsRacesIsRefusedNotACrash) {
    FakeBrowser& b = browser();
    login(b, "budi", "rahasia");
    ASSERT_EQ(b.screen(), QStringLiteral("race"));
    service->shutDown();
    for (const QByteArray& late : {QByteArray(R"({"t":"enter","v":"3"})"),
                                   QByteArray(R"({"t":"ok"})"), QByteArray(R"({"t":"skip"})")}) {
        say(b, late);
        EXPECT_EQ(b.last("refused").value("text").toString(),
                  QStringLiteral("Silakan login dulu."));
    }
}

}  // namespace
}  // namespace zun::web
