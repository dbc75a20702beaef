// What a browser is sent of its screen: after a full frame only what changed, and every delta
// applied on the state before it gives the screen exactly as a full frame would show it; a
// browser that comes back gets a full frame.
#include "WebFixture.h"

namespace zun::web {
namespace {

// The screen without the frame's number, which differs between a full view and a frame.
QJsonObject withoutNumber(QJsonObject view) {
    view.remove(QStringLiteral("v"));
    return view;
}

class ViewFramesDb : public WebServiceDb {
  protected:
    // Checks every frame b is sent against the full view of the pupil's session at that
    // moment, and counts the kinds of frames.
    void checkFrames(FakeBrowser& b, const QString& id) {
        b.onFrame = [this, &b, id](const QJsonObject& frame) {
            ++frames[frame.value("t").toString()];
            PupilSession* s = service->sessionOf(id);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(withoutNumber(b.state), withoutNumber(s->view()))
                << QJsonDocument(frame).toJson(QJsonDocument::Compact).toStdString();
        };
    }
    std::map<QString, int> frames;
};

TEST_F(ViewFramesDb, everyDeltaOnTheStateBeforeItGivesTheWholeScreenAndTheTrackGoesOnce) {
    FakeBrowser& budi = browser();
    checkFrames(budi, QStringLiteral("budi"));
    login(budi, "budi", "rahasia");
    FakeBrowser& citra = browser("127.0.0.7");
    login(citra, "citra", "rahasia2");
    // Right, wrong and skipped answers of both: the counts, the question, the standings
    // lines and the cars change, the list's order with them.
    answer(budi, true);
    answer(citra, true);
    answer(citra, true);
    answer(budi, false);
    say(budi, R"({"t":"skip"})");
    run(1500);
    answer(budi, true);
    answer(budi, true);
    run(2500);
    EXPECT_EQ(frames["view"], 1);
    EXPECT_GT(frames["delta"], 10);
    // The track went with the full frame only; standings and cars as single changed items.
    int tracks = 0;
    int standingsItems = 0;
    for (const QByteArray& m : budi.raw) {
        tracks += m.count("\"track\"");
        const QJsonObject o = QJsonDocument::fromJson(m).object();
        const QJsonObject lists = o.value("lists").toObject();
        if (lists.contains("standings")) {
            const QJsonObject standings = lists.value("standings").toObject();
            EXPECT_EQ(standings.value("n").toInt(), 2);
            standingsItems += static_cast<int>(standings.value("set").toArray().size());
        }
    }
    EXPECT_EQ(tracks, 1);
    EXPECT_GT(standingsItems, 0);
    EXPECT_EQ(budi.race().value("lbbenar").toString(), QStringLiteral("3"));
}

TEST_F(ViewFramesDb, aBrowserThatComesBackGetsAFullFrameAndThenDeltasOnIt) {
    FakeBrowser& first = browser();
    login(first, "budi", "rahasia");
    const QString token = first.last("login").value("token").toString();
    answer(first, true);
    service->disconnected(&first);
    run(1500);  // the race goes on while no browser shows it
    FakeBrowser& again = browser();
    checkFrames(again, QStringLiteral("budi"));
    say(again, "{\"t\":\"resume\",\"token\":\"" + token.toUtf8() + "\"}");
    ASSERT_FALSE(again.received.empty());
    EXPECT_EQ(frames["view"], 1);
    answer(again, true);
    run(1200);
    EXPECT_GT(frames["delta"], 0);
    EXPECT_EQ(again.race().value("lbbenar").toString(), QStringLiteral("2"));
}

TEST(ApplyFrame, aDeltaThatDoesNotFollowTheStateOrComesFirstIsRefused) {
    const QJsonObject state{{"t", "view"},
                            {"v", 4},
                            {"screen", "race"},
                            {"race", QJsonObject{{"lbbenar", "1"}, {"standings", QJsonArray{}}}}};
    const struct {
        const char* name;
        QJsonObject state;
        QJsonObject frame;
        bool applies;
    } cases[] = {
        {"follows", state, QJsonObject{{"t", "delta"}, {"of", 4}, {"v", 5}}, true},
        {"skips a frame", state, QJsonObject{{"t", "delta"}, {"of", 3}, {"v", 5}}, false},
        {"no state yet", QJsonObject(), QJsonObject{{"t", "delta"}, {"of", 0}, {"v", 1}}, false},
        {"a full frame always", QJsonObject(), state, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!applyFrame(c.state, c.frame).isEmpty(), c.applies) << c.name;
    }
    // Lists grow and shrink to their length; values replace those before.
    QJsonObject grown = applyFrame(
        state, QJsonObject{
                   {"t", "delta"},
                   {"of", 4},
                   {"v", 5},
                   {"race", QJsonObject{{"lbbenar", "2"}}},
                   {"lists", QJsonObject{{"standings",
                                          QJsonObject{{"n", 2},
                                                      {"set", QJsonArray{QJsonArray{0, "a"},
                                                                         QJsonArray{1, "b"}}}}}}}});
    EXPECT_EQ(grown.value("race").toObject().value("standings").toArray(), (QJsonArray{"a", "b"}));
    EXPECT_EQ(grown.value("race").toObject().value("lbbenar").toString(), QStringLiteral("2"));
    const QJsonObject shrunk = applyFrame(
        grown,
        QJsonObject{
            {"t", "delta"},
            {"of", 5},
            {"v", 6},
            {"lists", QJsonObject{{"standings", QJsonObject{{"n", 1}, {"set", QJsonArray{}}}}}}});
    EXPECT_EQ(shrunk.value("race").toObject().value("standings").toArray(), (QJsonArray{"a"}));
}

}  // namespace
}  // namespace zun::web
