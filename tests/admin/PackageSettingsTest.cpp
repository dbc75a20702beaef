/*
 * Tests how the admin screen keeps its question package. It uses a settings file and a model list
 * file under home, plus the t_paket row with indeks_paket 1 that holds the chosen model. Automatic
 * rotation through the list is driven by tickRotation. A code reads letters#negatives#upper
 * bound#minutes: T-B-S#0#20#1 stores bil_negatif 0 and batas_atas 20 and shows 1 minute. Tests set
 * chosenFile and randoms for the fixture's file dialog and random draws, then check the logic
 * state, the settings file and the database.
 */
#include <QFile>

#include "admin/PackageFiles.h"
#include "config/Ini.h"
#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

using admin::defaultModelCodes;

// Returns empty bytes when the file cannot be opened, so a missing file never matches non-empty
// expected content.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT inside a void helper returns only from the helper; the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(AdminTest, aFreshHomeGetsBothFilesWithTheDefaultsAndStoresTheFirstModel) {
    // Scrambles the row first, so the test proves that open overwrites it with the first default
    // model.
    store::execute(db(), QStringLiteral("UPDATE t_paket SET kd_paket = 'K-Q-C', bil_negatif = 1, "
                                        "batas_atas = 99 WHERE indeks_paket = '1'"));
    logic->open();

    const QString settings = admin::settingsFilePath(home);
    const QString list = admin::defaultModelListPath(home);
    EXPECT_EQ(config::bacaini("DATA", "Paket Soal", settings), list);
    EXPECT_EQ(config::bacaini("DATA", "Durasi", settings), "10");
    EXPECT_EQ(config::bacaini("DATA", "maxsalah", settings), "10");
    EXPECT_EQ(config::bacaini("DATA", "maxbypass", settings), "20");
    EXPECT_EQ(config::bacaini("DATA", "timelimit", settings), "4");
    // The list file holds the default codes, each followed by CRLF.
    EXPECT_EQ(fileBytes(list), defaultModelCodes().join("\r\n").toUtf8() + "\r\n");

    const auto& s = logic->state();
    EXPECT_EQ(s.modelCodes, defaultModelCodes());
    EXPECT_EQ(s.chosenModel, 0);
    EXPECT_EQ(s.modelCountText, "8");
    EXPECT_EQ(s.modelListFile, list);
    EXPECT_EQ(s.raceDate, "05/01/2026");
    EXPECT_EQ(value("SELECT kd_paket FROM t_paket WHERE indeks_paket = '1'").toString(), "T-B-S");
    EXPECT_EQ(value("SELECT bil_negatif FROM t_paket WHERE indeks_paket = '1'").toDouble(), 0.0);
    EXPECT_EQ(value("SELECT batas_atas FROM t_paket WHERE indeks_paket = '1'").toDouble(), 20.0);
    EXPECT_EQ(app.currentPackageCode, "T-B-S");
    EXPECT_EQ(s.info,
              (std::array<QString, 6>{"Penjumlahan (+)", "Bilangan Bulat", "Standar",
                                      "Tidak Ada Bil. Negatif ", "0 sampai 20", "1 menit"}));
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(AdminTest, rememberedSettingsAreReadBackAndALostListIsReplacedByTheDefault) {
    const QString settings = admin::settingsFilePath(home);
    // Points at a list that does not exist, so open falls back to the default list path.
    config::tulisini("DATA", "Paket Soal", QDir(home).filePath("gone.txt"), settings);
    config::tulisini("DATA", "Durasi", "15", settings);
    config::tulisini("DATA", "timelimit", "", settings);
    logic->open();
    // The lost list is replaced and the boxes take the values written with it.
    EXPECT_EQ(logic->state().modelListFile, admin::defaultModelListPath(home));
    EXPECT_EQ(logic->state().modelCodes.size(), 8);

    const QString custom = QDir(home).filePath("mine.txt");
    // The blank lines between and after the two codes are dropped from the list.
    writeFile(custom, "M-B-S#0#10#1\r\n\r\nK-B-S#1#10#2\r\n\r\n");
    config::tulisini("DATA", "Paket Soal", custom, settings);
    config::tulisini("DATA", "Durasi", "15", settings);
    config::tulisini("DATA", "timelimit", "", settings);
    logic->cekadafilekonfig();
    const auto& s = logic->state();
    EXPECT_EQ(s.modelCodes, (QStringList{"M-B-S#0#10#1", "K-B-S#1#10#2"}));  // blanks not listed
    EXPECT_EQ(s.modelCountText, "2");
    EXPECT_EQ(s.minutesText, "15");
    // An empty timelimit comes back as 1 in the model minutes box.
    EXPECT_EQ(s.modelMinutesText, "1");  // an empty minutes box gets 1 back
    EXPECT_EQ(value("SELECT kd_paket FROM t_paket WHERE indeks_paket = '1'").toString(), "M-B-S");
}

TEST_F(AdminTest, selectingAModelRewritesThePackageOfEveryRaceRecord) {
    logic->open();
    addRace("R-0001", "u1");
    addRace("G-0003", "u2");
    // Every t_race row, single or group, gets the M-B-S package, and t_paket takes its 1 and 10.
    logic->pickModel(5);  // M-B-S#1#10#2
    EXPECT_EQ(value("SELECT COUNT(*) FROM t_race WHERE kd_paket = 'M-B-S'").toInt(), 2);
    EXPECT_EQ(value("SELECT bil_negatif FROM t_paket WHERE indeks_paket = '1'").toDouble(), 1.0);
    EXPECT_EQ(value("SELECT batas_atas FROM t_paket WHERE indeks_paket = '1'").toDouble(), 10.0);
}

TEST_F(AdminTest, aMissingPackageRowIsReportedAndNothingIsStored) {
    // With t_paket empty, open reports it and leaves no current package.
    store::execute(db(), QStringLiteral("DELETE FROM t_paket"));
    logic->open();
    EXPECT_EQ(messages.texts(), QStringList{"Periksa Kembali Tabel Paket"});
    EXPECT_EQ(messages.last().title, "Perhatian");
    EXPECT_TRUE(app.currentPackageCode.isEmpty());
}

TEST_F(AdminTest, aMalformedCodeOrAnUnreadableListKeepsThePreviousSelectionInForce) {
    logic->open();
    EXPECT_EQ(logic->state().info[5], "1 menit");
    const QString bad = QDir(home).filePath("bad.txt");
    // This code has only three #-parts. The list still loads and the info shows the code's first
    // part, but the package, the current code and the minutes stay those of T-B-S.
    writeFile(bad, "K-B-S#1#10\r\n");
    chosenFile = bad;
    logic->chooseModelList();
    EXPECT_EQ(logic->state().modelCodes, QStringList{"K-B-S#1#10"});
    EXPECT_EQ(value("SELECT kd_paket FROM t_paket WHERE indeks_paket = '1'").toString(), "T-B-S");
    EXPECT_EQ(app.currentPackageCode, "T-B-S");
    EXPECT_EQ(messages.last().text,
              "Tedapat Kesalahan Periksa Kembali Format Penulisan Paket Soal");
    EXPECT_EQ(messages.last().title, "Pesan");
    EXPECT_EQ(logic->state().info[0], "Pengurangan (-)");
    EXPECT_EQ(logic->state().info[5], "1 menit");  // kept from the previous code
    // The file dialog started in the paket folder, which holds the default list.
    EXPECT_EQ(dialogFolder, admin::packageFolder(home));
    EXPECT_EQ(dialogFilter, "Text Files(*.txt)|*.txt");
    // The malformed file is still remembered in the settings.
    EXPECT_EQ(config::bacaini("DATA", "Paket Soal", admin::settingsFilePath(home)), bad);

    messages.clear();
    // A path in a missing folder leaves the file, the list and the settings as they were and shows
    // exactly one message.
    chosenFile = QDir(home).filePath("no-such-folder/none.txt");
    logic->chooseModelList();
    EXPECT_EQ(logic->state().modelListFile, bad);
    EXPECT_EQ(logic->state().modelCodes, QStringList{"K-B-S#1#10"});
    EXPECT_EQ(config::bacaini("DATA", "Paket Soal", admin::settingsFilePath(home)), bad);
    ASSERT_EQ(messages.shown.size(), 1u);

    // Nothing chosen: the remembered list is loaded again.
    chosenFile = "  ";
    logic->chooseModelList();
    EXPECT_EQ(logic->state().modelListFile, bad);
}

TEST_F(AdminTest, rotationWithOneTimeForAllChangesOnTheSixtyFirstTickThenEverySixtyOne) {
    logic->open();
    logic->setAutoRotation(true);
    logic->setSameTimeForAll(true);
    logic->setTimelimit("1");
    EXPECT_TRUE(logic->state().modelMinutesForAll);
    std::vector<int> changes;
    // With 1 minute shared by all, the model changes every 61 ticks: at 61, 122 and 183. After
    // three changes it ends on index 3, K-B-S.
    for (int tick = 1; tick <= 200; ++tick) {
        const int before = logic->state().chosenModel;
        logic->tickRotation();
        if (logic->state().chosenModel != before)
            changes.push_back(tick);
    }
    EXPECT_EQ(changes, (std::vector<int>{61, 122, 183}));
    EXPECT_EQ(logic->state().chosenModel, 3);
    EXPECT_EQ(value("SELECT kd_paket FROM t_paket WHERE indeks_paket = '1'").toString(), "K-B-S");
    // The minutes box stays unlocked while one time is shared by all.
    EXPECT_FALSE(logic->state().modelMinutesLocked);
    EXPECT_EQ(logic->state().title, "17 acak:3");
}

TEST_F(AdminTest, rotationInOrderWrapsAndAtRandomTakesTheDrawnEntry) {
    const QString three = QDir(home).filePath("three.txt");
    writeFile(three, "T-B-S#0#20#1\r\nK-B-S#0#10#1\r\nM-B-S#0#10#1\r\n");
    logic->open();
    chosenFile = three;
    logic->chooseModelList();
    logic->setAutoRotation(true);
    logic->setSameTimeForAll(true);
    logic->setTimelimit("0");  // every tick after the first
    std::vector<int> order;
    // In order, the index goes 1, then 2, then wraps to 0.
    for (int i = 0; i < 4; ++i) {
        logic->tickRotation();
        order.push_back(logic->state().chosenModel);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 0, 1}));

    logic->setShuffledRotation(true);
    // Shuffled, each draw picks one of the three entries: 0.99 gives 2, 0.0 gives 0 and 0.5 gives
    // 1.
    randoms = {0.99, 0.0, 0.5};
    order.clear();
    for (int i = 0; i < 3; ++i) {
        logic->tickRotation();
        order.push_back(logic->state().chosenModel);
    }
    EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(AdminTest, rotationWithoutOneTimeForAllTakesTheMinutesOfTheSelectedCodeAndLocksTheBox) {
    logic->open();
    // T-B-M#0#10#2 carries 2 minutes, which the first tick copies into the locked box; 2 × 60 + 1
    // gives the change at tick 121.
    logic->pickModel(6);  // T-B-M#0#10#2
    logic->setAutoRotation(true);
    EXPECT_TRUE(logic->state().modelListLocked);
    // While rotation runs, the list is locked and manual picks are refused.
    logic->pickModel(4);  // refused while rotating
    EXPECT_EQ(logic->state().chosenModel, 6);
    int changedAt = 0;
    for (int tick = 1; tick <= 130 && !changedAt; ++tick) {
        logic->tickRotation();
        if (tick == 1) {
            EXPECT_EQ(logic->state().modelMinutesText, "2");
            EXPECT_TRUE(logic->state().modelMinutesLocked);
        }
        if (logic->state().chosenModel != 6)
            changedAt = tick;
    }
    // The rotation index does not follow manual picks: it goes on from 0 to 1.
    EXPECT_EQ(changedAt, 121);
    EXPECT_EQ(logic->state().chosenModel, 1);

    // Turning rotation off stops the ticks and resets the shared-time and option controls.
    logic->setAutoRotation(false);
    EXPECT_FALSE(logic->state().rotationTicking);
    EXPECT_FALSE(logic->state().modelMinutesLocked);
    EXPECT_FALSE(logic->state().sameTimeForAll);
    EXPECT_FALSE(logic->state().rotationOptionsEnabled);
}

TEST_F(AdminTest, rotationCannotStartOnAnEmptyList) {
    logic->open();
    const QString empty = QDir(home).filePath("empty.txt");
    // A file of blank lines loads zero codes, so rotation refuses to start and asks for a list to
    // be loaded first.
    writeFile(empty, "\r\n\r\n");
    chosenFile = empty;
    logic->chooseModelList();
    EXPECT_EQ(logic->state().modelCountText, "0");
    logic->setAutoRotation(true);
    EXPECT_EQ(messages.last().text, "Loading File Soal Terlebih Dahulu");
    EXPECT_FALSE(logic->state().rotationTicking);
    EXPECT_FALSE(logic->state().autoRotation);
}

}  // namespace
}  // namespace zun::testing
