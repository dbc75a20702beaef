// The rules of the administrator's controls during a race, over plain values.
#include <gtest/gtest.h>

#include "admin/RaceControls.h"
#include "entry/WindowClosing.h"

namespace zun::testing {
namespace {

using admin::SessionSnapshot;

TEST(RaceControls, theGreetingNamesTheUserAndTheRole) {
    EXPECT_EQ(admin::greeting("tunggal", "ani"), "Hi, ani#Tunggal");
    EXPECT_EQ(admin::greeting("server", "guru"), "Hi, guru#Server");
    EXPECT_EQ(admin::greeting("client", "ani"), "");
}

TEST(RaceControls, groupControlsBelongToTheTeachersMachineOnly) {
    const admin::GroupControls single = admin::groupControls("tunggal", true);
    EXPECT_FALSE(single.watching);
    EXPECT_FALSE(single.raceControl);
    EXPECT_FALSE(single.rejoin);
    EXPECT_FALSE(single.showRace);

    const admin::GroupControls idle = admin::groupControls("server", false);
    EXPECT_TRUE(idle.watching);
    EXPECT_TRUE(idle.raceControl);
    EXPECT_TRUE(idle.rejoin);
    EXPECT_FALSE(idle.showRace) << "no race to show";
    EXPECT_TRUE(admin::groupControls("server", true).showRace);

    EXPECT_TRUE(admin::raceBesideAdministration("server"));
    EXPECT_FALSE(admin::raceBesideAdministration("tunggal"));
    EXPECT_FALSE(admin::raceBesideAdministration("client"));
}

TEST(RaceControls, aGroupRaceRunsUntilItsTimeIsUpOrItIsStopped) {
    struct Case {
        const char* what;
        QString role;
        QString clockCode;
        bool clockRunning;
        std::optional<SessionSnapshot> stored;
        QString running;
    };
    const SessionSnapshot live{"G-0003", "", 120};
    const Case cases[] = {
        {"own clock running", "server", "G-0003", true, live, "G-0003"},
        {"own clock in the countdown, row not yet read", "server", "G-0003", true, std::nullopt,
         "G-0003"},
        {"own clock running, row read before the enrolment", "server", "G-0003", true,
         SessionSnapshot{"G-0002", "S", 0}, "G-0003"},
        {"own clock ended at time-up (row read before)", "server", "G-0003", false, live, ""},
        {"paused", "server", "G-0003", true, SessionSnapshot{"G-0003", "P", 120}, "G-0003"},
        {"stopped", "server", "G-0003", true, SessionSnapshot{"G-0003", "S", 120}, ""},
        {"stopped by W", "server", "G-0003", true, SessionSnapshot{"G-0003", "w ", 120}, ""},
        {"started by a program that ended", "server", "", false, live, "G-0003"},
        {"row of another program's race", "server", "G-0002", false, live, "G-0003"},
        {"time up in the row", "server", "", false, SessionSnapshot{"G-0003", "", 0}, ""},
        {"no session at all", "server", "", false, std::nullopt, ""},
        {"single machine", "tunggal", "R-0001", true, SessionSnapshot{"R-0001", "", 60}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(admin::runningGroupRace(c.role, c.clockCode, c.clockRunning, c.stored), c.running)
            << c.what;
    }
}

TEST(RaceControls, historyOfARunningRaceCannotBeDeleted) {
    EXPECT_TRUE(admin::deleteAllAllowed("G", false, ""));
    EXPECT_FALSE(admin::deleteAllAllowed("G", false, "G-0004"));
    EXPECT_FALSE(admin::deleteAllAllowed("G", false, "g-0004")) << "LIKE ignores case";
    EXPECT_FALSE(admin::deleteAllAllowed("G", true, "")) << "while watching";
    // Single races do not hold group records.
    EXPECT_TRUE(admin::deleteAllAllowed("R", false, "G-0004"));

    EXPECT_TRUE(admin::deleteRowAllowed("G-0003", ""));
    EXPECT_TRUE(admin::deleteRowAllowed("G-0003", "G-0004"));
    EXPECT_FALSE(admin::deleteRowAllowed("G-0004", "G-0004"));
    EXPECT_FALSE(admin::deleteRowAllowed("g-0004  ", "G-0004"));
}

TEST(WindowClosing, theTeachersAndTheSingleMachinesWindowsNeverEndTheProgram) {
    struct Case {
        QString role;
        ClosedScreen screen;
        CloseOutcome outcome;
    };
    const Case cases[] = {
        {"server", ClosedScreen::Race, CloseOutcome::BackToAdministration},
        {"tunggal", ClosedScreen::Race, CloseOutcome::BackToAdministration},
        {"server", ClosedScreen::Administration, CloseOutcome::Stay},
        {"tunggal", ClosedScreen::Administration, CloseOutcome::Stay},
        {"server", ClosedScreen::Other, CloseOutcome::Quit},  // the entry screen after logout
        {"client", ClosedScreen::Race, CloseOutcome::Quit},
        {"", ClosedScreen::Other, CloseOutcome::Quit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(closeOutcome(c.role, c.screen), c.outcome)
            << c.role.toStdString() << " " << static_cast<int>(c.screen);
    }
}

}  // namespace
}  // namespace zun::testing
