// The rules of the administrator's controls during a race, over plain values.
#include <gtest/gtest.h>

#include "admin/RaceControls.h"
#include "entry/WindowClosing.h"

namespace zun::testing {
namespace {

using admin::SessionSnapshot;

// The greeting is "Hi, " followed by the user, "#" and a label for the role; a client gets an
// empty string and so is not greeted at all.
TEST(RaceControls, theGreetingNamesTheUserAndTheRole) {
    EXPECT_EQ(admin::greeting(Role::Single, "ani"), "Hi, ani#Tunggal");
    EXPECT_EQ(admin::greeting(Role::Server, "guru"), "Hi, guru#Server");
    EXPECT_EQ(admin::greeting(Role::Client, "ani"), "");
}

// The second argument says whether there is a race to show: the single role gets no group control
// even with one, while the server role has watching, race control and rejoin without one and gets
// showRace only when the flag is true.
TEST(RaceControls, groupControlsBelongToTheTeachersMachineOnly) {
    const admin::GroupControls single = admin::groupControls(Role::Single, true);
    EXPECT_FALSE(single.watching);
    EXPECT_FALSE(single.raceControl);
    EXPECT_FALSE(single.rejoin);
    EXPECT_FALSE(single.showRace);

    const admin::GroupControls idle = admin::groupControls(Role::Server, false);
    EXPECT_TRUE(idle.watching);
    EXPECT_TRUE(idle.raceControl);
    EXPECT_TRUE(idle.rejoin);
    EXPECT_FALSE(idle.showRace) << "no race to show";
    EXPECT_TRUE(admin::groupControls(Role::Server, true).showRace);

    EXPECT_TRUE(admin::raceBesideAdministration(Role::Server));
    EXPECT_FALSE(admin::raceBesideAdministration(Role::Single));
    EXPECT_FALSE(admin::raceBesideAdministration(Role::Client));
}

// Each case feeds runningGroupRace the role, the code and running state of this program's own
// session clock, and the session row last read, which may be missing; the expected value is the
// code of the group race still running, or empty.
TEST(RaceControls, aGroupRaceRunsUntilItsTimeIsUpOrItIsStopped) {
    struct Case {
        const char* what;
        Role role;
        QString clockCode;
        bool clockRunning;
        std::optional<SessionSnapshot> stored;
        QString running;
    };
    const SessionSnapshot live{"G-0003", "", 120};
    const Case cases[] = {
        {"own clock running", Role::Server, "G-0003", true, live, "G-0003"},
        {"own clock in the countdown, row not yet read", Role::Server, "G-0003", true, std::nullopt,
         "G-0003"},
        {"own clock running, row read before the enrolment", Role::Server, "G-0003", true,
         SessionSnapshot{"G-0002", "S", 0}, "G-0003"},
        {"own clock ended at time-up (row read before)", Role::Server, "G-0003", false, live, ""},
        {"paused", Role::Server, "G-0003", true, SessionSnapshot{"G-0003", "P", 120}, "G-0003"},
        {"stopped", Role::Server, "G-0003", true, SessionSnapshot{"G-0003", "S", 120}, ""},
        {"stopped by W", Role::Server, "G-0003", true, SessionSnapshot{"G-0003", "w ", 120}, ""},
        {"started by a program that ended", Role::Server, "", false, live, "G-0003"},
        {"row of another program's race", Role::Server, "G-0002", false, live, "G-0003"},
        {"time up in the row", Role::Server, "", false, SessionSnapshot{"G-0003", "", 0}, ""},
        {"no session at all", Role::Server, "", false, std::nullopt, ""},
        {"single machine", Role::Single, "R-0001", true, SessionSnapshot{"R-0001", "", 60}, ""},
        // A single machine's race left by "X" and "Logout" has nobody on other machines.
        {"a single machine's race left in the row", Role::Server, "", false,
         SessionSnapshot{"R-0001", "", 60}, ""},
    };
    // Traced through the table: when the own clock carries a code, its running state decides
    // unless the row of that same code shows a stop letter, so a missing or older row still
    // counts. With no own clock, or one of another code, the row alone decides; the single role
    // and a single-race code give empty.
    for (const Case& c : cases) {
        EXPECT_EQ(admin::runningGroupRace(c.role, c.clockCode, c.clockRunning, c.stored), c.running)
            << c.what;
    }
}

// Codes are compared after trimming and without regard to case; "GURU1" counts as a group code
// although it has no dash, while "KELAS6" does not.
TEST(RaceControls, onlyGroupRaceCodesNameGroupRaces) {
    struct Case {
        const char* code;
        bool group;
    };
    const Case cases[] = {
        {"G-0001", true},  {"g-0012", true},  {" G-0003 ", true}, {"GURU1", true},
        {"R-0001", false}, {"r-0001", false}, {"", false},        {"KELAS6", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(admin::isGroupRaceCode(c.code), c.group) << c.code;
    }
}

// deleteAllAllowed takes the code prefix of the history, whether a group is watched, and the
// running race: watching refuses outright, and a running race refuses only when its code matches
// the prefix, so R history may go while a G race runs.
TEST(RaceControls, historyOfARunningRaceCannotBeDeleted) {
    EXPECT_TRUE(admin::deleteAllAllowed("G", false, ""));
    EXPECT_FALSE(admin::deleteAllAllowed("G", false, "G-0004"));
    EXPECT_FALSE(admin::deleteAllAllowed("G", false, "g-0004")) << "LIKE ignores case";
    EXPECT_FALSE(admin::deleteAllAllowed("G", true, "")) << "while watching";
    // Single races do not hold group records.
    EXPECT_TRUE(admin::deleteAllAllowed("R", false, "G-0004"));

    // A single row is refused only when its code equals the running race after trimming and
    // ignoring case; with no running race every row may go.
    EXPECT_TRUE(admin::deleteRowAllowed("G-0003", ""));
    EXPECT_TRUE(admin::deleteRowAllowed("G-0003", "G-0004"));
    EXPECT_FALSE(admin::deleteRowAllowed("G-0004", "G-0004"));
    EXPECT_FALSE(admin::deleteRowAllowed("g-0004  ", "G-0004"));
}

// Closing the race window takes the server and single roles back to administration, and closing
// administration keeps them there; the other screen, the client role and the none role quit.
TEST(WindowClosing, theTeachersAndTheSingleMachinesWindowsNeverEndTheProgram) {
    struct Case {
        Role role;
        entry::ClosedScreen screen;
        entry::CloseOutcome outcome;
    };
    const Case cases[] = {
        {Role::Server, entry::ClosedScreen::Race, entry::CloseOutcome::BackToAdministration},
        {Role::Single, entry::ClosedScreen::Race, entry::CloseOutcome::BackToAdministration},
        {Role::Server, entry::ClosedScreen::Administration, entry::CloseOutcome::Stay},
        {Role::Single, entry::ClosedScreen::Administration, entry::CloseOutcome::Stay},
        {Role::Server, entry::ClosedScreen::Other,
         entry::CloseOutcome::Quit},  // the entry screen after logout
        {Role::Client, entry::ClosedScreen::Race, entry::CloseOutcome::Quit},
        {Role::None, entry::ClosedScreen::Other, entry::CloseOutcome::Quit},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entry::closeOutcome(c.role, c.screen), c.outcome)
            << static_cast<int>(c.role) << " " << static_cast<int>(c.screen);
    }
}

}  // namespace
}  // namespace zun::testing
