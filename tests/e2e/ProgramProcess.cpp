/*
 * Starts a child program with its own home folder and the offscreen platform, then drives it line
 * by line over standard input and output. readLine buffers standard output, cuts it into lines,
 * appends each line to a log and records the text of each "box" line. send writes one command and
 * reads lines until one starts with "ok" or "error". ok wraps send and sets failed_ on the first
 * answer that is not "ok", so every later command is skipped. The destructor asks a program that
 * is still running to quit, and kills it if it has not ended 5 s later.
 */
#include "ProgramProcess.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QProcessEnvironment>

namespace zun::testing {

ProgramProcess::ProgramProcess(QString name, const QString& home, const QStringList& environment)
    : ProgramProcess(std::move(name),
                     Command{QStringLiteral(ZUN_PROGRAM), {QStringLiteral("--automation")}}, home,
                     environment) {}

ProgramProcess::ProgramProcess(QString name, const Command& command, const QString& home,
                               const QStringList& environment)
    : name_(std::move(name)) {
    // Starts from the system environment so the inherited variables stay. The caller's settings
    // are inserted after the home and platform values, so a setting of the same name replaces
    // them.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZUN_HOME"), home);
    env.insert(QStringLiteral("HOME"), home);  // the report folder lands in this home too
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    for (const QString& setting : environment) {
        // Splits at the first '=' only, so "A=b=c" gives the name "A" and the value "b=c". A
        // setting without '=' gives an empty value.
        env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
    }
    process_.setProcessEnvironment(env);
    // Keeps standard error out of the protocol stream; it is read only for the failure report in
    // send.
    process_.setProcessChannelMode(QProcess::SeparateChannels);
    process_.start(command.program, command.arguments);
    // A start failure is a non-fatal expectation, so the object stays usable and later reads find
    // the process not running.
    EXPECT_TRUE(process_.waitForStarted(10000)) << name_.toStdString();
}

void ProgramProcess::kill() {
    process_.kill();
    // Waits for the exit so that running() and endedNormally() report the ended state.
    process_.waitForFinished(5000);
}

ProgramProcess::~ProgramProcess() {
    if (running()) {
        process_.write("quit\n");
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished(5000);
        }
    }
}

// Bytes after the first newline stay in buffer_ for the next call. Because the log and the box
// list are filled here, box lines that arrive while send waits for an answer are still recorded.
bool ProgramProcess::readLine(QString* line, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const qsizetype at = buffer_.indexOf('\n');
        if (at >= 0) {
            *line = QString::fromUtf8(buffer_.left(at));
            buffer_.remove(0, at + 1);
            log_ += *line + QLatin1Char('\n');
            if (line->startsWith(QStringLiteral("box\t"))) {
                // Takes everything from the third tab-separated field onward, so for
                // "box\tx\tHi\tthere" it stores "Hi\tthere".
                boxes_ << line->section(QLatin1Char('\t'), 2);
            }
            return true;
        }
        // Once the program has ended or time is up, the output is drained one more time. A line
        // completed by that last read is still returned; a partial line stays buffered.
        if (process_.state() == QProcess::NotRunning || deadline.hasExpired()) {
            buffer_ += process_.readAllStandardOutput();
            if (buffer_.indexOf('\n') >= 0) {
                continue;
            }
            return false;
        }
        // Each wait lasts at most 1 s, so the loop notices an exited process without waiting out a
        // long deadline.
        process_.waitForReadyRead(static_cast<int>(qMin<qint64>(deadline.remainingTime(), 1000)));
        buffer_ += process_.readAllStandardOutput();
    }
}

QString ProgramProcess::send(const QString& command, int timeoutMs) {
    if (failed_) {
        return QStringLiteral("error skipped after an earlier failure");
    }
    process_.write((command + QLatin1Char('\n')).toUtf8());
    process_.waitForBytesWritten(5000);
    QString line;
    // Lines that are not answers are consumed while looking for the answer. timeoutMs bounds each
    // wait for a line, so a steady flow of other lines can stretch the total wait.
    while (readLine(&line, timeoutMs)) {
        if (line.startsWith(QStringLiteral("ok")) || line.startsWith(QStringLiteral("error"))) {
            return line;
        }
    }
    ADD_FAILURE() << name_.toStdString() << ": no answer to '" << command.toStdString()
                  << "'\n--- its output:\n"
                  << log_.toStdString() << "--- its errors:\n"
                  << process_.readAllStandardError().toStdString();
    return QStringLiteral("error no answer");
}

QString ProgramProcess::ok(const QString& command, int timeoutMs) {
    // Read before send, so the call whose answer fails is still checked and reported, and only the
    // calls after it return empty.
    const bool skipped = failed_;
    const QString answer = send(command, timeoutMs);
    if (skipped) {
        return QString();
    }
    failed_ = !answer.startsWith(QStringLiteral("ok"));
    EXPECT_TRUE(!failed_) << name_.toStdString() << ": '" << command.toStdString() << "' -> "
                          << answer.toStdString() << "\n--- its output:\n"
                          << log_.toStdString();
    // Drops "ok " from the answer, so "ok 42" gives "42".
    return answer.mid(3);
}

bool ProgramProcess::waitForBox(const QString& text, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    QString line;
    while (!boxes_.contains(text)) {
        if (deadline.hasExpired() ||
            !readLine(&line, static_cast<int>(qMax<qint64>(deadline.remainingTime(), 1)))) {
            return boxes_.contains(text);
        }
    }
    return true;
}

bool ProgramProcess::waitForExit(int timeoutMs) {
    QString line;
    QDeadlineTimer deadline(timeoutMs);
    while (running() && !deadline.hasExpired()) {
        // Keeps reading output while waiting, so the program's last lines still reach the log.
        readLine(&line, 500);
    }
    // A last wait of up to 1 s lets QProcess register an exit that the loop did not see before the
    // deadline.
    return !running() || process_.waitForFinished(1000);
}

}  // namespace zun::testing
