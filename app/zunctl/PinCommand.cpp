// zunctl pin show|reset [HOST[:PORT]]: the database server's certificate this machine trusts.
#include <QTextStream>

#include "Command.h"
#include "config/CertificatePin.h"
#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "config/ServerAnnouncement.h"
#include "config/ServerCertificate.h"

namespace zun::ctl {
namespace {

// The same text serves as the usage message and as the registered help.
const QString kUsage = QStringLiteral("pin show|reset [HOST[:PORT]]");

struct Target {
    QString host;
    int port = 0;
};

// HOST[:PORT] as typed, else the server and port of config.ini.
std::optional<Target> targetOf(const QStringList& args, const QString& home) {
    // The port comes from config.ini, else kDefaultPort. It is also the port used when a typed
    // HOST has none.
    const config::ConnectionSettings s = config::readConnectionSettings(home);
    const int defaultPort =
        s.port.isEmpty() ? QString::fromLatin1(config::kDefaultPort).toInt() : s.port.toInt();
    // args[0] is show or reset; with no HOST given, the server in config.ini is used, else
    // kDefaultServer.
    if (args.size() < 2) {
        const QString host =
            s.server.isEmpty() ? QString::fromLatin1(config::kDefaultServer) : s.server;
        return Target{host, defaultPort};
    }
    const config::ReplicaAddress at = config::parseReplicaAddress(args.at(1), defaultPort);
    // A typed address without a host gives no target, which run reports as a usage error.
    if (at.host.isEmpty()) {
        return std::nullopt;
    }
    return Target{at.host, at.port};
}

int run(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString what = args.value(0);
    const QString home = config::homeFolder();
    // The target is worked out before the subcommand is checked. An unusable address therefore
    // also ends in usage and exit 2.
    const auto target = targetOf(args, home);
    // More than the subcommand and one address is rejected.
    if ((what != QStringLiteral("show") && what != QStringLiteral("reset")) || args.size() > 2 ||
        !target) {
        err << "usage: zunctl " << kUsage << "\n";
        return 2;
    }
    const QString where = QStringLiteral("%1:%2").arg(target->host).arg(target->port);
    const auto pinned = config::pinnedCertificate(home, target->host, target->port);
    if (what == QStringLiteral("reset")) {
        // Resetting when nothing is pinned is not an error: exit 0.
        if (!pinned) {
            out << "no certificate pinned for " << where << "\n";
            return 0;
        }
        // A pin that cannot be removed exits 1 and names the pin file path.
        if (!config::forgetPin(home, target->host, target->port)) {
            err << "could not remove " << config::pinPath(home, target->host, target->port) << "\n";
            return 1;
        }
        out << "forgot the certificate " << config::shortFingerprint(*pinned) << " of " << where
            << ": the next connection trusts the one the server shows then\n";
        return 0;
    }
    // show prints the pinned fingerprint, or (none), then contacts the server so both can be
    // compared.
    out << "pinned for " << where << ": "
        << (pinned ? config::shortFingerprint(*pinned) : QStringLiteral("(none)")) << "\n";
    const config::ServerCertificate shown =
        config::fetchServerCertificate(target->host, target->port);
    if (shown.outcome == config::ServerCertificate::Outcome::Fetched) {
        out << "shown by the server now: " << config::shortFingerprint(shown.certificate) << "\n";
    } else if (shown.outcome == config::ServerCertificate::Outcome::NoTls) {
        out << "the server offers no TLS\n";
    } else {
        // The reason is wrapped in parentheses only when it is not empty.
        out << "the server shows no certificate now" << (shown.why.isEmpty() ? "" : " (")
            << shown.why << (shown.why.isEmpty() ? "" : ")") << "\n";
    }
    // show exits 0 whatever the server answered.
    return 0;
}

const Registrar reg(QStringLiteral("pin"), kUsage, run);

}  // namespace
}  // namespace zun::ctl
