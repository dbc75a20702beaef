/*
 * Checks how one race's class results are built and published. rankClassResults orders and ranks
 * rows, and raceEnding names how each race ended. The fixture seeds participants, race records and
 * answers, which buildClassResults reads through classRaceData. ClassResultsLogic is then driven
 * through open, load and the two saves, and classResultsHtml renders the same data. The fixture's
 * race helper derives two columns from the score: right answers are half the score and speed is a
 * fortieth of it. Later expectations such as Ani's 4 right and her 0.20 speed rest on that.
 */
#include <QFile>

#include "admin/ClassResults.h"
#include "admin/ClassResultsLogic.h"
#include "store/ClassResultsStore.h"
#include "support/AdminFixture.h"

namespace zun::testing {
namespace {

using admin::ClassResultRow;

// Sets only name, score and remaining seconds, so rank and finishAt keep their defaults; only the
// rows given a finishAt later count as finishers.
ClassResultRow placed(const char* name, int score, int remaining) {
    ClassResultRow r;
    r.name = QString::fromLatin1(name);
    r.score = score;
    r.remainingSeconds = remaining;
    return r;
}

// Best score first, then the earlier end; equal places share a rank and keep their order.
TEST(ClassResultsRanking, bestScoreThenEarlierEndAndTiesShareARank) {
    // Trace: c has 8 points and 30 seconds left, so it leads. b and d both have 8 and 10, share
    // rank 2 and stay in input order. a and f share rank 4 at 4 points. e is sixth, because each
    // tie uses up a rank number.
    QList<ClassResultRow> rows = {placed("a", 4, 0),  placed("b", 8, 10), placed("c", 8, 30),
                                  placed("d", 8, 10), placed("e", 0, 0),  placed("f", 4, 0)};
    admin::rankClassResults(rows);
    QStringList order;
    QList<int> ranks;
    for (const auto& r : rows) {
        order << r.name;
        ranks << r.rank;
    }
    EXPECT_EQ(order, (QStringList{"c", "b", "d", "a", "f", "e"}));
    EXPECT_EQ(ranks, (QList<int>{1, 2, 2, 4, 4, 6}));
}

TEST(ClassResultsRanking, finishersComeFirstInTheOrderTheyFinished) {
    QList<ClassResultRow> rows = {placed("racing", 30, 0), placed("late", 20, 50),
                                  placed("early", 20, 40)};
    // Both finish stamps put these rows ahead of racing despite its 30 points, and early precedes
    // late only because its stamp is sooner.
    rows[1].finishAt = QStringLiteral("2026-01-05 09:03:10.250000");
    rows[2].finishAt = QStringLiteral("2026-01-05 09:02:59.900000");
    admin::rankClassResults(rows);
    EXPECT_EQ(rows[0].name, "early");
    EXPECT_EQ(rows[1].name, "late");
    EXPECT_EQ(rows[2].name, "racing");
    EXPECT_EQ(rows[2].rank, 3);
}

TEST(ClassResultsRanking, howARaceEnded) {
    const struct {
        const char* ending;
        const char* status;
        int questions;
        bool stopped;
        const char* expected;
    } cases[] = {
        {"Finish", "S", 20, false, "Finish"},
        {"finish ", "S", 20, true, "Finish"},  // the race screen's own word wins
        {"Out", "S", 12, false, "Out"},
        {"Game Over", "S", 9, true, "Game Over"},
        {"", "M", 0, false, "Belum Mulai"},
        {"", "M", 0, true, "Belum Mulai"},
        {"Race", "Race", 5, false, "Race"},
        {"Race", "Race", 5, true, "Dihentikan"},  // stopped by the administrator
        {"Race", "M", 5, false, "Dihentikan"},    // race screen closed before the end
        {"Race", "S", 5, false, "Dihentikan"},
    };
    // Ending text and status decide the result. A Finish ending matches regardless of case and
    // trailing space. Status M with no ending stays not started even when stopped. A Race ending
    // becomes Dihentikan unless the status is also Race and no stop is signalled.
    for (const auto& c : cases) {
        store::ClassRaceRecord r;
        r.ending = QString::fromLatin1(c.ending);
        r.status = QString::fromLatin1(c.status);
        r.totalQuestions = c.questions;
        // The streamed fields name the failing case in the test output.
        EXPECT_EQ(admin::raceEnding(r, c.stopped), QString::fromLatin1(c.expected))
            << c.ending << "/" << c.status << "/" << c.stopped;
    }
}

// Seeds one group race, G-0001, plus decoys, and reads results straight from the database through
// the store and the builder.
class ClassResultsTest : public AdminTest {
  protected:
    void SetUp() override {
        AdminTest::SetUp();
        // The base SetUp may skip the test, and seeding must not run in that case.
        if (IsSkipped())
            return;
        // Five participants in two classes: Ani finishes first, Budi and Citra tie on score and
        // remaining time, Dodo is still racing and Eko never started.
        addParticipant("u1", "Ani", "5A");
        addParticipant("u2", "Budi", "5A");
        addParticipant("u3", "Citra", "5B");
        addParticipant("u4", "Dodo", "5B");
        addParticipant("u5", "Eko", "5A");
        // Ani: finished first; standard 2 of 2, missing operand 1 of 1, comparison 1 of 2.
        race("u1", 8, 100, "S", "Finish");
        addAnswer("G-0001", "u1", "12+7", "19", "19 atau 19", 2, "Benar");
        addAnswer("G-0001", "u1", "0,3 ? 0,5", "<", "<", 2, "Benar");
        addAnswer("G-0001", "u1", "3+?=9", "6", "6", 2, "Benar");
        addAnswer("G-0001", "u1", "4 ? 2", "<", ">", 0, "Salah");
        addAnswer("G-0001", "u1", "5-1", "4", "4 atau 4", 2, "Benar");
        // Budi and Citra: the same score, ended at the same time.
        race("u2", 6, 40, "S", "Game Over");
        // A bypassed answer with no real answer; it later counts as an asked conversion that is
        // not right.
        addAnswer("G-0001", "u2", "7 jam = ", "-", "-", 0, "bypass");
        addAnswer("G-0001", "u2", "2+2", "4", "4 atau 4", 2, "Benar");
        race("u3", 6, 40, "S", "Out");
        addAnswer("G-0001", "u3", "0,25", "1/4", "1/4", 2, "Benar");
        race("u4", 2, 0, "Race", "Race");
        addAnswer("G-0001", "u4", "1+1", "2", "2 atau 2", 2, "Benar");
        race("u5", 0, 0, "M", "");
        // Another race of Ani's must not leak in.
        addRace("G-0002", "u1", 10);
        addAnswer("G-0002", "u1", "9 ? 1", "<", ">", 0, "Salah");
        addRace("R-0001", "u2", 4);
    }
    void race(const QString& id, int score, int remaining, const QString& status,
              const QString& ending) {
        // An empty ending is stored as SQL NULL, not as an empty string. benar gets score/2 and
        // kecepatan gets score/40, so a score of 8 gives 4 right and a speed of 0.2.
        addRace("G-0001", id, score);
        store::execute(db(),
                       "UPDATE t_race SET sisa_wkt = ?, Status = ?, keterangan = ?, benar = ?, "
                       "kecepatan = ? WHERE id_race_det = 'G-0001' AND id_peserta = ?",
                       {remaining, status, ending.isEmpty() ? QVariant() : QVariant(ending),
                        score / 2.0, score / 40.0, id});
    }
    admin::ClassResults read(const QString& code) {
        // Goes from the database to the built result in one step, with no logic object involved.
        return admin::buildClassResults(store::classRaceData(db(), code));
    }
};

TEST_F(ClassResultsTest, everyParticipantOfTheRaceIsRankedWithHowTheRaceEnded) {
    const admin::ClassResults r = read("G-0001");
    EXPECT_EQ(r.raceCode, "G-0001");
    EXPECT_EQ(r.date, "2026-01-05");
    QStringList lines;
    for (const auto& row : r.rows) {
        lines << QStringLiteral("%1 %2 %3 %4 %5 %6")
                     .arg(row.rank)
                     .arg(row.name, row.school)
                     .arg(row.score)
                     .arg(row.right)
                     .arg(row.ending);
    }
    // Budi and Citra share rank 2 with 6 points and 40 seconds left each, so Dodo is fourth. Eko's
    // status M with no ending reads as Belum Mulai.
    EXPECT_EQ(lines,
              (QStringList{"1 Ani 5A 8 4 Finish", "2 Budi 5A 6 3 Game Over", "2 Citra 5B 6 3 Out",
                           "4 Dodo 5B 2 1 Race", "5 Eko 5A 0 0 Belum Mulai"}));

    // The administrator stops the race: who was still racing was stopped.
    store::execute(db(), "UPDATE t_penyisihan SET id_race_det = 'G-0001', kendali = 'S'");
    EXPECT_EQ(read("G-0001").rows[3].ending, "Dihentikan");
}

TEST_F(ClassResultsTest, theShareOfRightAnswersIsCountedPerQuestionKind) {
    const admin::ClassResults r = read("G-0001");
    // Kinds nobody was asked get no column.
    EXPECT_EQ(r.kindsAsked, (std::array<bool, 5>{true, true, true, true, true}));
    const auto& ani = r.rows[0].kinds;
    EXPECT_EQ(ani[0].asked, 2);  // standard
    EXPECT_EQ(ani[0].right, 2);
    EXPECT_EQ(ani[1].asked, 1);  // missing operand
    EXPECT_EQ(ani[1].right, 1);
    // Index 3 holds comparisons. Ani's two in G-0001 count, and her G-0002 comparison does not.
    EXPECT_EQ(ani[3].asked, 2);  // comparison; the other race's comparison is not counted
    EXPECT_EQ(ani[3].right, 1);
    EXPECT_EQ(admin::sharePercent(ani[3]), 50);
    // sharePercent gives -1 when nothing of that kind was asked, unlike the 0 of Budi's skipped
    // conversion.
    EXPECT_EQ(admin::sharePercent(ani[2]), -1);  // no conversion asked
    const auto& budi = r.rows[1].kinds;
    EXPECT_EQ(budi[2].asked, 1);  // a skipped conversion counts as asked, not right
    EXPECT_EQ(admin::sharePercent(budi[2]), 0);
    EXPECT_EQ(admin::sharePercent(r.rows[2].kinds[4]), 100);  // Citra's simplification

    // G-0002 holds only Ani's single comparison answer, so there is one row and only the
    // comparison kind is flagged.
    const admin::ClassResults other = read("G-0002");
    EXPECT_EQ(other.kindsAsked, (std::array<bool, 5>{false, false, false, true, false}));
    EXPECT_EQ(other.rows.size(), 1);
}

TEST_F(ClassResultsTest, theDocumentSavesAsCsvWithRankKindsAndParticipantId) {
    // Leaves Ani alone in G-0001, so only her three kinds (standard, missing operand, comparison)
    // get header columns.
    store::execute(db(), "DELETE FROM t_race WHERE id_race_det = 'G-0001' AND id_peserta <> 'u1'");
    // A name starting with = and holding a comma and quotes exercises the formula guard, the
    // quoting and the quote doubling at once.
    addParticipant("u9", "=Zed, \"Z\"", "5C");
    addRace("G-0001", "u9", 8);
    // u9 has 8 points like Ani but 10 seconds left against her 100, so u9 ranks second.
    store::execute(db(), "UPDATE t_race SET sisa_wkt = 10 WHERE id_peserta = 'u9'");
    addRace("G-0001", "gone", 2);  // a participant deleted since keeps the result
    // The deps carry the message sink, clock, gateway, the G prefix, the home folder and a
    // two-string function that answers false to every call. raceCodes below lists only G codes, so
    // Budi's R-0001 is absent.
    admin::ClassResultsLogic logic(
        admin::ClassResultsDeps{messages, clock, *gateway, "G", home,
                                [](const QString&, const QString&) { return false; }});
    // open shows G-0002 and fills the code list, and load then replaces the results with those of
    // G-0001.
    logic.open("G-0002");
    EXPECT_EQ(logic.raceCodes(), (QStringList{"G-0001", "G-0002"}));
    EXPECT_EQ(logic.results().raceCode, "G-0002");
    logic.load("G-0001");
    ASSERT_EQ(logic.results().raceCode, "G-0001");
    const QString path = logic.suggestedPath(".csv");
    EXPECT_EQ(path, QDir(home).filePath("Hasil Kelas-G-0001.csv"));
    const auto written = [&path] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    ASSERT_TRUE(logic.saveCsv(path, admin::csvDialectFor(u'.')));
    // The expected bytes start with a UTF-8 byte order mark and end each line with CRLF. Speed has
    // two decimals (8/40 = 0.20), and rows with no answers leave the percentage cells empty. The
    // id comes last, so the deleted participant keeps its line with an empty class.
    EXPECT_EQ(written(),
              "\xEF\xBB\xBF"
              "KODE,PERINGKAT,NAMA,KELAS,SKOR,BENAR,SALAH,BYPASS,KEC,AKHIR LOMBA,"
              "STANDAR %,BILANGAN HILANG %,KOMPARASI %,ID\r\n"
              "G-0001,1,Ani,5A,8,4,0,0,0.20,Finish,100,100,50,u1\r\n"
              "G-0001,2,\"'=Zed, \"\"Z\"\"\",5C,8,0,0,0,0.00,Belum Mulai,,,,u9\r\n"
              "G-0001,3,gone,,2,0,0,0,0.00,Belum Mulai,,,,gone\r\n");
    EXPECT_EQ(messages.texts(),
              QStringList{"Hasil Kelas Tersimpan di " + QDir::toNativeSeparators(path)});

    // For a spreadsheet with a decimal comma: ";" between fields, "," in numbers.
    ASSERT_TRUE(logic.saveCsv(path, admin::csvDialectFor(u',')));
    EXPECT_EQ(written(),
              "\xEF\xBB\xBF"
              "KODE;PERINGKAT;NAMA;KELAS;SKOR;BENAR;SALAH;BYPASS;KEC;AKHIR LOMBA;"
              "STANDAR %;BILANGAN HILANG %;KOMPARASI %;ID\r\n"
              "G-0001;1;Ani;5A;8;4;0;0;0,20;Finish;100;100;50;u1\r\n"
              "G-0001;2;\"'=Zed, \"\"Z\"\"\";5C;8;0;0;0;0,00;Belum Mulai;;;;u9\r\n"
              "G-0001;3;gone;;2;0;0;0;0,00;Belum Mulai;;;;gone\r\n");

    messages.clear();
    // savePdf fails in this setup and reports the path, in native separators, as unwritable.
    EXPECT_FALSE(logic.savePdf(QDir(home).filePath("x.pdf")));
    EXPECT_EQ(messages.last().text, "File Tidak Dapat Ditulis: " +
                                        QDir::toNativeSeparators(QDir(home).filePath("x.pdf")));
    // Saving into a folder that does not exist fails with an Error title.
    EXPECT_FALSE(logic.saveCsv(QDir(home).filePath("no/such/folder/x.csv")));
    EXPECT_EQ(messages.last().title, "Error");
}

TEST_F(ClassResultsTest, theHtmlDocumentNamesEveryParticipantAndEscapesTheirNames) {
    addParticipant("u8", "<b>Fajar</b> & co", "5C");
    addRace("G-0001", "u8", 0);
    // QLocale::c() is passed, yet the day and month names come out in Indonesian; the printed
    // stamp uses the fixture clock's time.
    const QString html = admin::classResultsHtml(read("G-0001"), clock.now(), QLocale::c());
    EXPECT_TRUE(html.contains("Kode Race: <b>G-0001</b>"));
    EXPECT_TRUE(html.contains("Tanggal: Senin 05 Januari 2026"));
    // Markup in a name is escaped, so the raw <b> never reaches the document.
    EXPECT_TRUE(html.contains("&lt;b&gt;Fajar&lt;/b&gt; &amp; co"));
    EXPECT_FALSE(html.contains("<b>Fajar"));
    // Ani's comparison share: the percentage, then right over asked.
    EXPECT_TRUE(html.contains("50% (1/2)"));
    // The simplification column appears because Citra answered one.
    EXPECT_TRUE(html.contains("<th>Penyederhanaan</th>"));
    // Day and month names are Indonesian whatever the machine's language.
    EXPECT_TRUE(html.contains("Dicetak Senin 05 Januari 2026 09:00:00"));
}

}  // namespace
}  // namespace zun::testing
