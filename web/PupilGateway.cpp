/*
 * Builds threaded database gateways for the web service, logged in either with a browser pupil's
 * typed id and password or with the viewer account, and tells whether the home's connection
 * settings hold a viewer password.
 */
#include "web/PupilGateway.h"

#include "config/ConnectionSettings.h"

namespace zun::web {

std::unique_ptr<store::DbGateway> pupilGateway(const QString& home, const QString& id,
                                               const QString& password) {
    auto gateway = store::DbGateway::threaded(home);
    gateway->useAccount(config::DbAccount::Pupils, config::PupilLogin{id, password});
    return gateway;
}

std::unique_ptr<store::DbGateway> viewerGateway(const QString& home) {
    auto gateway = store::DbGateway::threaded(home);
    gateway->useAccount(config::DbAccount::Viewer);
    return gateway;
}

bool hasViewerAccount(const QString& home) {
    return !config::readConnectionSettings(home).viewerPassword.isEmpty();
}

}  // namespace zun::web
