#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/RememberedCredentials.h"

namespace zun::entry {
namespace {

// What temp.ini keeps after a login, by who logs in and what they chose: a lab machine must
// never hand the next child the previous pupil's password, and the id only when asked.
TEST(Remembering, afterALoginKeepsWhatTheSeatAndTheSettingAllow) {
    const RememberedLogin typed{QStringLiteral("budi"), QStringLiteral("rahasia")};
    struct Case {
        const char* what;
        Seat seat;
        bool keepIdAsked, keepsPassword, admitted;
        RememberedLogin expected;
    };
    const Case cases[] = {
        {"pupil, id not asked", Seat::Pupil, false, true, true, {}},
        {"pupil, id asked", Seat::Pupil, true, true, true, {"budi", {}}},
        {"pupil refused, id asked", Seat::Pupil, true, true, false, {"budi", {}}},
        {"teacher admitted", Seat::Teacher, false, true, true, {"budi", "rahasia"}},
        {"teacher admitted, Simpan Password=0", Seat::Teacher, false, false, true, {"budi", {}}},
        {"teacher not (yet) admitted", Seat::Teacher, true, true, false, {"budi", {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RememberedLogin kept =
            rememberAfterLogin(c.seat, typed, c.keepIdAsked, c.keepsPassword, c.admitted);
        EXPECT_EQ(kept.user, c.expected.user);
        EXPECT_EQ(kept.password, c.expected.password);
    }
}

TEST(Remembering, aLogoutDropsAPupilsPasswordButLeavesTheTeachersLogin) {
    const RememberedLogin stored{QStringLiteral("budi"), QStringLiteral("RAHASIA")};
    const RememberedLogin pupil = rememberAfterLogout(Seat::Pupil, stored);
    EXPECT_EQ(pupil.user, QStringLiteral("budi"));  // only there when it was asked for
    EXPECT_TRUE(pupil.password.isEmpty());
    const RememberedLogin teacher = rememberAfterLogout(Seat::Teacher, stored);
    EXPECT_EQ(teacher.user, stored.user);
    EXPECT_EQ(teacher.password, stored.password);
}

// A temp.ini an earlier version left with a pupil's scrambled password is cleared by the
// logout; the teacher's format (user in plain text, pass scrambled) is unchanged.
TEST(Remembering, forgettingAPupilClearsTheScrambledPasswordInTempIni) {
    QTemporaryDir home;
    ASSERT_TRUE(simpanini_temp(home.path(), QStringLiteral("budi"), QStringLiteral("abc")));
    EXPECT_EQ(config::bacaini("Data", "pass", tempIniPath(home.path())), QStringLiteral("PDP"));
    ASSERT_TRUE(forgetPupilLogin(home.path()));
    EXPECT_EQ(config::bacaini("Data", "pass", tempIniPath(home.path())), QString());
    EXPECT_EQ(readRememberedLogin(home.path()).user, QStringLiteral("budi"));
    EXPECT_EQ(readRememberedLogin(home.path()).password, QString());
}

}  // namespace
}  // namespace zun::entry
