// Both programs started as real processes with good and bad command lines.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "config/ConnectionSettings.h"
#include "config/Ini.h"

namespace zun {
namespace {

// Result of one finished process. exitCode keeps -1 when the process crashed or was killed, so it
// can never be taken for a real exit code such as 0, 2 or 3.
struct ProgramRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs program with args in a fresh home folder; stdinText is written to its input.
ProgramRun runProgram(const QString& program, const QStringList& args, const QString& home,
                      const QByteArray& stdinText = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // ZUN_HOME, HOME and XDG_RUNTIME_DIR all point at the temporary folder. The program then finds
    // and writes settings only there, and every run is a first start.
    env.insert(QStringLiteral("ZUN_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    // The offscreen platform lets the graphical program start and answer on machines without a
    // display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    // EXPECT rather than ASSERT, because the helper must still return a value. A start that fails
    // is reported, and the run goes on with empty output.
    EXPECT_TRUE(p.waitForStarted(10000));
    // Closing the write channel after the input gives the program end of input instead of a wait.
    // With empty stdinText it sees end of input at once.
    p.write(stdinText);
    p.closeWriteChannel();
    // If the program has not ended after 30 seconds, it is killed and waited on briefly before
    // QProcess is destroyed. The failure names the program.
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not end";
    }
    // Both streams are read only after the process has ended, so they hold everything it wrote.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// One command line and what it must produce. The checks are substring matches, so several cases
// repeat a command line to check different pieces of its text.
struct Case {
    const char* program;  // "zun" or "zunctl"
    QStringList args;
    int exitCode;
    QString inOut;  // expected in standard output (empty: nothing expected)
    QString inErr;  // expected in standard error (empty: nothing expected)
};

// The model code passed to the questions and describe commands.
const QString kModel = QStringLiteral("T-B-S#0#20#1");
const QString kQuestionsUsage = QStringLiteral("usage: zunctl questions --model CODE");

TEST(CommandLine, goodAndBadCommandLinesOfBothPrograms) {
    const QString version = QStringLiteral(ZUN_VERSION);
    const Case cases[] = {
        // zun: help and version end at once, anything unknown is refused with the usage.
        {"zun", {"--help"}, 0, "--automation", {}},
        {"zun", {"-h"}, 0, "--version", {}},
        // ... and say where the settings are and which environment variables count.
        {"zun", {"--help"}, 0, "config.ini", {}},
        {"zun", {"--help"}, 0, "ZUN_HOME", {}},
        {"zun", {"--help"}, 0, "ZUN_DISCOVERY_PORT", {}},
        {"zun", {"--help"}, 0, "ZUN_ANNOUNCE_TO", {}},
        {"zun", {"--version"}, 0, "zun " + version, {}},
        {"zun", {"--bogus"}, 2, {}, "Unknown option 'bogus'"},
        {"zun", {"--bogus"}, 2, {}, "--automation"},
        {"zun", {"extra"}, 2, {}, "unexpected argument \"extra\""},
        {"zun", {"--automation=yes"}, 2, {}, "Usage:"},
        {"zun", {"-platform", "offscreen", "--version"}, 0, "zun " + version, {}},
        // zunctl: the tool's own options, then the commands with theirs.
        {"zunctl", {"--help"}, 0, "questions --model CODE", {}},
        {"zunctl", {"help"}, 0, "db init [--reset] [--yes] | db check", {}},
        {"zunctl", {"--version"}, 0, "zunctl " + version, {}},
        {"zunctl", {}, 2, {}, "Usage:"},
        {"zunctl", {"--bogus"}, 2, {}, "Unknown option 'bogus'"},
        {"zunctl", {"bogus"}, 2, {}, "unknown command \"bogus\""},
        {"zunctl",
         {"questions", "--model", kModel, "--count", "2", "--seed", "7"},
         0,
         "\"soal\"",
         {}},
        {"zunctl", {"questions", "--model=" + kModel, "--count=1", "--seed=7"}, 0, "\"soal\"", {}},
        {"zunctl",
         {"questions", "--model", kModel, "--cuont", "2"},
         2,
         {},
         "Unknown option 'cuont'"},
        {"zunctl", {"questions", "--model", kModel, "--cuont", "2"}, 2, {}, kQuestionsUsage},
        {"zunctl", {"questions", "--model", kModel, "--count", "x"}, 2, {}, kQuestionsUsage},
        {"zunctl", {"questions", "--model", kModel, "--count", "x"}, 2, {}, "not \"x\""},
        {"zunctl", {"questions", "--model", kModel, "--count", "-1"}, 2, {}, "--count needs"},
        {"zunctl", {"questions", "--model", kModel, "--seed", "s"}, 2, {}, "--seed needs"},
        {"zunctl", {"questions", "--model", kModel, "--count"}, 2, {}, "Missing value after"},
        {"zunctl", {"questions", "--model", kModel, "--decimal", ";"}, 2, {}, kQuestionsUsage},
        {"zunctl", {"questions", "--count", "2"}, 2, {}, kQuestionsUsage},
        {"zunctl", {"questions", "--help"}, 0, kQuestionsUsage, {}},
        {"zunctl", {"describe", kModel}, 0, "Rentang Bilangan: 0 sampai 20", {}},
        {"zunctl", {"describe"}, 2, {}, "usage: zunctl describe CODE"},
        {"zunctl", {"describe", kModel, "--seed", "1"}, 2, {}, "Unknown option 'seed'"},
        {"zunctl", {"db", "frob"}, 2, {}, "usage: zunctl db"},
        {"zunctl", {"db", "check", "--rest"}, 2, {}, "Unknown option 'rest'"},
        {"zunctl", {"simulate", "--participants", "0"}, 2, {}, "usage: zunctl simulate"},
        {"zunctl", {"simulate", "--participants", "3", "--fats"}, 2, {}, "Unknown option 'fats'"},
        {"zunctl", {"screenshot", "list"}, 0, "wait [--counter -N]", {}},
        {"zunctl", {"screenshot"}, 2, {}, "NAME one of:"},
        {"zunctl",
         {"screenshot", "gauge", "--valeu", "1", "--out", "x.png"},
         2,
         {},
         "usage: zunctl screenshot gauge --out FILE.png [--value V]"},
        {"zunctl", {"screenshot", "gauge", "--out"}, 2, {}, "Missing value after '--out'"},
    };
    // Every case gets its own temporary home, which is removed at the end of the iteration. A case
    // that wrote settings cannot change what the next case sees.
    for (const Case& c : cases) {
        // ZUN_PROGRAM and ZUNCTL_PROGRAM are the executable paths given by the build.
        const QString program =
            QString::fromLatin1(c.program) == QStringLiteral("zun") ? ZUN_PROGRAM : ZUNCTL_PROGRAM;
        // Attaches the command line, for example "zunctl describe T-B-S#0#20#1", to every failure
        // reported in this iteration.
        SCOPED_TRACE((QString::fromLatin1(c.program) + ' ' + c.args.join(' ')).toStdString());
        QTemporaryDir home;
        const ProgramRun r = runProgram(program, c.args, home.path());
        // On a wrong exit code, standard error is printed, since it usually holds the reason.
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        // An empty expectation skips the check; it does not require the stream to be empty.
        if (!c.inOut.isEmpty()) {
            EXPECT_TRUE(r.out.contains(c.inOut)) << r.out.toStdString();
        }
        if (!c.inErr.isEmpty()) {
            EXPECT_TRUE(r.err.contains(c.inErr)) << r.err.toStdString();
        }
        // Neither a refused command line nor help or a preview writes any setting.
        EXPECT_FALSE(QFileInfo::exists(config::configIniPath(home.path())));
    }
}

TEST(CommandLine, screenshotOptionsTakeNegativeNumbersAsValues) {
    QTemporaryDir home;
    // The image is kept inside the temporary home, so it is removed with it.
    const QString png = home.filePath(QStringLiteral("wait.png"));
    // "-2" after --counter must be taken as the option's value and not as an unknown option. The
    // run passes only with exit code 0 and the PNG written at the given path.
    const ProgramRun r = runProgram(
        ZUNCTL_PROGRAM, {"screenshot", "wait", "--counter", "-2", "--out", png}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(png));
}

// However the program is started, its first start writes all three connection defaults and
// says so once, before the entry screen writes its own keys.
TEST(CommandLine, theProgramsFirstStartWritesEveryDefault) {
    QTemporaryDir home;
    // "quit" on standard input ends the automation session, and runProgram then closes the input.
    const ProgramRun r = runProgram(ZUN_PROGRAM, {"--automation"}, home.path(), "quit\n");
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Exactly one occurrence, so printing the message twice fails as surely as not printing it.
    EXPECT_EQ(r.out.count(QStringLiteral("File Konfigurasi Berhasil Dibuat")), 1)
        << r.out.toStdString();
    // The automation output must hold a tab-separated record beginning "box", then "Konfirmasi".
    EXPECT_TRUE(r.out.contains(QStringLiteral("box\tKonfirmasi\t"))) << r.out.toStdString();
    const QString ini = config::configIniPath(home.path());
    // The defaults are read back from the INI file the first start created in the temporary home.
    EXPECT_EQ(config::bacaini("Koneksi", "NAMA DATABASE", ini), "vnkzgwp3561");
    EXPECT_EQ(config::bacaini("Koneksi", "IPserver", ini), "127.0.0.1");
    EXPECT_EQ(config::bacaini("Koneksi", "Port", ini), "3306");
}

// The check names the server, port, database and account it tried, in plain words.
TEST(CommandLine, dbCheckSaysWhichServerItTriedAndThatNoneAnswered) {
    QTemporaryDir home;
    const QString ini = config::configIniPath(home.path());
    // The settings are written before the run so that db check reads them from this home.
    config::tulisini("Koneksi", "NAMA DATABASE", "kelas6", ini);
    config::tulisini("Koneksi", "IPserver", "127.0.0.1", ini);
    config::tulisini("Koneksi", "Port", "1", ini);  // nothing listens on port 1
    config::tulisini("Koneksi", "User", "guru", ini);
    config::tulisini("Koneksi", "Password", "rahasia", ini);
    const ProgramRun r = runProgram(ZUNCTL_PROGRAM, {"db", "check"}, home.path());
    EXPECT_EQ(r.exitCode,
              3);  // "not answering", as against a refused account (4) or a full server (5)
    // The server, port, database and account must appear in exactly this form and order, ending
    // the line.
    EXPECT_TRUE(r.out.contains("database: kelas6 on 127.0.0.1:1, account guru\n"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("server: not answering\n")) << r.out.toStdString();
    // Both streams are checked: neither the driver name nor the configured password may leak into
    // any message.
    for (const QString& text : {r.out, r.err}) {
        EXPECT_FALSE(text.contains("ODBC")) << text.toStdString();
        EXPECT_FALSE(text.contains("rahasia")) << text.toStdString();
    }
}

}  // namespace
}  // namespace zun
