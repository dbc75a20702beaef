#include "web/PupilGateway.h"

#include "config/ConnectionSettings.h"

namespace zun::web {

std::unique_ptr<store::DbGateway> pupilGateway(const QString& home,
                                               [[maybe_unused]] const QString& id,
                                               [[maybe_unused]] const QString& password) {
    auto gateway = store::DbGateway::threaded(home);
    gateway->useAccount(config::DbAccount::Pupils);
    return gateway;
}

}  // namespace zun::web
