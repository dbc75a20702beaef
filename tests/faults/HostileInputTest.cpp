// Hostile texts in every box whose text reaches the database, an INI file or a file name:
// stored exactly as typed, or refused with one message; no other row changes.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>

#include "DatabaseSnapshot.h"
#include "HostileTexts.h"
#include "config/ConnectionSettings.h"
#include "config/Ini.h"
#include "entry/EntryScreen.h"
#include "entry/ParticipantLogin.h"
#include "entry/RememberedCredentials.h"
#include "registry/Registration.h"
#include "store/Participants.h"
#include "store/Passwords.h"
#include "store/Sql.h"
#include "support/AdminFixture.h"
#include "support/TestDatabase.h"

namespace zun {
namespace {

using testing::changedTables;
using testing::changesBetween;
using testing::hostileTexts;
using testing::iniValueOf;
using testing::snapshotOf;

// This Random always returns 0.5, so each Registration gets the same value on every run.
class FixedRandom : public Random {
  public:
    double next() override { return 0.5; }
};

// --- registration --------------------------------------------------------------------------

class HostileRegistration : public testing::DbTest {
  protected:
    // Reads one column of one participant. The id is bound as a parameter, and only the column
    // name is spliced into the query.
    QVariant column(const QString& name, const QString& id) {
        // Column names come from this test, never from input.
        return store::scalar(db(), "SELECT " + name + " FROM t_peserta WHERE id_peserta = ?", {id});
    }
    FixedRandom random;
};

// For each hostile text and each of the six fields, this fills a valid form, puts the text into
// that one field and saves. Exactly one message must follow, and either one new t_peserta row or
// no change at all.
TEST_F(HostileRegistration, everyFieldStoresAHostileTextExactlyOrRefusesItWithOneMessage) {
    const char* const fields[] = {"txt_user", "txt_pass",     "txt_nama",
                                  "txt_kls",  "cmb_kategori", "cmb_warna"};
    // n gives each attempt a distinct id (peserta1, peserta2, …) so no saved row collides with an
    // earlier one, and saved counts the accepted saves.
    int n = 0;
    int saved = 0;
    for (const auto& h : hostileTexts()) {
        for (const char* field : fields) {
            SCOPED_TRACE(std::string(h.label) + " in " + field);
            // A fresh Registration per attempt means no form state carries over from the text
            // before.
            registry::Registration reg(gatewayOver(*conn), messages, random);
            reg.load(registry::RegistrationMode::FromGroupPicking);
            const QString id = QStringLiteral("peserta%1").arg(++n);
            reg.setText("txt_user", id);
            reg.setText("txt_pass", "sandi");
            reg.setText("txt_nama", "Nama");
            reg.setText("txt_kls", "5A");
            reg.setText("cmb_kategori", "SD");
            reg.setText("cmb_warna", "3");
            // The ASSERT stops the test if the hostile text cannot be set, rather than saving the
            // valid defaults and counting that as a pass.
            ASSERT_TRUE(reg.setText(QString::fromLatin1(field), h.text));
            // The id is read after the hostile text is set, because for txt_user it is the hostile
            // text and not id.
            const QString storedId = reg.state().txt_user;
            messages.clear();
            // The snapshot is taken just before simpan, so the diff holds only what the save did.
            const auto before = snapshotOf(db());

            const registry::SaveOutcome outcome = reg.simpan();

            const auto changes = changesBetween(before, snapshotOf(db()));
            EXPECT_EQ(messages.shown.size(), 1u) << messages.texts().join(" | ").toStdString();
            // A refusal must come back as Invalid or Empty, and it must leave every captured table
            // as it was.
            if (outcome != registry::SaveOutcome::Saved) {
                EXPECT_TRUE(outcome == registry::SaveOutcome::Invalid ||
                            outcome == registry::SaveOutcome::Empty)
                    << "refused with outcome " << static_cast<int>(outcome);
                EXPECT_TRUE(changes.empty()) << changedTables(changes).join(", ").toStdString();
                continue;
            }
            // Saved: one new participant row and nothing else.
            ++saved;
            // One added row and no removed one means a new participant was written, not an
            // existing one overwritten.
            ASSERT_EQ(changes.size(), 1u) << changedTables(changes).join(", ").toStdString();
            EXPECT_EQ(changes.begin()->first, "t_peserta");
            EXPECT_EQ(changes.begin()->second.added.size(), 1);
            EXPECT_TRUE(changes.begin()->second.removed.isEmpty());
            EXPECT_EQ(column("id_peserta", storedId).toString(), storedId);
            // The password is checked by matching rather than by reading its column back.
            if (field == std::string("txt_pass")) {
                EXPECT_TRUE(store::storedPasswordMatches(db(), storedId, h.text));
            } else if (field != std::string("txt_user") && field != std::string("cmb_warna")) {
                const QString columnName = field == std::string("txt_nama")  ? "nama"
                                           : field == std::string("txt_kls") ? "kelas"
                                                                             : "kategori";
                EXPECT_EQ(column(columnName, storedId).toString(), h.text);
            }
        }
    }
    // Most hostile texts are a participant's data like any other.
    EXPECT_GT(saved, 40);
}

// A participant registered with a hostile id and password logs in with exactly those texts,
// and with nothing else.
TEST_F(HostileRegistration, aHostileIdLogsInOnlyWithItsOwnPassword) {
    for (const auto& h : hostileTexts()) {
        // Texts longer than the form's limit are skipped here.
        if (h.text.size() > registry::Registration::kMaxTextLength) {
            continue;
        }
        SCOPED_TRACE(h.label);
        // The hostile text goes in directly as both id and password, without the form.
        store::insertParticipant(db(), {h.text, QStringLiteral("Nama"), {}, 1, {}}, h.text);
        // The right pair must find exactly this row, and the wrong password "x" must find nothing.
        const auto right = store::findByCredentials(db(), h.text, h.text);
        ASSERT_TRUE(right.has_value());
        EXPECT_EQ(right->id, h.text);
        EXPECT_FALSE(store::findByCredentials(db(), h.text, QStringLiteral("x")).has_value());
    }
    // The always-true condition is a password like any other.
    EXPECT_FALSE(
        store::findByCredentials(db(), QStringLiteral("O'Brien"), QStringLiteral("' OR '1'='1"))
            .has_value());
}

// --- entry screen ----------------------------------------------------------------------------

class HostileEntry : public testing::DbTest {
  protected:
    // Reads one key of the INI section from the config file in the scratch home.
    QString config(const char* key) {
        return config::bacaini(QString::fromLatin1(config::kIniSection), QString::fromLatin1(key),
                               config::configIniPath(scratch->home()));
    }
    // Each screen is built over the test's own connection, app state and scratch home, with the
    // scratch database name.
    entry::EntryScreenDeps deps() {
        return {.messages = messages,
                .gateway = gatewayOver(*conn),
                .app = app,
                .home = scratch->home(),
                .databaseName = scratch->settings().databaseName};
    }
    AppState app;
};

TEST_F(HostileEntry, hostileCredentialsAreRefusedOnceRememberedAsOneLineAndChangeNoRow) {
    // A real participant exists, so a refusal comes from the credentials and not from an empty
    // table.
    store::insertParticipant(db(), {QStringLiteral("budi"), QStringLiteral("Budi"), {}, 1, {}},
                             QStringLiteral("rahasia"));
    for (const auto& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        entry::EntryScreen screen(deps());
        screen.load();
        screen.setUserId(h.text);
        screen.setPassword(h.text);
        messages.clear();
        const auto before = snapshotOf(db());

        // Route::None means the login did not move on to any screen.
        EXPECT_EQ(screen.cmd_masuk_Click(), entry::Route::None);

        const auto changes = changesBetween(before, snapshotOf(db()));
        EXPECT_TRUE(changes.empty()) << changedTables(changes).join(", ").toStdString();
        EXPECT_EQ(messages.texts(), QStringList{"User atau Password Kamu Salah"});
        // The typed id is still remembered, in the form iniValueOf gives it. The database, port
        // and password keys must keep the scratch settings, so the text spilled into none of them.
        EXPECT_EQ(entry::readRememberedLogin(scratch->home()).user, iniValueOf(h.text));
        EXPECT_EQ(config(config::kKeyDatabase), scratch->settings().databaseName);
        EXPECT_EQ(config(config::kKeyPort), scratch->settings().port);
        EXPECT_EQ(config(config::kKeyPassword), scratch->settings().password);
    }
}

TEST_F(HostileEntry, aHostileServerAddressIsSavedAsOneValueAndLeavesTheOtherKeys) {
    for (const auto& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        entry::EntryScreen screen(deps());
        screen.load();
        screen.cmbmode_Click(entry::EntryScreen::kModeGroup);
        screen.cmbstatus_Click(entry::EntryScreen::kStatusClient);
        screen.setServerAddress(h.text);

        screen.simpanini2();

        // The server key holds the text as iniValueOf renders it, and every other key still holds
        // the scratch settings.
        EXPECT_EQ(config(config::kKeyServer), iniValueOf(h.text));
        EXPECT_EQ(config(config::kKeyDatabase), scratch->settings().databaseName);
        EXPECT_EQ(config(config::kKeyPort), scratch->settings().port);
        EXPECT_EQ(config(config::kKeyUser), scratch->settings().user);
        EXPECT_EQ(config(config::kKeyPassword), scratch->settings().password);
    }
}

// --- participant login -----------------------------------------------------------------------

class HostileParticipantLogin : public HostileEntry {
  protected:
    // When the base fixture skipped, there is no database to seed, so setup returns early.
    void SetUp() override {
        HostileEntry::SetUp();
        if (IsSkipped()) {
            return;
        }
        // This seeds a login that would succeed: budi with password rahasia, an active session
        // G-0001, and a race record for budi in it. Any refusal below is then caused by the one
        // hostile box.
        store::insertParticipant(db(), {QStringLiteral("budi"), QStringLiteral("Budi"), {}, 1, {}},
                                 QStringLiteral("rahasia"));
        store::execute(db(),
                       "update t_penyisihan set id_race_det = 'G-0001', aktif = '1', lama = 10, "
                       "hit_mundur = 'no', sisawkt = 300, wkt_mulai = '09:00:00', wkt = 10");
        store::execute(db(),
                       "insert into t_race (id_race_det, id_peserta, tgl_race, kd_paket, "
                       "kd_sirkuit, lama, ijin, Status) values ('G-0001', 'budi', '2026-01-05', "
                       "'T-B-S', 'S01', 10, 1, 'M')");
    }
};

TEST_F(HostileParticipantLogin, everyLoginBoxRefusesAHostileTextWithOneMessageAndChangesNoRow) {
    const char* const boxes[] = {"txtUserName", "txtPassword", "cmbpenyisihan", "Combo1"};
    for (const auto& h : hostileTexts()) {
        for (const char* box : boxes) {
            SCOPED_TRACE(std::string(h.label) + " in " + box);
            entry::ParticipantLogin login({messages, gatewayOver(*conn), app, scratch->home()});
            login.load();
            login.loadpenyisihan();
            // All four boxes first get valid values, and then exactly one is overwritten with the
            // hostile text.
            login.setUserName(QStringLiteral("budi"));
            login.setPassword(QStringLiteral("rahasia"));
            login.setSession(QStringLiteral("G-0001"));
            login.setPackageIndex(QStringLiteral("1"));
            const std::string b = box;
            if (b == "txtUserName") {
                login.setUserName(h.text);
            } else if (b == "txtPassword") {
                login.setPassword(h.text);
            } else if (b == "cmbpenyisihan") {
                login.setSession(h.text);
            } else {
                login.setPackageIndex(h.text);
            }
            messages.clear();
            const auto before = snapshotOf(db());

            const entry::Route route = login.cmdOK_Click();

            const auto changes = changesBetween(before, snapshotOf(db()));
            EXPECT_EQ(route, entry::Route::None);
            EXPECT_EQ(messages.shown.size(), 1u) << messages.texts().join(" | ").toStdString();
            // Every hostile text in every box must leave all captured tables untouched, not only
            // the participant's.
            EXPECT_TRUE(changes.empty()) << changedTables(changes).join(", ").toStdString();
        }
    }
}

TEST_F(HostileParticipantLogin, aHostileDatabaseNameInTheSettingsIsSavedAsOneValue) {
    for (const auto& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        entry::ParticipantLogin login({messages, gatewayOver(*conn), app, scratch->home()});
        login.load();
        login.setDatabaseName(h.text);

        login.simpanini();

        // The database-name box ends up holding the text as iniValueOf renders it, and the server,
        // port and password keys keep the scratch settings.
        EXPECT_EQ(login.state().txtdb, iniValueOf(h.text));
        EXPECT_EQ(config(config::kKeyServer), scratch->settings().server);
        EXPECT_EQ(config(config::kKeyPort), scratch->settings().port);
        EXPECT_EQ(config(config::kKeyPassword), scratch->settings().password);
    }
}

// --- administrator: session setup, results, reports ------------------------------------------

class HostileAdministration : public testing::AdminTest {
  protected:
    // Participant 'lain', with race R-0001 and one answer, is a bystander whose rows must survive
    // everything done for u1.
    void SetUp() override {
        AdminTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        addParticipant(QStringLiteral("u1"), QStringLiteral("Umar"));
        addParticipant(QStringLiteral("lain"), QStringLiteral("Lain"));
        addRace(QStringLiteral("R-0001"), QStringLiteral("lain"), 8);
        addAnswer(QStringLiteral("R-0001"), QStringLiteral("lain"), "1+1", "2", "2 atau 2", 2,
                  "Benar");
        logic->open();
    }
};

// Each hostile text goes into one of five setup boxes, and then mulaiMain runs. A started session
// may change only t_penyisihan and t_race, and an unstarted one nothing.
TEST_F(HostileAdministration, sessionSetupStoresAHostileTextExactlyOrRefusesItWithoutAChange) {
    const char* const boxes[] = {"txt_koderace", "txt_sirkuit", "txt_durasi", "txt_maxsalah",
                                 "txt_maxbypass"};
    int stored = 0;
    for (const auto& h : hostileTexts()) {
        for (const char* box : boxes) {
            SCOPED_TRACE(std::string(h.label) + " in " + box);
            const std::string b = box;
            // Only the race-code box takes the hostile text as its code; the other boxes use
            // R-0100.
            const QString code = b == "txt_koderace" ? h.text : QStringLiteral("R-0100");
            // A race code typed by hand repeats an earlier race of the participant.
            store::execute(db(), "delete from t_race where id_peserta = 'u1'");
            // Each round first clears u1's races and then adds one under this code, cut to 255
            // characters.
            addRace(code.left(255), QStringLiteral("u1"));
            // With automatic codes off, the typed code is the one used.
            logic->setAutoRaceCode(false);
            logic->setText("txt_koderace", code);
            logic->setText("txt_sirkuit", "S01");
            logic->setText("txt_durasi", "10");
            logic->setText("txt_maxsalah", "5");
            logic->setText("txt_maxbypass", "5");
            if (b != "txt_koderace") {
                ASSERT_TRUE(logic->setText(QString::fromLatin1(box), h.text));
            }
            messages.clear();
            // A filled raceScreens is how this test tells that a session started.
            raceScreens.clear();
            const auto before = snapshotOf(db());

            logic->mulaiMain();

            const auto changes = changesBetween(before, snapshotOf(db()));
            EXPECT_EQ(messages.shown.size(), 1u) << messages.texts().join(" | ").toStdString();
            // No race screen means the start was refused, so nothing may have changed.
            if (raceScreens.isEmpty()) {
                EXPECT_TRUE(changes.empty()) << changedTables(changes).join(", ").toStdString();
                continue;
            }
            // Stored: the session row and the participant's own race record, nothing else.
            ++stored;
            // Each changed table may gain at most one row, so a started session never duplicates a
            // row.
            for (const auto& [table, change] : changes) {
                EXPECT_TRUE(table == "t_penyisihan" || table == "t_race") << table.toStdString();
                EXPECT_LE(change.added.size(), 1);
            }
            // The first session row by id must hold the code exactly as typed.
            EXPECT_EQ(
                store::text(value("select id_race_det from t_penyisihan order by id limit 1")),
                code);
            // The bystander's single race must be untouched.
            EXPECT_EQ(value("select count(*) from t_race where id_peserta = 'lain'").toInt(), 1);
            if (b == "txt_sirkuit") {
                EXPECT_EQ(
                    store::text(value("select kd_sirkuit from t_race where id_peserta = 'u1'")),
                    h.text);
            }
            // There must be exactly one race of u1 under the code, so the start reused the earlier
            // race rather than adding a second.
            EXPECT_EQ(value("select count(*) from t_race where id_peserta = 'u1' and "
                            "id_race_det = ?",
                            {code})
                          .toInt(),
                      1);
        }
    }
    // Race codes and circuit codes of every kind but the overlong are stored.
    EXPECT_EQ(stored, 2 * (static_cast<int>(hostileTexts().size()) - 1));
}

TEST_F(HostileAdministration, aReportOfAHostileNameAndCodeStaysInTheReportFolder) {
    // Every report must land in this folder under the test home.
    const QString folder = QDir(home).filePath(QStringLiteral("Documents/Laporan ZUN"));
    int n = 0;
    for (const auto& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        const QString id = QStringLiteral("p%1").arg(++n);
        const QString name = h.text.left(255);
        // Name and code are cut to 255 characters before insertion, and the code always starts
        // with "R-".
        const QString code = (QStringLiteral("R-") + h.text).left(255);
        addParticipant(id, name);
        addRace(code, id, 2);
        addAnswer(code, id, "2+2", "4", "4 atau 4", 2, "Benar");
        logic->tampilkanhasil();
        int row = -1;
        // Finds this participant's result row, using its unique id; the last match wins.
        for (int i = 0; i < logic->results().rows().size(); ++i) {
            if (logic->results().rows().at(i).participantId == id) {
                row = i;
            }
        }
        ASSERT_GE(row, 0);
        messages.clear();
        opened.clear();

        // Choosing a row writes a report and records the paths it opens in opened.
        logic->chooseRow(row);

        EXPECT_TRUE(messages.shown.empty()) << messages.texts().join(" | ").toStdString();
        // The report is opened, then its folder is shown.
        ASSERT_FALSE(opened.isEmpty());
        const QFileInfo report(opened.front());
        EXPECT_TRUE(report.isFile());
        EXPECT_TRUE(report.exists());
        // Canonical paths are compared, so a file reached through ".." or a link must still
        // resolve into the report folder.
        EXPECT_EQ(QDir(report.absolutePath()).canonicalPath(), QDir(folder).canonicalPath());
        EXPECT_TRUE(report.fileName().endsWith(QStringLiteral(".txt")));
        // No character of the file name may be below 32, which keeps control characters out of it.
        for (const QChar c : report.fileName()) {
            EXPECT_GE(c.unicode(), 32)
                << "control character in " << report.fileName().toStdString();
        }
    }
    // Nothing was written anywhere else in the home folder.
    QDirIterator it(home, QDir::Files, QDirIterator::Subdirectories);
    // After all texts, any .txt file under home must lie in the report folder, be named
    // settingpaket.txt, or sit in a paket folder.
    while (it.hasNext()) {
        const QString path = it.next();
        EXPECT_TRUE(path.startsWith(folder) || !path.endsWith(QStringLiteral(".txt")) ||
                    QFileInfo(path).fileName() == QStringLiteral("settingpaket.txt") ||
                    path.contains(QStringLiteral("/paket/")))
            << path.toStdString();
    }
}

// With delete mode on, choosing a hostile participant's result row must delete that race and its
// one answer, and nothing else.
TEST_F(HostileAdministration, deletingTheHistoryOfAHostileCodeDeletesThatRaceOnly) {
    int n = 0;
    for (const auto& h : hostileTexts()) {
        SCOPED_TRACE(h.label);
        const QString id = QStringLiteral("d%1").arg(++n);
        const QString code = (QStringLiteral("R-") + h.text).left(255);
        addParticipant(id, h.text.left(255));
        addRace(code, id, 2);
        addAnswer(code, id, "2+2", "4", "4 atau 4", 2, "Benar");
        logic->tampilkanhasil();
        int row = -1;
        for (int i = 0; i < logic->results().rows().size(); ++i) {
            if (logic->results().rows().at(i).participantId == id) {
                row = i;
            }
        }
        ASSERT_GE(row, 0);
        // Delete mode is switched on before the snapshot, so the diff covers only the choice. It
        // is switched off again right after.
        logic->setDeleteChosenRow(true);
        const auto before = snapshotOf(db());

        logic->chooseRow(row);

        const auto changes = changesBetween(before, snapshotOf(db()));
        logic->setDeleteChosenRow(false);
        // Exactly two tables change: t_race loses the chosen race and t_det_race loses its answer.
        // Nothing is added, and 'lain' keeps its race.
        ASSERT_EQ(changes.size(), 2u) << changedTables(changes).join(", ").toStdString();
        EXPECT_EQ(changes.at("t_race").removed.size(), 1);
        EXPECT_EQ(changes.at("t_det_race").removed.size(), 1);
        EXPECT_TRUE(changes.at("t_race").added.isEmpty());
        EXPECT_EQ(value("select count(*) from t_race where id_peserta = 'lain'").toInt(), 1);
    }
}

}  // namespace
}  // namespace zun
