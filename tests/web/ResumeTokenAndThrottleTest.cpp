// The resume token's form and randomness; the login limit per id and per address.
#include <gtest/gtest.h>

#include <QSet>

#include "web/LoginThrottle.h"
#include "web/ResumeToken.h"

namespace zun::web {
namespace {

TEST(ResumeToken, is128RandomBitsAsHexAndNeverRepeats) {
    QSet<QString> seen;
    int bitsSet = 0;
    for (int i = 0; i < 2000; ++i) {
        const QString t = newResumeToken();
        ASSERT_TRUE(looksLikeResumeToken(t)) << t.toStdString();
        seen.insert(t);
        for (const QChar c : t) {
            bitsSet += __builtin_popcount(c.isDigit() ? c.unicode() - '0' : c.unicode() - 'a' + 10);
        }
    }
    EXPECT_EQ(seen.size(), 2000);
    // Half of the 256000 bits drawn are set, give or take far less than a skewed source.
    EXPECT_NEAR(bitsSet / 256000.0, 0.5, 0.01);
}

TEST(ResumeToken, anythingElseIsNoToken) {
    for (const char* t : {"", "0123456789abcdef0123456789abcde",
                          "0123456789abcdef0123456789abcdef0", "0123456789ABCDEF0123456789ABCDEF",
                          "0123456789abcdef0123456789abcdeg", "' or 1=1 -- 0123456789abcdef012"}) {
        EXPECT_FALSE(looksLikeResumeToken(QString::fromLatin1(t))) << t;
    }
}

TEST(LoginThrottle, anIdWaitsLongerForEachFailureBeyondFiveAndASuccessClearsIt) {
    LoginThrottle t;
    int64_t now = 0;
    for (int i = 0; i < LoginThrottle::kIdFailures; ++i) {
        EXPECT_EQ(t.waitSeconds("budi", "10.0.0.1", now), 0) << i;
        t.failed("budi", "10.0.0.1", now);
    }
    // The sixth attempt waits 1 s, whatever address it comes from and however the id is typed.
    EXPECT_EQ(t.waitSeconds("budi", "10.0.0.2", now), 1);
    EXPECT_EQ(t.waitSeconds("BUDI  ", "10.0.0.2", now), 1);
    EXPECT_EQ(t.waitSeconds("ani", "10.0.0.1", now), 0);
    now += 1000;
    EXPECT_EQ(t.waitSeconds("budi", "10.0.0.2", now), 0);
    t.failed("budi", "10.0.0.2", now);
    EXPECT_EQ(t.waitSeconds("budi", "10.0.0.2", now), 2);
    now += 2000;
    t.failed("budi", "10.0.0.2", now);
    EXPECT_EQ(t.waitSeconds("budi", "10.0.0.2", now), 4);
    t.succeeded("budi");
    EXPECT_EQ(t.waitSeconds("budi", "10.0.0.2", now), 0);
}

TEST(LoginThrottle, anAddressTryingManyIdsWaitsAndFailuresLeaveTheWindow) {
    LoginThrottle t;
    int64_t now = 0;
    for (int i = 0; i < LoginThrottle::kAddressFailures; ++i) {
        t.failed(QStringLiteral("id%1").arg(i), "10.0.0.9", now);
    }
    EXPECT_EQ(t.waitSeconds("fresh", "10.0.0.9", now), 1);
    EXPECT_EQ(t.waitSeconds("fresh", "10.0.0.8", now), 0);
    // A long flood waits at most a minute per attempt.
    for (int i = 0; i < 30; ++i) {
        t.failed("fresh", "10.0.0.9", now);
    }
    EXPECT_EQ(t.waitSeconds("other", "10.0.0.9", now), LoginThrottle::kLongestWaitSeconds);
    now += LoginThrottle::kWindowMs + 1;
    EXPECT_EQ(t.waitSeconds("other", "10.0.0.9", now), 0);
    EXPECT_EQ(t.waitSeconds("fresh", "10.0.0.9", now), 0);
}

}  // namespace
}  // namespace zun::web
