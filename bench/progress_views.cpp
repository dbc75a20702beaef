// How long "Perkembangan Siswa" takes to open on a long history: fills the database named in
// $ZUN_HOME/config.ini with PUPILS pupils of one class, each in RACES races of ANSWERS answers
// (written through the same trigger as every answer row), then times the class view's read
// and analysis and a pupil's, each RUNS times, and prints one Markdown table.
//
//   progress_views [PUPILS RACES ANSWERS RUNS]     default 40 200 60 5
#include <sys/resource.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <random>

#include "admin/Progress.h"
#include "config/Connection.h"
#include "store/ProgressStore.h"
#include "store/Sql.h"

namespace {

// Collects the messages of a program that has no screen. Shown text goes to stderr, every yes/no
// question is answered no and every input box is cancelled, so nothing waits for a user while the
// connection opens.
class PrintedMessages : public zun::Messages {
  public:
    void show(const QString& text, const QString&, zun::MessageIcon) override {
        QTextStream(stderr) << text << "\n";
    }
    bool askYesNo(const QString&, const QString&, zun::MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// A question of one of ten kinds with its key, and a wrong answer a pupil might give.
struct Question {
    QString soal;
    QString key;
    QString wrong;
};

// Draws two operands from 1 to 20, then one of ten kinds, and builds the shown question, its key
// and a wrong answer from the same operands. For example, a=3 and b=5 with kind 1 give "3-5", key
// "-2" and wrong "2".
Question question(std::mt19937& rnd) {
    std::uniform_int_distribution<int> n(1, 20);
    const int a = n(rnd);
    const int b = n(rnd);
    // The kind is drawn after the operands. With the fixed seed in fill and the same standard
    // library, the same questions come out in the same order on every run.
    switch (std::uniform_int_distribution<int>(0, 9)(rnd)) {
        case 0:
            return {QStringLiteral("%1+%2").arg(a).arg(b), QString::number(a + b),
                    QString::number(a + b + 1)};
        case 1:
            return {QStringLiteral("%1-%2").arg(a).arg(b), QString::number(a - b),
                    QString::number(b - a)};
        case 2:
            return {QStringLiteral("%1x%2").arg(a).arg(b), QString::number(a * b),
                    QString::number(a + b)};
        case 3:
            return {QStringLiteral("-%1+%2").arg(a).arg(b), QString::number(b - a),
                    QString::number(-a - b)};
        case 4:
            return {QStringLiteral("1 / %1+1 / %2").arg(a).arg(b), QStringLiteral("?"),
                    QStringLiteral("2 / %1").arg(a + b)};
        case 5:
            return {QStringLiteral("0,%1x0,%2").arg(a % 10).arg(b % 10), QStringLiteral("?"),
                    QStringLiteral("0,%1").arg((a % 10) * (b % 10))};
        case 6:
            return {QStringLiteral("?+%1=%2").arg(a).arg(a + b), QString::number(b),
                    QString::number(2 * a + b)};
        case 7:
            // The key is the sign that holds between a and b. The wrong answer is ">" when a<b and
            // "<" otherwise, so a tie (a=b, key "=") also gets "<".
            return {QStringLiteral("%1 ? %2").arg(a).arg(b),
                    a < b   ? "<"
                    : a > b ? ">"
                            : "=",
                    a < b ? ">" : "<"};
        // "%1000 m" keeps the zeros after the placeholder, so a=7 gives key "7000 m" and wrong "7
        // m".
        case 8:
            return {QStringLiteral("%1 km = ").arg(a), QStringLiteral("%1000 m").arg(a),
                    QStringLiteral("%1 m").arg(a)};
        // Kind 9: both terms are doubled in the question and the key is the unreduced a/b. For
        // example, a=3 and b=4 give "6/8", key "3/4" and wrong "6/4".
        default:
            return {QStringLiteral("%1/%2").arg(a * 2).arg(b * 2),
                    QStringLiteral("%1/%2").arg(a).arg(b),
                    QStringLiteral("%1/%2").arg(a * 2).arg(b)};
    }
}

// First writes one t_peserta row per pupil in class 6B, with ids "s00", "s01", and so on
// (zero-padded to two digits). Then, for each race, it writes one multi-row t_race insert with a
// row per pupil, followed by that race's answers in t_det_race, sent in batches.
void fill(const QSqlDatabase& db, int pupils, int races, int answers) {
    using zun::store::execute;
    // The fixed seed makes a repeated fill write the same questions, answers and times.
    std::mt19937 rnd(42);
    for (int p = 0; p < pupils; ++p) {
        execute(db, "INSERT INTO t_peserta (id_peserta, nama, kelas) VALUES (?, ?, '6B')",
                {QStringLiteral("s%1").arg(p, 2, 10, QLatin1Char('0')),
                 QStringLiteral("Siswa %1").arg(p + 1)});
    }
    // Each answer row binds 7 values, so a full batch of 1500 rows binds 10500 parameters in one
    // statement.
    constexpr int kBatch = 1500;
    for (int r = 0; r < races; ++r) {
        // Race r=0 gets code "G-0001". Its day offset r*3/2 uses integer division: 0, 1, 3, 4, 6
        // for r=0..4, which puts two races in every three days.
        const QString code = QStringLiteral("G-%1").arg(r + 1, 4, 10, QLatin1Char('0'));
        const QDate date = QDate(2026, 1, 5).addDays(r * 3 / 2);
        QStringList rows;
        QVariantList values;
        for (int p = 0; p < pupils; ++p) {
            // Every pupil's race row carries status 'Finish' and totalsoal equal to answers, so
            // each pupil's view is expected to hold every race.
            rows << QStringLiteral("(?, ?, ?, 'T-B-S', 1, 'S', 'Finish', ?)");
            values << code << QStringLiteral("s%1").arg(p, 2, 10, QLatin1Char('0')) << date
                   << answers;
        }
        execute(db,
                QStringLiteral("INSERT INTO t_race (id_race_det, id_peserta, tgl_race, kd_paket, "
                               "ijin, Status, keterangan, totalsoal) VALUES ") +
                    rows.join(QStringLiteral(", ")),
                values);
        // The same lists are reused for the answer batches, so the race insert's rows and values
        // must be dropped first.
        rows.clear();
        values.clear();
        // Sends the pending answer rows as one INSERT and empties the lists. With nothing pending
        // it returns at once, so the call after the loop costs nothing when the last batch was
        // just sent.
        const auto flush = [&] {
            if (rows.isEmpty()) {
                return;
            }
            execute(db,
                    QStringLiteral("INSERT INTO t_det_race (id_race_det, id_peserta, soal, "
                                   "jwbsiswa, `key`, nilai, bypass, given_wkt) VALUES ") +
                        rows.join(QStringLiteral(", ")),
                    values);
            rows.clear();
            values.clear();
        };
        for (int p = 0; p < pupils; ++p) {
            // Skill rises from 0.5 for s00 to 0.95 for the last pupil. With 40 pupils, pupil 20
            // gets 0.5+0.45*20/39 ≈ 0.73. The max(1, …) keeps a single pupil from dividing by
            // zero.
            const double skill = 0.5 + 0.45 * p / std::max(1, pupils - 1);
            int wkt = 0;
            for (int a = 0; a < answers; ++a) {
                const Question q = question(rnd);
                const bool right = std::uniform_real_distribution<double>(0, 1)(rnd) < skill;
                // given_wkt is a running total per pupil and race, growing by 3 to 12 with each
                // answer.
                wkt += std::uniform_int_distribution<int>(3, 12)(rnd);
                rows << QStringLiteral("(?, ?, ?, ?, ?, ?, 0, ?)");
                values << code << QStringLiteral("s%1").arg(p, 2, 10, QLatin1Char('0')) << q.soal
                       << (right ? q.key : q.wrong) << q.key << (right ? 2 : 0) << wkt;
                if (rows.size() >= kBatch) {
                    flush();
                }
            }
        }
        flush();
        // Progress goes to stderr every 20 races, so stdout holds only the report.
        if ((r + 1) % 20 == 0) {
            QTextStream(stderr) << "progress_views: " << (r + 1) << " of " << races
                                << " races written\n";
        }
    }
}

// CPU seconds used so far by this program and by the database server (read from /proc; -1
// where the server's process cannot be read, e.g. a server on another machine).
double ownCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // User and system seconds and microseconds are summed separately. A microsecond sum above one
    // million is still counted right by dividing by 1e6.
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
double serverCpuSeconds(const QSqlDatabase& db) {
    // The server's pid file is only readable when the server runs on this machine and its file is
    // open to this user.
    QFile pidFile(zun::store::scalar(db, "SELECT @@pid_file").toString());
    if (!pidFile.open(QIODevice::ReadOnly)) {
        return -1;
    }
    QFile stat(
        QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pidFile.readAll()).trimmed()));
    if (!stat.open(QIODevice::ReadOnly)) {
        return -1;
    }
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    const QString line = QString::fromLatin1(stat.readAll());
    // Cutting after the last ')' skips the command name, which may itself hold blanks or
    // parentheses. The +2 steps over ')' and the blank after it, so the state field lands at index
    // 0.
    const QStringList fields = line.mid(line.lastIndexOf(u')') + 2).split(u' ');
    if (fields.size() < 13) {
        return -1;
    }
    // Clock ticks become seconds; for example, 250 ticks at 100 ticks per second give 2.5 s.
    return (fields[11].toDouble() + fields[12].toDouble()) / sysconf(_SC_CLK_TCK);
}

// For an even count this takes the upper of the two middle values: {1,2,3,4} gives 3.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // An argument that is not a number becomes 0 through toInt.
    const int pupils = args.size() > 1 ? args[1].toInt() : 40;
    const int races = args.size() > 2 ? args[2].toInt() : 200;
    const int answers = args.size() > 3 ? args[3].toInt() : 60;
    const int runs = args.size() > 4 ? args[4].toInt() : 5;
    PrintedMessages messages;
    // ZUN_HOME names the folder of config.ini. bukakoneksi reports its failures through messages,
    // so a failed connection leaves a line on stderr before exit code 1.
    zun::config::Connection connection(messages, qEnvironmentVariable("ZUN_HOME"));
    connection.bukakoneksi();
    if (!connection.isConnected()) {
        return 1;
    }
    const QSqlDatabase db = connection.database();
    QElapsedTimer t;
    t.start();
    // A database that already holds a history of this size (an earlier run's) is timed as it is.
    const bool filled = zun::store::scalar(db, "SELECT COUNT(*) FROM t_det_race").toInt() ==
                        pupils * races * answers;
    if (!filled) {
        fill(db, pupils, races, answers);
    }
    // When the fill was skipped this time also covers the count query, and it is not printed.
    const double fillSeconds = t.elapsed() / 1000.0;
    const int rows = zun::store::scalar(db, "SELECT COUNT(*) FROM t_det_race").toInt();
    // The views read the counts kept with each answer row: they must agree with the rows.
    const QString counted =
        zun::store::scalar(db,
                           "SELECT CONCAT(COUNT(*), '/', SUM(nilai > 0 AND bypass = 0), '/', "
                           "SUM(bypass <> 0)) FROM t_det_race")
            .toString();
    const QString kept = zun::store::scalar(db,
                                            "SELECT CONCAT(SUM(soal), '/', SUM(benar), '/', "
                                            "SUM(lewat)) FROM t_det_race_jumlah")
                             .toString();
    // The views read the kept counts, so times measured on counts that disagree with the rows
    // would not describe a real class.
    if (counted != kept) {
        QTextStream(stderr) << "progress_views: the kept counts " << kept
                            << " disagree with the answer rows " << counted << "\n";
        return 1;
    }

    // A teacher opens the views long after the races were written: wait (two minutes at most)
    // until the server has purged what the writing left behind, then open each view once
    // untimed, so that the figures are those of a settled server.
    QElapsedTimer settling;
    settling.start();
    // history stays -1 when the status has no row or no such line, and the loop then waits the
    // full two minutes.
    qint64 history = -1;
    while (settling.elapsed() < 120000) {
        // The status text is in the third column of the single row this statement returns.
        zun::store::Rows engine = zun::store::query(db, "SHOW ENGINE INNODB STATUS");
        history = -1;
        if (engine.next()) {
            static const QRegularExpression length(QStringLiteral("History list length (\\d+)"));
            const auto m = length.match(engine.value(2).toString());
            history = m.hasMatch() ? m.captured(1).toLongLong() : -1;
        }
        // Fewer than 1000 undo history entries is taken as settled.
        if (history >= 0 && history < 1000) {
            break;
        }
        // Polls the status every half second.
        QThread::msleep(500);
    }
    const double settleSeconds = settling.elapsed() / 1000.0;
    // Warm-up reads of the class view and s00's view; their results are discarded.
    zun::store::classData(db, {QStringLiteral("6B"), {}, {}, {}}, 10);
    zun::store::progressData(db, {QString(), {QStringLiteral("s00")}, {}, {}}, true, 5);

    std::vector<double> classMs, classAnalysisMs, pupilMs, pupilAnalysisMs, monthMs;
    std::vector<double> classCpuMs, classOwnCpuMs;
    int helpListed = 0;
    // t is restarted before each of the five timed steps, so each sample covers one step only.
    for (int i = 0; i < runs; ++i) {
        t.restart();
        // When the server's CPU cannot be read no sample is kept, classCpuMs stays empty and the
        // report says "not readable".
        const double serverBefore = serverCpuSeconds(db);
        const double ownBefore = ownCpuSeconds();
        const auto all = zun::store::classData(db, {QStringLiteral("6B"), {}, {}, {}}, 10);
        classMs.push_back(t.nsecsElapsed() / 1e6);
        // The server's CPU also counts other connections' work, if any: none here.
        if (serverBefore >= 0) {
            classCpuMs.push_back((serverCpuSeconds(db) - serverBefore) * 1000);
        }
        classOwnCpuMs.push_back((ownCpuSeconds() - ownBefore) * 1000);
        t.restart();
        // Only the last run's help-list size is printed.
        helpListed = static_cast<int>(zun::admin::classProgress(all).help.size());
        classAnalysisMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        // Run i reads pupil i % pupils: with 5 runs and 40 pupils, s00 to s04.
        const QString id = QStringLiteral("s%1").arg(i % pupils, 2, 10, QLatin1Char('0'));
        const auto mine = zun::store::progressData(db, {QString(), {id}, {}, {}}, true, 5);
        pupilMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        const auto p = zun::admin::pupilProgress(mine, id);
        pupilAnalysisMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        // The same class read narrowed to a one-month range, with no analysis step, which is why
        // its table row gets an empty analysis list.
        zun::store::classData(db, {QStringLiteral("6B"), {}, QDate(2026, 4, 1), QDate(2026, 4, 30)},
                              10);
        monthMs.push_back(t.nsecsElapsed() / 1e6);
        // Every pupil has a row in every race, so a pupil's view with another count means the read
        // lost or duplicated races.
        if (p.races.size() != races) {
            QTextStream(stderr) << "progress_views: the pupil's view holds " << p.races.size()
                                << " races\n";
            return 1;
        }
    }
    QTextStream out(stdout);
    out << "History: " << pupils << " pupils x " << races << " races x " << answers
        << " answers = " << rows << " answer rows, "
        << (filled ? QStringLiteral("already written")
                   : QStringLiteral("written in %1 s").arg(fillSeconds, 0, 'f', 0))
        << " (each through the triggers that classify and count it); the server settled in "
        << QString::number(settleSeconds, 'f', 0) << " s (undo history "
        << (history < 0 ? QStringLiteral("unknown") : QString::number(history))
        << " entries), each view opened once untimed. " << runs
        << " runs each; median and worst.\n\n";
    out << "| view | read (ms) median / worst | analysis (ms) median / worst | total median (ms) "
           "|\n";
    out << "|---|---:|---:|---:|\n";
    // Read times are rounded to whole milliseconds and analysis times to a tenth. The total is
    // median read plus median analysis, not the median of per-run totals. An empty analysis list
    // prints 0.
    const auto row = [&](const char* name, const std::vector<double>& read,
                         const std::vector<double>& analysis) {
        const double worstRead = *std::max_element(read.begin(), read.end());
        const double medianAnalysis = analysis.empty() ? 0 : median(analysis);
        const double worstAnalysis =
            analysis.empty() ? 0 : *std::max_element(analysis.begin(), analysis.end());
        out << "| " << name << " | " << QString::number(median(read), 'f', 0) << " / "
            << QString::number(worstRead, 'f', 0) << " | "
            << QString::number(medianAnalysis, 'f', 1) << " / "
            << QString::number(worstAnalysis, 'f', 1) << " | "
            << QString::number(median(read) + medianAnalysis, 'f', 0) << " |\n";
    };
    row("class, every race (help list, hardest kinds, shapes)", classMs, classAnalysisMs);
    row("one pupil, every race (with times per answer)", pupilMs, pupilAnalysisMs);
    row("class, one month", monthMs, {});
    // CPU time does not grow with the other work of a shared machine, unlike the wall time.
    out << "\nCPU time of the class view's read, median: database server "
        << (classCpuMs.empty() ? QStringLiteral("not readable")
                               : QStringLiteral("%1 ms").arg(median(classCpuMs), 0, 'f', 0))
        << ", this program " << QString::number(median(classOwnCpuMs), 'f', 0) << " ms.\n";
    out << "\nPupils on the help list: " << helpListed << " of " << pupils << ".\n";
    return 0;
}
