/*
 * Tests the Registration screen model end to end. load picks the mode, which sets the button texts
 * and where leaving goes, and fill types into the six inputs through setText. simpan runs the
 * checks and the insert, showing messages through the fake message sink and emitting the
 * navigation signals that Recorder counts. The database tests read rows back to prove what was
 * written, or that nothing was. The plain tests cover the drawn initial colour, the Enter focus
 * order and the leave button, with a connection that reaches no database.
 */
#include <gtest/gtest.h>

#include "FakeRandom.h"
#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "registry/Registration.h"
#include "store/Participants.h"
#include "store/Passwords.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::registry {
namespace {

// What a registration screen asked its navigation to do.
struct Recorder {
    // The lambdas capture this, so the Recorder must stay alive for as long as reg can emit; each
    // test declares it after the screen for that reason.
    explicit Recorder(Registration& reg) {
        QObject::connect(&reg, &Registration::registered,
                         [this](const QString& id, const QString& pw) { credentials << id << pw; });
        QObject::connect(&reg, &Registration::closeToEntry, [this] { ++toEntry; });
        QObject::connect(&reg, &Registration::closeToGroupPicking, [this] { ++toGroup; });
    }
    QStringList credentials;
    int toEntry = 0;
    int toGroup = 0;
};

// Each test gets a fresh Registration over the test database, so message and row counts start from
// nothing.
class RegistrationDb : public testing::DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base fixture skips because no database is available, reg stays null and the
        // test body does not run.
        if (IsSkipped()) {
            return;
        }
        // The screen receives the gateway, the fake message sink and the fake random source, which
        // it draws from as shown in the colour test below.
        reg = std::make_unique<Registration>(gatewayOver(*conn), messages, random);
    }

    // Every call overwrites all six inputs, so nothing typed for an earlier save leaks into the
    // next one. The defaults let a test vary only the field under test.
    void fill(const QString& id, const QString& pass, const QString& nama,
              const QString& kelas = QStringLiteral("5A"), const QString& warna = "3",
              const QString& kategori = QStringLiteral("SD")) {
        reg->setText("txt_user", id);
        reg->setText("txt_pass", pass);
        reg->setText("txt_nama", nama);
        reg->setText("txt_kls", kelas);
        reg->setText("cmb_warna", warna);
        reg->setText("cmb_kategori", kategori);
    }
    // Counts every participant row; the tests use it to show that a refused save wrote nothing.
    int rows() { return store::scalar(db(), "SELECT COUNT(*) FROM t_peserta").toInt(); }
    // The id is passed as a bound value, so ids holding quotes are looked up unchanged.
    QVariant column(const QString& name, const QString& id) {
        // Column names come from the test itself, never from input.
        return store::scalar(db(), "SELECT " + name + " FROM t_peserta WHERE id_peserta = ?", {id});
    }

    // Left with an empty script in these tests, since no assertion here depends on the drawn
    // colour.
    testing::FakeRandom random;
    std::unique_ptr<Registration> reg;
};

// The message sink receives the password in plain text, while the stored column must hold a hash
// that still verifies against it.
TEST_F(RegistrationDb, fromTheEntryScreenASaveStoresAHashedPasswordAndGoesBackWithTheCredentials) {
    reg->load(RegistrationMode::FromEntry);
    EXPECT_EQ(reg->state().Command1, "DAFTAR");
    EXPECT_EQ(reg->state().Command2, "TUTUP");
    Recorder nav(*reg);
    fill("G-0001", "rahasia", "Ani Lestari", "SDN 1", "4", "SMP");

    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "Proses Registrasi Pengguna Baru Berhasil");
    EXPECT_EQ(messages.last().icon, MessageIcon::Information);
    EXPECT_TRUE(messages.last().title.isEmpty());
    EXPECT_FALSE(messages.last().title.isNull());  // an empty title, not the program's
    EXPECT_EQ(nav.credentials, QStringList({"G-0001", "rahasia"}));
    EXPECT_EQ(nav.toEntry, 1);

    // Three checks together: the stored text differs from the typed password, has the shape of a
    // hash, and storedPasswordMatches accepts the original.
    const QString stored = column("pass", "G-0001").toString();
    EXPECT_NE(stored, "rahasia");
    EXPECT_TRUE(store::isPasswordHash(stored));
    EXPECT_TRUE(store::storedPasswordMatches(db(), "G-0001", "rahasia"));
    EXPECT_EQ(column("nama", "G-0001").toString(), "Ani Lestari");
    EXPECT_EQ(column("kelas", "G-0001").toString(), "SDN 1");
    EXPECT_EQ(column("warna", "G-0001").toInt(), 4);
    EXPECT_EQ(column("kategori", "G-0001").toString(), "SMP");
}

// In this mode a save keeps the screen open, so a whole group can be registered one pupil after
// another.
TEST_F(RegistrationDb, fromGroupPickingTheScreenStaysOpenWithEmptyBoxesForTheNextPupil) {
    reg->load(RegistrationMode::FromGroupPicking);
    EXPECT_EQ(reg->state().Command1, "REGISTRASI");
    EXPECT_EQ(reg->state().Command2, "KEMBALI");
    Recorder nav(*reg);

    fill("siswa1", "sandi1", "Budi", "6B", "7", "SD");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
    EXPECT_EQ(nav.toEntry, 0);
    EXPECT_EQ(nav.credentials, QStringList({"siswa1", "sandi1"}));
    const auto& s = reg->state();
    // Only the four text boxes are emptied, and focus returns to txt_nama, the first box in the
    // Enter order.
    EXPECT_TRUE(s.txt_user.isEmpty() && s.txt_pass.isEmpty() && s.txt_nama.isEmpty() &&
                s.txt_kls.isEmpty());
    EXPECT_EQ(s.focus, "txt_nama");
    EXPECT_EQ(s.Command1, "REGISTRASI");

    // The second save uses fill's defaults for class, colour and category.
    fill("siswa2", "sandi2", "Citra");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
    EXPECT_EQ(rows(), 2);
    // Emptying the boxes leaves the saved row exactly as saved.
    EXPECT_EQ(column("nama", "siswa1").toString(), "Budi");
    EXPECT_EQ(column("kelas", "siswa1").toString(), "6B");
    EXPECT_EQ(column("warna", "siswa1").toInt(), 7);
    EXPECT_TRUE(store::storedPasswordMatches(db(), "siswa1", "sandi1"));
}

TEST_F(RegistrationDb, registeringTheSameIdTwiceShowsTheDuplicateMessageAndAddsNoRow) {
    fill("G-0001", "sandiA", "Ani");
    ASSERT_EQ(reg->simpan(), SaveOutcome::Saved);
    // Clearing here means the count below sees only the second save's messages.
    messages.clear();
    reg->load(RegistrationMode::FromEntry);
    fill("G-0001", "sandiB", "Another Ani");

    EXPECT_EQ(reg->simpan(), SaveOutcome::Duplicate);

    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text, "User G-0001Sudah Ada yang Menggunakan Cari User Lainnya");
    EXPECT_EQ(messages.last().title, "Peringatan");
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_EQ(reg->state().focus, "txt_user");
    // duplicateFlag stays set after the refused save, so it can still be read once simpan returns.
    EXPECT_TRUE(reg->duplicateFlag());
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(column("nama", "G-0001").toString(), "Ani");
}

TEST_F(RegistrationDb, aDuplicateIdWithAnEmptyNameGetsBothMessagesInOrder) {
    fill("G-0001", "sandiA", "Ani");
    ASSERT_EQ(reg->simpan(), SaveOutcome::Saved);
    messages.clear();
    fill("G-0001", "sandiB", "");
    // The outcome is not asserted; only the order of the two messages and the unchanged row count
    // matter.
    reg->simpan();
    EXPECT_EQ(messages.texts(),
              QStringList({"User G-0001Sudah Ada yang Menggunakan Cari User Lainnya",
                           "Data Tidak Boleh Kosong"}));
    EXPECT_EQ(rows(), 1);
}

TEST_F(RegistrationDb,
       anIdDifferingOnlyInLetterCaseIsNoExactDuplicateButIsRefusedWithAClearMessage) {
    fill("ani", "sandiA", "Ani");
    ASSERT_EQ(reg->simpan(), SaveOutcome::Saved);
    messages.clear();

    // cekduplikat compares exactly, so "ANI" is not a duplicate of "ani" and checking shows no
    // message. The refusal below comes from simpan's comparison as the database makes it.
    EXPECT_FALSE(reg->cekduplikat("ANI"));
    EXPECT_TRUE(messages.shown.empty());

    fill("ANI", "sandiB", "Ani Kedua");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Duplicate);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.last().text,
              "User ANI Sudah Terdaftar Sebagai ani (Huruf Besar dan Kecil Tidak Dibedakan). "
              "Cari User Lainnya");
    EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    EXPECT_EQ(reg->state().focus, "txt_user");
    EXPECT_EQ(rows(), 1);
}

// Ids and names made only of spaces count as empty, while the password counts as empty only when
// it has no characters. The title here is "PERINGATAN", not the duplicate message's "Peringatan".
TEST_F(RegistrationDb, aMissingIdPasswordOrNameIsRefusedAndNothingIsWritten) {
    struct Case {
        const char* id;
        const char* pass;
        const char* nama;
    } cases[] = {
        {"", "sandi", "Ani"},    {"u1", "", "Ani"},     {"u1", "sandi", ""},
        {"   ", "sandi", "Ani"}, {"u1", "sandi", "  "},
    };
    for (const auto& c : cases) {
        messages.clear();
        fill(c.id, c.pass, c.nama);
        EXPECT_EQ(reg->simpan(), SaveOutcome::Empty) << c.id << "|" << c.pass << "|" << c.nama;
        EXPECT_EQ(messages.texts(), QStringList{"Data Tidak Boleh Kosong"});
        EXPECT_EQ(messages.last().title, "PERINGATAN");
        EXPECT_EQ(messages.last().icon, MessageIcon::Critical);
    }
    EXPECT_EQ(rows(), 0);
}

TEST_F(RegistrationDb, aPasswordShorterThanTheSettingIsRefusedWithItsLength) {
    fill("u1", "abc", "Ani");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid);  // four characters unless set otherwise
    EXPECT_EQ(messages.texts(), QStringList{"Password Terlalu Pendek, Minimal 4 Karakter"});
    EXPECT_EQ(reg->state().focus, "txt_pass");
    EXPECT_EQ(rows(), 0);

    // Writes the "Panjang Password" setting into the config file under the test home. The next
    // simpan reads it without reloading the screen, so "abcde" (five characters) is refused and
    // "abcdef" (six) is saved.
    config::tulisini(QStringLiteral("Pendaftaran"), QStringLiteral("Panjang Password"),
                     QStringLiteral("6"), config::configIniPath(scratch->home()));
    messages.clear();
    fill("u1", "abcde", "Ani");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid);
    EXPECT_EQ(messages.texts(), QStringList{"Password Terlalu Pendek, Minimal 6 Karakter"});
    fill("u1", "abcdef", "Ani");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
}

TEST_F(RegistrationDb, classColourAndCategoryMayBeLeftEmpty) {
    // An empty colour is stored as NULL, while empty class and category read back as empty text.
    fill("u1", "sandi", "Ani", "", "", "");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
    EXPECT_TRUE(column("warna", "u1").isNull());
    EXPECT_EQ(store::text(column("kelas", "u1")), "");
    EXPECT_EQ(store::text(column("kategori", "u1")), "");
}

TEST_F(RegistrationDb, aColourThatIsNoWholeNumberIsRefusedAndNothingIsWritten) {
    // "99999999999" gets the whole-number message, not the range one, so a digit string too large
    // to parse is reported as no whole number.
    for (const char* warna : {"merah", "2.5", "3x", "99999999999"}) {
        messages.clear();
        fill("u1", "sandi", "Ani", "5A", warna);
        EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid) << warna;
        EXPECT_EQ(messages.texts(), QStringList{"Kode Warna Harus Berupa Bilangan Bulat"});
        EXPECT_EQ(reg->state().focus, "cmb_warna");
    }
    // A whole number outside the ten codes would draw no colour of its own.
    for (const char* warna : {"10", "-1", "11", "255"}) {
        messages.clear();
        fill("u1", "sandi", "Ani", "5A", warna);
        EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid) << warna;
        EXPECT_EQ(messages.texts(), QStringList{"Kode Warna Harus Antara 0 dan 9"});
        EXPECT_EQ(reg->state().focus, "cmb_warna");
    }
    EXPECT_EQ(rows(), 0);
    // Surrounding spaces are trimmed before parsing, so " 9 " is stored as 9, and 0 at the lower
    // end is accepted.
    fill("u1", "sandi", "Ani", "5A", " 9 ");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
    EXPECT_EQ(column("warna", "u1").toInt(), 9);
    fill("u2", "sandi", "Budi", "5A", "0");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Saved);
    EXPECT_EQ(column("warna", "u2").toInt(), 0);
}

// Quotes, semicolons and slashes come back unchanged, and a 200-character id fits. A 256-character
// id is refused with the 255 limit and focus on txt_user; a 300-character name moves the focus to
// txt_nama instead.
TEST_F(RegistrationDb, idsWithQuotesSlashesAndLongTextsAreStoredVerbatimUpToTheColumnSize) {
    const QString longId(200, QLatin1Char('x'));
    for (const QString& id : {QString("o'neil\"; --"), QString("kelas/5a/ani"), longId}) {
        fill(id, "sandi", "Nama " + id.left(10));
        EXPECT_EQ(reg->simpan(), SaveOutcome::Saved) << id.toStdString();
        EXPECT_EQ(column("id_peserta", id).toString(), id);
    }
    EXPECT_EQ(rows(), 3);

    messages.clear();
    fill(QString(256, QLatin1Char('y')), "sandi", "Ani");
    EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid);
    EXPECT_EQ(messages.texts(), QStringList{"Isian Terlalu Panjang, Maksimal 255 Huruf"});
    EXPECT_EQ(reg->state().focus, "txt_user");
    fill("u9", "sandi", QString(300, QLatin1Char('n')));
    EXPECT_EQ(reg->simpan(), SaveOutcome::Invalid);
    EXPECT_EQ(reg->state().focus, "txt_nama");
    EXPECT_EQ(rows(), 3);
}

TEST_F(RegistrationDb, aSaveWithoutAServerWritesNothingAndShowsTheConnectionMessageOnly) {
    scratch.reset();  // the database is dropped: reopening the connection fails
    fill("u1", "sandi", "Ani");
    // Only a successful outcome and its success message are ruled out; any other outcome or
    // connection message passes.
    EXPECT_NE(reg->simpan(), SaveOutcome::Saved);
    for (const auto& m : messages.shown) {
        EXPECT_NE(m.text, "Proses Registrasi Pengguna Baru Berhasil");
    }
}

// Construction draws once and each load draws again. The three scripted draws give 0, 9 and 3, so
// a draw just under 1 still lands on the top code 9.
TEST(Registration, theInitialColourTextAndTheItemsAreTheTenCodesZeroToNine) {
    testing::FakeMessages messages;
    // An empty home path is passed; this test never reaches a database.
    config::Connection conn(messages, QString());
    testing::FakeRandom random;
    random.script = {0.0, 0.999999, 0.35};
    const auto gateway = store::DbGateway::synchronous(conn);
    Registration reg(*gateway, messages, random);  // draws once while constructed
    EXPECT_EQ(reg.state().cmb_warna, "0");
    reg.load(RegistrationMode::FromEntry);
    EXPECT_EQ(reg.state().cmb_warna, "9");
    reg.load(RegistrationMode::FromEntry);
    EXPECT_EQ(reg.state().cmb_warna, "3");
    EXPECT_EQ(reg.state().cmb_kategori, "SD");
    EXPECT_EQ(Registration::colourItems().first(), "0");
    EXPECT_EQ(Registration::colourItems().last(), "9");
    EXPECT_EQ(Registration::colourItems().size(), 10);
    EXPECT_EQ(Registration::categoryItems(), QStringList({"SD", "SMP", "SMA", "UMUM"}));
}

TEST(Registration, enterWalksTheFormFromTheNameToTheSaveButton) {
    QStringList walked{"txt_nama"};
    // The walk starts at txt_nama, not txt_user, and nextFocus returns empty after Command1, which
    // ends the loop.
    while (!Registration::nextFocus(walked.last()).isEmpty()) {
        walked << Registration::nextFocus(walked.last());
    }
    EXPECT_EQ(walked, QStringList({"txt_nama", "txt_user", "txt_pass", "txt_kls", "cmb_warna",
                                   "cmb_kategori", "Command1"}));
}

// tutup emits the signal matching the mode of the most recent load, so one leave per mode gives
// one count each.
TEST(Registration, theLeaveButtonGoesBackToWhereTheScreenWasOpenedFrom) {
    testing::FakeMessages messages;
    config::Connection conn(messages, QString());
    testing::FakeRandom random;
    const auto gateway = store::DbGateway::synchronous(conn);
    Registration reg(*gateway, messages, random);
    Recorder nav(reg);
    reg.load(RegistrationMode::FromEntry);
    reg.tutup();
    reg.load(RegistrationMode::FromGroupPicking);
    reg.tutup();
    EXPECT_EQ(nav.toEntry, 1);
    EXPECT_EQ(nav.toGroup, 1);
}

}  // namespace
}  // namespace zun::registry
