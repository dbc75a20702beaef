/*
 * Checks GroupPicking, which lists every participant as id/name and copies the ids of the selected
 * rows into a caller's QStringList on each click. The fixture stores seven participants, one with
 * a slash in its id, and loads the list through a synchronous gateway. click sets the selected
 * rows and then runs klikList1, the order every test follows. The fixture owns lstgrup, so a
 * second GroupPicking can be given the same group list.
 */
#include <gtest/gtest.h>

#include "registry/GroupPicking.h"
#include "store/Participants.h"
#include "support/TestDatabase.h"

namespace zun::registry {
namespace {

// The warning expected whenever a click leaves five or more picked.
const QString kLimit = QStringLiteral("Untuk Saat ini dibatasi Maksumum 5 Peserta Per Kelompok");

class GroupPickingDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // kls5/p5, at row 4, has a slash in its id, so its shown text holds two slashes and the
        // copied id must still be whole.
        for (const char* id : {"p1", "p2", "p3", "p4", "kls5/p5", "p6", "p7"}) {
            store::insertParticipant(db(), {id, QString("Nama ") + id, "", {}, ""}, "pw");
        }
        gateway = store::DbGateway::synchronous(*conn);
        picking = std::make_unique<GroupPicking>(*gateway, messages, lstgrup);
        // load must succeed before any test reads the state.
        ASSERT_TRUE(picking->load());
    }
    // Sets the selection first, then runs the click handler that copies it.
    void click(const QList<int>& rows) {
        picking->setSelectedRows(rows);
        picking->klikList1();
    }

    QStringList lstgrup;
    std::unique_ptr<store::DbGateway> gateway;
    std::unique_ptr<GroupPicking> picking;
};

TEST_F(GroupPickingDb, theListShowsIdSlashNameForEveryParticipantInOrder) {
    const auto& list = picking->state().entries;
    ASSERT_EQ(list.size(), 7);
    EXPECT_EQ(list[0].text, "p1/Nama p1");
    EXPECT_EQ(list[4].text, "kls5/p5/Nama kls5/p5");
    EXPECT_FALSE(list[0].selected);
    EXPECT_EQ(picking->state().pickedCountText, "0");
}

TEST_F(GroupPickingDb, eachClickCopiesTheSelectionAndFiveOrMoreAreWarnedAboutButStillCopied) {
    click({0, 1, 2, 3});
    EXPECT_EQ(lstgrup, QStringList({"p1", "p2", "p3", "p4"}));
    EXPECT_EQ(picking->state().pickedCountText, "4");
    EXPECT_TRUE(messages.shown.empty());

    // Five picks are still copied and counted, and the critical warning is shown as well; a sixth
    // pick warns again.
    click({0, 1, 2, 3, 5});
    EXPECT_EQ(lstgrup, QStringList({"p1", "p2", "p3", "p4", "p6"}));
    EXPECT_EQ(picking->state().pickedCountText, "5");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, kLimit);
    EXPECT_EQ(messages.last().title, "Perhatian....!!!");
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);

    click({0, 1, 2, 3, 5, 6});
    EXPECT_EQ(lstgrup, QStringList({"p1", "p2", "p3", "p4", "p6", "p7"}));
    EXPECT_EQ(picking->state().pickedCountText, "6");
    EXPECT_EQ(messages.texts(), QStringList({kLimit, kLimit}));
}

TEST_F(GroupPickingDb, anIdHoldingASlashIsCopiedWhole) {
    // Rows given out of order are copied in list order.
    click({4, 0});
    EXPECT_EQ(lstgrup, QStringList({"p1", "kls5/p5"}));  // list order, not click order
}

TEST_F(GroupPickingDb, deselectingEverythingEmptiesTheGroupAndShowsZero) {
    click({1, 2});
    // An empty selection clears the group, and the count text goes back to 0.
    click({});
    EXPECT_TRUE(lstgrup.isEmpty());
    EXPECT_EQ(picking->state().pickedCountText, "0");
}

TEST_F(GroupPickingDb, reopeningWithoutAClickKeepsThePreviousGroupAndListsNewcomers) {
    click({0, 1});
    store::insertParticipant(db(), {"baru", "Anak Baru", "", {}, ""}, "pw");
    // A new GroupPicking over the same lstgrup is loaded without a click, so the earlier picks
    // stay while the list gains the newcomer at its end.
    GroupPicking again(*gateway, messages, lstgrup);
    ASSERT_TRUE(again.load());
    EXPECT_EQ(again.state().entries.size(), 8);
    EXPECT_EQ(again.state().entries.last().text, "baru/Anak Baru");
    EXPECT_EQ(lstgrup, QStringList({"p1", "p2"}));
}

TEST_F(GroupPickingDb, comingBackFromARegistrationListsTheNewcomerAndKeepsThePicks) {
    click({1, 4});
    store::insertParticipant(db(), {"baru", "Anak Baru", "", {}, ""}, "pw");
    // reload keeps the selected rows marked and the count unchanged, and leaves the newcomer at
    // the end unselected.
    ASSERT_TRUE(picking->reload());
    const auto& list = picking->state().entries;
    ASSERT_EQ(list.size(), 8);
    EXPECT_EQ(list.last().text, "baru/Anak Baru");
    EXPECT_TRUE(list[1].selected && list[4].selected && !list.last().selected);
    EXPECT_EQ(picking->state().pickedCountText, "2");
    EXPECT_EQ(lstgrup, QStringList({"p2", "kls5/p5"}));
}

}  // namespace
}  // namespace zun::registry
