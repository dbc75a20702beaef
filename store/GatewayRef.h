#pragma once

#include <memory>

#include "config/Connection.h"
#include "core/Clock.h"
#include "store/DbGateway.h"

namespace zun::store {

// The gateway a screen asks: the program's, or a synchronous one of its own over a
// connection (tests, screenshots). Converts from either, so callers pass what they hold.
class GatewayRef {
  public:
    GatewayRef(DbGateway& gateway) : gateway_(&gateway) {}  // NOLINT: converts
    GatewayRef(config::Connection& connection)              // NOLINT: converts
        : own_(DbGateway::synchronous(connection)), gateway_(own_.get()) {}
    // A synchronous one whose reconnection backoff follows `clock` (a hand-set clock in tests).
    GatewayRef(config::Connection& connection, const Clock& clock)
        : own_(DbGateway::synchronous(connection, clock)), gateway_(own_.get()) {}

    // The program's gateway when there is one (not null), else a synchronous one over
    // connection.
    static GatewayRef either(DbGateway* gateway, config::Connection& connection,
                             const Clock& clock) {
        return gateway ? GatewayRef(*gateway) : GatewayRef(connection, clock);
    }

    // The same, a synchronous one's backoff following the system's clock.
    static GatewayRef either(DbGateway* gateway, config::Connection& connection) {
        return gateway ? GatewayRef(*gateway) : GatewayRef(connection);
    }

    DbGateway& get() const { return *gateway_; }

  private:
    std::unique_ptr<DbGateway> own_;
    DbGateway* gateway_;
};

}  // namespace zun::store
