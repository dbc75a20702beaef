#pragma once

#include <memory>

#include "config/Connection.h"
#include "store/DbGateway.h"

namespace zun::ui {

// The gateway a dialog asks: the program's, or a synchronous one of its own over a
// connection (tests, screenshots).
class GatewayRef {
  public:
    GatewayRef(store::DbGateway& gateway) : gateway_(&gateway) {}  // NOLINT: converts
    GatewayRef(Connection& connection)                             // NOLINT: converts
        : own_(store::DbGateway::synchronous(connection)), gateway_(own_.get()) {}

    store::DbGateway& get() const { return *gateway_; }

  private:
    std::unique_ptr<store::DbGateway> own_;
    store::DbGateway* gateway_;
};

}  // namespace zun::ui
