#pragma once

#include <QHash>
#include <QString>
#include <optional>

namespace zun::web {

// How many browser connections the service holds at once: at most perAddress from one
// address and total from all, so that one machine opening sockets in a loop can neither take
// the whole service nor crowd out the class. A pupil's page holds one connection, two for a
// moment while it reconnects.
class ConnectionCap {
  public:
    struct Limits {
        int perAddress = 0;
        int total = 0;
    };

    // What a refused browser is told before its connection is closed.
    static QString refusalText();

    explicit ConnectionCap(Limits limits) : limits_(limits) {}

    // Counts a new connection from address; false (and nothing counted) when it is one too
    // many.
    bool admit(const QString& address);
    // A connection admitted from address went away.
    void release(const QString& address);

    int open() const { return open_; }

  private:
    Limits limits_;
    QHash<QString, int> byAddress_;
    int open_ = 0;
};

}  // namespace zun::web
