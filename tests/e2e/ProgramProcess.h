#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace zun::testing {

// One running copy of the desktop program under the offscreen platform, driven through its
// automation hook (zun --automation): commands go to its standard input, every command is
// answered by one "ok"/"error" line, and every message box it raises arrives as a "box" line.
class ProgramProcess {
  public:
    // home: its own home folder (config.ini...); name: for failure messages; environment:
    // more "NAME=value" settings of its environment.
    ProgramProcess(QString name, const QString& home, const QStringList& environment = {});
    // Another program that speaks the same protocol (a browser's driver): program with its
    // arguments, started the same way.
    struct Command {
        QString program;
        QStringList arguments;
    };
    ProgramProcess(QString name, const Command& command, const QString& home,
                   const QStringList& environment = {});
    ~ProgramProcess();

    // Sends one command and returns its answer line ("ok ..." or "error ..."). Fails the
    // test on a closed program or after timeoutMs without an answer.
    QString send(const QString& command, int timeoutMs = 60000);
    // send(), expecting an "ok" answer; returns the text after "ok ". After one failed step
    // the following commands are skipped, so one fault gives one report.
    QString ok(const QString& command, int timeoutMs = 60000);

    // Waits until a box with this text (exact) has been shown; returns false on timeout or
    // when the program ended first.
    bool waitForBox(const QString& text, int timeoutMs = 60000);
    // Every box text seen so far.
    const QStringList& boxes() const { return boxes_; }

    // Ends the program at once, as a crash or a killed process would (nothing is saved).
    void kill();
    // Waits for the program to end by itself.
    bool waitForExit(int timeoutMs = 30000);
    // Sends SIGTERM, as a logout or a shutdown does.
    void terminate() { process_.terminate(); }
    // The program ended through its own exit with code 0 (not killed by a signal).
    bool endedNormally() const {
        return process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }
    bool running() const { return process_.state() != QProcess::NotRunning; }
    QString log() const { return log_; }
    bool failed() const { return failed_; }

  private:
    bool readLine(QString* line, int timeoutMs);

    QString name_;
    QProcess process_;
    QByteArray buffer_;
    QStringList boxes_;
    QString log_;
    bool failed_ = false;
};

}  // namespace zun::testing
