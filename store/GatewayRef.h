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

    DbGateway& get() const { return *gateway_; }

  private:
    std::unique_ptr<DbGateway> own_;
    DbGateway* gateway_;
};

}  // namespace zun::store
