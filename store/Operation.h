#pragma once

#include <QSqlDatabase>
#include <functional>
#include <utility>

namespace zun::store {

// One unit of work a screen asks for by name (`enrolGroup`, `stopRace`, ...): the store
// builds it with the values it needs, the gateway runs it over its connection (off the
// screen's thread when threaded) and hands the answer back. A unit of several statements runs
// in one transaction inside it, so the screens never compose the database's steps and never
// see the connection.
template <typename T>
class Operation {
  public:
    using Value = T;

    // From any callable over the connection (a lambda of the store's).
    template <typename Run>
    Operation(Run run) : run_(std::move(run)) {}  // NOLINT(google-explicit-constructor)

    // Run by the gateway (DbClient::ask takes an operation as its work).
    T operator()(const QSqlDatabase& db) const { return run_(db); }

  private:
    std::function<T(const QSqlDatabase&)> run_;
};

// The answer of an operation that only writes: its outcome tells whether it ran.
struct Done {};

}  // namespace zun::store
