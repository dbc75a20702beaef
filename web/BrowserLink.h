#pragma once

#include <QByteArray>
#include <QString>

namespace zun::web {

// One browser's connection as the service sees it: a WebSocket in the program, a recorder in
// the tests.
class BrowserLink {
  public:
    virtual ~BrowserLink() = default;
    virtual void send(const QByteArray& message) = 0;
    // Ends the connection (the service forgets the link afterwards).
    virtual void close() = 0;
    // The browser's network address, for the login limit.
    virtual QString address() const = 0;
};

}  // namespace zun::web
