#include <gtest/gtest.h>

#include "config/ConnectionSettings.h"
#include "registry/ParticipantList.h"
#include "store/Participants.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::registry {
namespace {

class ParticipantListDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        for (const char* id : {"ani", "budi", "citra"}) {
            store::insertParticipant(db(), {id, QString("Nama ") + id, "5A", 2, "SD"}, "pw");
        }
        // A race record of budi's, which deleting budi must leave alone.
        store::execute(db(), "INSERT INTO t_race (id_race_det, id_peserta, ijin) VALUES (?, ?, 1)",
                       {"G-0001", "budi"});
        gateway = store::DbGateway::synchronous(*conn);
        list = std::make_unique<ParticipantList>(*gateway, messages);
        ASSERT_TRUE(list->loaddaftarnama());
    }
    QStringList ids() const {
        QStringList out;
        for (const auto& p : list->state().rows)
            out << p.id;
        return out;
    }
    int count(const char* table, const QString& id) {
        return store::scalar(
                   db(), QString("SELECT COUNT(*) FROM %1 WHERE id_peserta = ?").arg(table), {id})
            .toInt();
    }

    std::unique_ptr<store::DbGateway> gateway;
    std::unique_ptr<ParticipantList> list;
};

TEST_F(ParticipantListDb, theGridListsEveryParticipantInRegistrationOrderUnderItsHeadings) {
    EXPECT_EQ(ids(), QStringList({"ani", "budi", "citra"}));
    EXPECT_EQ(list->state().rows.at(1).nama, "Nama budi");
    EXPECT_EQ(list->state().rows.at(1).warna.toInt(), 2);
    const auto cols = ParticipantList::columns();
    ASSERT_EQ(cols.size(), 3);
    EXPECT_EQ(cols[0].heading, "USER ID");
    EXPECT_EQ(cols[1].heading, "NAMA PENGGUNA");
    EXPECT_EQ(cols[2].heading, "KODE WARNA");
    EXPECT_EQ(cols[0].widthPixels(), 87);   // 1300 twips
    EXPECT_EQ(cols[1].widthPixels(), 267);  // 4000 twips
    EXPECT_EQ(cols[2].widthPixels(), 67);   // 1000 twips
}

TEST_F(ParticipantListDb, aConfirmedDeleteRemovesOnlyTheParticipantRow) {
    list->setCurrentRow(1);
    messages.yesNoAnswers = {true};
    EXPECT_TRUE(list->hapus());
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].kind, "ask");
    EXPECT_EQ(messages.shown[0].text, "Apakah ingin menghapus data yang terpilih");
    EXPECT_EQ(messages.shown[0].title, "Pertanyaaan");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages.shown[1].text, "Data Berhasil Dihapus");
    EXPECT_EQ(messages.shown[1].title, "Konfirmasi");
    EXPECT_EQ(messages.shown[1].icon, MessageIcon::Information);

    EXPECT_EQ(ids(), QStringList({"ani", "citra"}));
    EXPECT_EQ(count("t_peserta", "budi"), 0);
    EXPECT_EQ(count("t_race", "budi"), 1);
    EXPECT_EQ(list->state().currentRow, 1);  // the next row becomes current
}

TEST_F(ParticipantListDb, answeringNoLeavesTheTableAsItWas) {
    list->setCurrentRow(0);
    messages.yesNoAnswers = {false};
    EXPECT_FALSE(list->hapus());
    EXPECT_EQ(messages.texts(),
              QStringList({"Apakah ingin menghapus data yang terpilih", "Batal Menghapus Data"}));
    EXPECT_EQ(messages.last().title, "Konfirmasi");
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_EQ(ids(), QStringList({"ani", "budi", "citra"}));
    EXPECT_EQ(count("t_peserta", "ani"), 1);
}

TEST_F(ParticipantListDb, deletingTheLastRowLeavesAnEmptyGridAndNothingToDelete) {
    messages.defaultYes = true;
    for (int i = 0; i < 3; ++i) {
        list->setCurrentRow(0);
        EXPECT_TRUE(list->hapus());
    }
    EXPECT_TRUE(list->state().rows.isEmpty());
    EXPECT_EQ(list->state().currentRow, -1);
    messages.clear();
    EXPECT_FALSE(list->hapus());
    EXPECT_EQ(messages.texts(), QStringList{"Tidak Ada Data yang Terpilih"});
}

// Reached from the entry screen's registration, the program works with the pupils' account,
// which may read the view of participants but change nothing: the list shows every
// participant there and sends the teacher to the screen where deleting and importing work.
TEST_F(ParticipantListDb, onThePupilsAccountTheListShowsTheViewAndOffersNoChange) {
    EXPECT_TRUE(list->state().manage);
    auto pupils = pupilConnection();
    auto pupilsGateway = store::DbGateway::synchronous(*pupils);
    ParticipantList readOnly(*pupilsGateway, messages);
    EXPECT_FALSE(readOnly.state().manage);
    messages.clear();
    ASSERT_TRUE(readOnly.loaddaftarnama());
    EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(readOnly.state().rows.size(), 3);
    EXPECT_EQ(readOnly.state().rows.at(2).id, "citra");
    EXPECT_EQ(readOnly.state().rows.at(2).nama, "Nama citra");

    readOnly.setCurrentRow(0);
    messages.yesNoAnswers = {true};
    EXPECT_FALSE(readOnly.hapus());
    // Not even asked: told where deleting works.
    EXPECT_EQ(messages.texts(), QStringList{ParticipantList::kTeacherOnly});
    EXPECT_NE(messages.shown.at(0).kind, "ask");
    EXPECT_EQ(count("t_peserta", "ani"), 1);
}

// A delete the server refuses says so, with the server's words.
TEST_F(ParticipantListDb, aRefusedDeleteShowsTheServersReason) {
    // A trigger stands in for any refusal of the server (a right taken away, a full disk).
    store::execute(db(),
                   "CREATE TRIGGER t_peserta_keep BEFORE DELETE ON t_peserta FOR EACH ROW "
                   "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'peserta dikunci'");
    list->setCurrentRow(0);
    messages.yesNoAnswers = {true};
    EXPECT_FALSE(list->hapus());
    ASSERT_FALSE(messages.shown.empty());
    EXPECT_TRUE(messages.last().text.startsWith("Data Tidak Dapat Dihapus"));
    EXPECT_TRUE(messages.last().text.contains("peserta dikunci"))
        << messages.last().text.toStdString();
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_EQ(count("t_peserta", "ani"), 1);
}

// From the entry screen the teacher logs in on the list itself: with the teacher's account of
// config.ini the list manages the table (import and delete work), and the program goes back
// to the pupils' account when the list goes away. A wrong password, or a config.ini whose
// account is not the teacher's (a pupil's machine), lets nobody in and says why.
TEST_F(ParticipantListDb, aTeachersLoginOnTheListManagesTheTableUntilItCloses) {
    auto pupils = pupilConnection();
    auto pupilsGateway = store::DbGateway::synchronous(*pupils);
    {
        ParticipantList onEntry(*pupilsGateway, messages);
        ASSERT_TRUE(onEntry.loaddaftarnama());
        messages.clear();
        EXPECT_FALSE(onEntry.loginGuru("ani", "salah"));
        EXPECT_EQ(messages.texts(), QStringList{"User atau Password Kamu Salah"});
        EXPECT_FALSE(onEntry.state().manage);
        EXPECT_EQ(pupils->account(), config::DbAccount::Pupils);

        messages.clear();
        EXPECT_TRUE(onEntry.loginGuru("ani", "pw"));
        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(onEntry.state().manage);
        EXPECT_EQ(onEntry.state().rows.size(), 3);
        onEntry.setCurrentRow(2);
        messages.yesNoAnswers = {true};
        EXPECT_TRUE(onEntry.hapus());
        EXPECT_EQ(count("t_peserta", "citra"), 0);
    }
    EXPECT_EQ(pupils->account(), config::DbAccount::Pupils);

    // A pupil's machine: config.ini names the pupils' account as "User" too.
    const QString pupilsHome = scratch->makeHome();
    config::ConnectionSettings s = config::readConnectionSettings(pupilsHome);
    s.user = s.pupilUser;
    s.password = s.pupilPassword;
    config::writeConnectionSettings(pupilsHome, s);
    config::Connection machine(messages, pupilsHome);
    machine.useAccount(config::DbAccount::Pupils);
    auto machineGateway = store::DbGateway::synchronous(machine);
    ParticipantList onPupilsMachine(*machineGateway, messages);
    messages.clear();
    EXPECT_FALSE(onPupilsMachine.loginGuru("ani", "pw"));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().title, "Hak Akses");
    EXPECT_FALSE(onPupilsMachine.state().manage);
    EXPECT_EQ(machine.account(), config::DbAccount::Pupils);
}

}  // namespace
}  // namespace zun::registry
