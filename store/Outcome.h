#pragma once

#include <QString>

#include "config/ConnectionSettings.h"

namespace zun::store {

// How a statement sent through the database gateway ended.
enum class OutcomeKind {
    Done,            // the server ran it
    ConnectionLost,  // no connection, or it went away (the statement may be sent again)
    Refused          // the server refused it (full disk, a value it cannot take, ...)
};

struct Outcome {
    OutcomeKind kind = OutcomeKind::Done;
    // The server's (or the driver's) words when it did not end Done.
    QString reason;
    // When it ended ConnectionLost because the connection could not be opened: why.
    config::OpenFailure openFailure = config::OpenFailure::None;
    // The server's error number when it refused; 0 when none was given.
    int serverCode = 0;

    bool done() const { return kind == OutcomeKind::Done; }
    bool connectionLost() const { return kind == OutcomeKind::ConnectionLost; }
    bool refused() const { return kind == OutcomeKind::Refused; }
    // Refused because the database server's disk (or a table's file) is full.
    bool serverDiskFull() const;
    // Refused for the moment only: the server gave the statement up in a deadlock or after
    // waiting too long for a lock another connection held. Its transaction was rolled back,
    // so the same statement sent again may well be taken.
    bool transient() const;
};

// An outcome and, when Done, the value the statement(s) produced.
template <typename T>
struct Answer {
    Outcome outcome;
    T value{};
};

}  // namespace zun::store
