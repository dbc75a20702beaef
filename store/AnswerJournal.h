#pragma once

#include <QFile>
#include <QString>
#include <vector>

#include "store/RaceStore.h"

namespace zun::store {

// The answers of a pupil's machine on its own disk, so that an answer shown as given is never
// lost: not when the database does not answer, not when the program is killed, not when the
// server refuses the row. Every answer is appended with its unique id and flushed to disk
// before the screen counts it; each one stays "waiting" until the database has its row
// ("stored") or the server refused it ("refused", kept with the server's reason for the
// teacher). One line per event, so a line cut short by a crash loses only that event.
class AnswerJournal {
  public:
    // The journal's file in the program's home.
    static QString fileIn(const QString& home);

    // Opens the journal at path, reading what an earlier run left. Answers the server refused
    // then are waiting again (the server may take them now: space freed, a new connection).
    // Events already settled are dropped from the file.
    explicit AnswerJournal(const QString& path);
    AnswerJournal(const AnswerJournal&) = delete;
    AnswerJournal& operator=(const AnswerJournal&) = delete;

    // Appends the answer and flushes it to disk. False (with error()) when the disk did not
    // take it: the answer must then not count as given.
    bool append(const AnswerRecord& answer);
    // The database has the answer's row.
    void markStored(const QString& uid);
    // The server refused the row for a reason other than a lost connection.
    void markRefused(const QString& uid, const QString& reason);

    // Answers the database does not have yet, in the order they were given.
    const std::vector<AnswerRecord>& waiting() const { return waiting_; }
    struct Refusal {
        AnswerRecord answer;
        QString reason;
    };
    // Answers the server refused during this run.
    const std::vector<Refusal>& refused() const { return refused_; }

    const QString& path() const { return path_; }
    const QString& error() const { return error_; }
    // The last failed write failed because this machine's disk is full.
    bool diskFull() const { return diskFull_; }

  private:
    bool write(const QByteArray& line);
    void load();
    void compact();

    QString path_;
    QFile file_;
    QString error_;
    bool diskFull_ = false;
    std::vector<AnswerRecord> waiting_;
    std::vector<Refusal> refused_;
};

}  // namespace zun::store
