// zunctl server setup: makes this computer the class's database server in one step.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTextStream>
#include <memory>

#include "Command.h"
#include "ConsoleMessages.h"
#include "config/CertificatePin.h"
#include "config/ClassCode.h"
#include "config/Connection.h"
#include "config/ConnectionSettings.h"
#include "config/Home.h"
#include "config/Ini.h"
#include "config/ServerAnnouncement.h"
#include "config/SetupConnection.h"
#include "config/TlsTrust.h"
#include "store/ClassServer.h"
#include "store/PupilAccounts.h"
#include "store/RunningServer.h"
#include "store/Schema.h"
#include "store/SchemaUpdate.h"
#include "store/Sql.h"
#include "store/ViewerAccount.h"

namespace zun::ctl {
namespace {

const QString kUsage = QStringLiteral(
    "server setup [--lan] [--class-size N] [--database NAME] [--admin-user U] "
    "[--admin-password-file F] [--teacher-elsewhere] [--yes] [--home DIR]");

// The teacher's account this program once had built in: never accepted again.
constexpr const char* kRetiredPassword = "qvzt";
// The teacher's account on a server shared with other uses (Debian's service): root there
// logs in through the socket only and is left alone.
constexpr const char* kServiceTeacher = "zun_guru";

struct SetupOptions {
    bool lan = false;
    int classSize = 300;
    QString database;
    QString adminUser;
    QString adminPasswordFile;
    bool teacherElsewhere = false;
    bool yes = false;
    QString home;
};

// How the set-up reaches the server as its administrator.
enum class Access {
    Service,  // Debian's MariaDB service: root through its unix socket
    Admin,    // an administrator's account given on the command line, over TCP
    Private,  // no server runs: the private server under the teacher's home
};

QString debianSocket() {
    return qEnvironmentVariable("ZUN_MARIADB_SOCKET", QStringLiteral("/run/mysqld/mysqld.sock"));
}

// Where Debian's server reads the settings of its packages' neighbours.
QString debianConfFolder() {
    return qEnvironmentVariable("ZUN_MARIADB_CONF_DIR",
                                QStringLiteral("/etc/mysql/mariadb.conf.d"));
}

QString generatedPassword() {
    static const char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString p;
    for (int i = 0; i < 20; ++i) {
        p += QLatin1Char(
            alphabet[QRandomGenerator::system()->bounded(static_cast<int>(sizeof(alphabet) - 1))]);
    }
    return p;
}

QString dbServerScript() {
    const QString installed =
        QDir::cleanPath(QCoreApplication::applicationDirPath() +
                        QStringLiteral("/" ZUN_LIBEXEC_FROM_BIN "/db-server"));
    if (QFileInfo::exists(installed)) {
        return installed;
    }
    return QStringLiteral(ZUN_SOURCE_DIR "/scripts/db-server");
}

// An administrator's connection: over the socket as root (Service) or over TCP.
std::unique_ptr<config::SetupConnection> openAdmin(Access access, const QString& port,
                                                   const QString& user, const QString& password,
                                                   const QString& home) {
    if (access == Access::Service) {
        return std::make_unique<config::SetupConnection>(config::SetupRoute{debianSocket(), {}, {}},
                                                         QStringLiteral("root"), QString());
    }
    return std::make_unique<config::SetupConnection>(config::SetupRoute{{}, port, home}, user,
                                                     password);
}

// The owner of the teacher's home folder gets config.ini back when root wrote it (the set-up
// ran through sudo or pkexec).
void giveToHomeOwner(const QString& home, const QString& file) {
    if (geteuid() != 0) {
        return;
    }
    // Folders this run created belong to root: the nearest one above them tells whose they are.
    QStringList rootOwned{file};
    QString dir = QDir::cleanPath(home);
    struct stat st {};
    while (::stat(QFile::encodeName(dir).constData(), &st) == 0 && st.st_uid == 0) {
        const QString parent = QFileInfo(dir).path();
        if (parent == dir) {
            return;  // root's own home: nothing to give back
        }
        rootOwned << dir;
        dir = parent;
    }
    for (const QString& path : std::as_const(rootOwned)) {
        if (::chown(QFile::encodeName(path).constData(), st.st_uid, st.st_gid) != 0) {
            QTextStream(stderr) << "server setup: could not give " << path << " to its owner\n";
        }
    }
}

// Writes the settings of this computer's server into config.ini, readable by its owner only.
void writeTeacherConfig(const QString& home, const QString& database, const QString& port,
                        const QString& user, const QString& password, const QString& pupilUser) {
    const QString ini = config::configIniPath(home);
    const QString section = QString::fromLatin1(config::kIniSection);
    QDir().mkpath(home);
    config::tulisini(section, QString::fromLatin1(config::kKeyDatabase), database, ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyServer),
                     QString::fromLatin1(config::kDefaultServer), ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyPort), port, ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyUser), user, ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyPassword), password, ini);
    config::tulisini(section, QString::fromLatin1(config::kKeyPupilUser), pupilUser, ini);
    // The shared account is gone, and with it the class's code its password was.
    config::tulisini(section, QString::fromLatin1(config::kKeyPupilPassword), QString(), ini);
    config::protectConfigFile(home);
    giveToHomeOwner(home, ini);
}

// The class server's certificate and key on Debian's service: beside its settings folder.
struct ServiceCertificate {
    QString cert;
    QString key;
};
ServiceCertificate serviceCertificatePaths() {
    const QString folder = QDir::cleanPath(debianConfFolder() + QStringLiteral("/../zun-tls"));
    return {folder + QStringLiteral("/server-cert.pem"),
            folder + QStringLiteral("/server-key.pem")};
}

// Makes the server's self-signed certificate once (kept at later set-ups, so the machines
// that pinned it keep trusting it); the key belongs to the server's user and only it may read
// it. False (after saying why) when it could not be made.
bool ensureServiceCertificate(const ServiceCertificate& at, QTextStream& out, QTextStream& err) {
    if (QFileInfo(at.cert).size() > 0 && QFileInfo(at.key).size() > 0) {
        return true;
    }
    const QString folder = QFileInfo(at.cert).path();
    QDir().mkpath(folder);
    const mode_t old = ::umask(077);
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("3650"), QStringLiteral("-sha256"), QStringLiteral("-subj"),
                   QStringLiteral("/CN=zun-server"), QStringLiteral("-keyout"), at.key,
                   QStringLiteral("-out"), at.cert});
    const bool made = openssl.waitForFinished(60000) &&
                      openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    ::umask(old);
    if (!made) {
        err << "server setup: could not make the server's certificate with openssl: "
            << QString::fromUtf8(openssl.readAll()) << "\n";
        return false;
    }
    QFile::setPermissions(at.cert, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ReadGroup | QFileDevice::ReadOther);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    // Debian's server runs as "mysql": the key is its own.
    if (const passwd* pw = ::getpwnam("mysql"); pw != nullptr && geteuid() == 0) {
        if (::chown(QFile::encodeName(at.key).constData(), pw->pw_uid, pw->pw_gid) != 0) {
            err << "server setup: could not give " << at.key << " to the server's user\n";
        }
    }
    out << "made the server's certificate " << at.cert << "\n";
    return true;
}

// Debian's server keeps the class's settings in a file of its own configuration folder, so
// that they outlive a restart. Returns true when the server must restart to listen on the
// network.
bool persistServiceSettings(const config::SetupConnection& admin, int maxConnections, bool lan,
                            const ServiceCertificate& tls, QTextStream& out) {
    const QString folder = debianConfFolder();
    const QString path = folder + QStringLiteral("/90-zun.cnf");
    bool listensOnNetwork = lan;
    {
        QFile old(path);
        if (old.open(QIODevice::ReadOnly | QIODevice::Text)) {
            listensOnNetwork =
                listensOnNetwork ||
                QString::fromUtf8(old.readAll()).contains(QStringLiteral("bind-address = 0.0.0.0"));
        }
    }
    QString text = QStringLiteral(
                       "# Written by \"zunctl server setup\": the class's race server.\n"
                       "[mariadbd]\nmax_connections = %1\n"
                       "# A pupil's account is refused after this many wrong passwords in a row\n"
                       "# until the teacher lets it in again (\"Izinkan Login Ulang\").\n"
                       "max_password_errors = 10\n"
                       "# Runs the event that ends pupils' statements after 5 seconds.\n"
                       "event_scheduler = ON\n")
                       .arg(maxConnections);
    if (listensOnNetwork) {
        text += QStringLiteral("bind-address = 0.0.0.0\n");
    }
    // TLS on every TCP connection, with the class server's own certificate.
    if (!tls.cert.isEmpty()) {
        text += QStringLiteral("ssl-cert = %1\nssl-key = %2\nrequire_secure_transport = ON\n")
                    .arg(tls.cert, tls.key);
    }
    QFile file(path);
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out << "could not write " << path << "; add these lines to the server's settings "
            << "yourself:\n"
            << text;
    } else {
        file.write(text.toUtf8());
        out << "server settings kept in " << path << "\n";
    }
    const QString bind = store::bindAddress(admin.database());
    const bool tlsNow = tls.cert.isEmpty() || store::servesCertificate(admin.database(), tls.cert);
    if (tlsNow && !tls.cert.isEmpty()) {
        store::requireSecureTransport(admin.database());
    }
    return !tlsNow || (listensOnNetwork && bind != QStringLiteral("0.0.0.0") &&
                       bind != QStringLiteral("*") && bind != QStringLiteral("::"));
}

bool restartService(QTextStream& out) {
    const bool systemService =
        debianConfFolder() == QStringLiteral("/etc/mysql/mariadb.conf.d") &&
        !QStandardPaths::findExecutable(QStringLiteral("systemctl")).isEmpty();
    if (systemService &&
        QProcess::execute(QStringLiteral("systemctl"),
                          {QStringLiteral("restart"), QStringLiteral("mariadb")}) == 0) {
        out << "restarted MariaDB with its settings (certificate, network)\n";
        return true;
    }
    out << "restart MariaDB (systemctl restart mariadb) so that it uses its certificate and "
           "listens on the network: until then the class's programs cannot connect\n";
    return false;
}

// The end of the set-up: what the pupils' machines type or pick.
void tellPupils(QTextStream& out, const QString& port, bool listensOnNetwork) {
    if (!listensOnNetwork) {
        out << "The server listens on this computer only. For a group race run again with "
               "--lan (or the teacher's button again with the network option).\n";
        return;
    }
    QStringList addresses;
    for (const QHostAddress& a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            addresses << a.toString();
        }
    }
    out << "Pupils' machines: choose \"Berkelompok\" / \"Client\" and pick this computer from "
           "\"Server di Jaringan\" (announced on UDP port "
        << config::kDefaultDiscoveryPort << " while the teacher's program runs as \"Server\"), "
        << "or type its address: "
        << (addresses.isEmpty() ? QStringLiteral("(no network address found)")
                                : addresses.join(QStringLiteral(" or ")))
        << "\nThe database listens on TCP port " << port << "; a firewall must let TCP " << port
        << " and UDP " << config::kDefaultDiscoveryPort << " through.\n";
    out << "Each pupil logs in with their own id and password (\"Buat User Baru\" on this "
           "computer or the class-list import makes their database account).\n";
}

// Pins certFile (the certificate this set-up gave its server) for 127.0.0.1:port in home, so
// the teacher's own programs trust it, also after a server made anew. Nothing without a file.
void pinOwnCertificate(const QString& home, const QString& port, const QString& certFile,
                       QTextStream& out) {
    QFile file(certFile);
    if (certFile.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return;
    }
    const QSslCertificate cert(file.readAll(), QSsl::Pem);
    const QString host = QString::fromLatin1(config::kDefaultServer);
    if (cert.isNull() || !config::pinCertificate(home, host, port.toInt(), cert)) {
        return;
    }
    giveToHomeOwner(home, config::pinFolder(home));
    giveToHomeOwner(home, config::pinPath(home, host, port.toInt()));
    out << "  the server's certificate: " << config::kServerFingerprintName << " "
        << config::shortFingerprint(cert) << " (shown on \"Kontrol Paket\" and in every "
        << "pupil's list of servers)\n";
}

int runAsRoot(const QStringList& args, const QString& home) {
    QStringList full = args;
    full.prepend(QStringLiteral("setup"));
    full.prepend(QStringLiteral("server"));
    if (!full.contains(QStringLiteral("--home"))) {
        full << QStringLiteral("--home") << home;
    }
    full.prepend(QCoreApplication::applicationFilePath());
    // A terminal asks through sudo; a desktop through polkit.
    const QString helper = isatty(STDIN_FILENO) ? QStringLiteral("sudo") : QStringLiteral("pkexec");
    if (QStandardPaths::findExecutable(helper).isEmpty()) {
        QTextStream(stderr) << "server setup: MariaDB's administrator logs in as root through "
                               "its socket; run this as root (no "
                            << helper << " found)\n";
        return 1;
    }
    QTextStream(stdout) << "server setup: MariaDB's administrator is root; asking " << helper
                        << " for it\n"
                        << Qt::flush;
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.setInputChannelMode(QProcess::ForwardedInputChannel);
    if (helper == QStringLiteral("sudo")) {
        full.prepend(QStringLiteral("--"));
    }
    p.start(helper, full);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : 1;
}

int setup(const SetupOptions& o, const QStringList& rawArgs) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString home = o.home.isEmpty() ? config::homeFolder() : o.home;
    const config::ConnectionSettings before = config::readConnectionSettings(home);
    const QString database =
        !o.database.isEmpty()
            ? o.database
            : (before.databaseName.isEmpty() ? QString::fromLatin1(config::kDefaultDatabase)
                                             : before.databaseName);
    QString port = before.port.isEmpty() ? QString::fromLatin1(config::kDefaultPort) : before.port;

    Access access = Access::Private;
    if (!o.adminUser.isEmpty()) {
        access = Access::Admin;
    } else if (QFileInfo(debianSocket()).exists()) {
        access = Access::Service;
        if (geteuid() != 0) {
            return runAsRoot(rawArgs, home);
        }
    }

    // The teacher's account: kept when it has one of its own, else a new generated password.
    QString teacher = before.user;
    if (access != Access::Private && (teacher.isEmpty() || teacher == QStringLiteral("root"))) {
        teacher = QString::fromLatin1(kServiceTeacher);
    } else if (teacher.isEmpty()) {
        teacher = QStringLiteral("root");
    }
    QString password = before.password;
    if (password.isEmpty() || password == QString::fromLatin1(kRetiredPassword) ||
        teacher != before.user) {
        password = generatedPassword();
    }

    // The account pupils shared in earlier set-ups is removed: each pupil has an own one.
    const QString pupilUser = before.pupilUser;

    const int maxConnections = store::connectionsForClass(o.classSize);
    out << "server setup: database " << database << ", room for " << o.classSize
        << " pupils (max_connections " << maxConnections << ")"
        << (o.lan ? ", open to the class's network" : "") << "\n";
    if (!o.yes && isatty(STDIN_FILENO) &&
        !confirmOnTerminal(QStringLiteral("Make this computer the class's server?"))) {
        err << "server setup: nothing done\n";
        return 1;
    }

    if (access == Access::Private) {
        // The private server makes the shared pupils' account only for a password in
        // config.ini: there is none any more.
        config::tulisini(QString::fromLatin1(config::kIniSection),
                         QString::fromLatin1(config::kKeyPupilPassword), QString(),
                         config::configIniPath(home));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZUN_HOME"), home);
        env.insert(QStringLiteral("ZUN_DB_USER"), teacher);
        env.insert(QStringLiteral("ZUN_DB_PASSWORD"), password);
        env.insert(QStringLiteral("ZUN_DB_PUPIL_USER"), pupilUser);
        env.remove(QStringLiteral("ZUN_DB_PUPIL_PASSWORD"));
        env.insert(QStringLiteral("ZUN_DB_MAX_CONNECTIONS"), QString::number(maxConnections));
        if (o.teacherElsewhere) {
            env.insert(QStringLiteral("ZUN_DB_REMOTE_TEACHER"), QStringLiteral("1"));
        }
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList args{QStringLiteral("start"), home + QStringLiteral("/mariadb"), port};
        if (o.lan) {
            args << QStringLiteral("--lan");
        }
        out << "no MariaDB service on this computer: the private server under " << home
            << "/mariadb\n"
            << Qt::flush;
        p.start(dbServerScript(), args);
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            err << "server setup: the private server did not start (see above). If another "
                   "MariaDB server answers on port "
                << port
                << ", give its administrator's account: --admin-user U --admin-password-file F\n";
            return 1;
        }
    }

    if (access == Access::Private) {
        // This machine trusts the certificate its private server holds (also one made anew).
        pinOwnCertificate(home, port, home + QStringLiteral("/mariadb/server-cert.pem"), out);
    }

    QString adminPassword;
    if (access == Access::Admin) {
        QFile f(o.adminPasswordFile);
        if (o.adminPasswordFile.isEmpty() || !f.open(QIODevice::ReadOnly)) {
            err << "server setup: --admin-user needs --admin-password-file with its password\n";
            return 2;
        }
        adminPassword = QString::fromUtf8(f.readLine()).remove(QLatin1Char('\n'));
    }
    int rc = 0;
    {
        const std::unique_ptr<config::SetupConnection> adminConnection =
            access == Access::Private ? openAdmin(access, port, teacher, password, home)
                                      : openAdmin(access, port, o.adminUser, adminPassword, home);
        config::SetupConnection& admin = *adminConnection;
        if (!admin.isOpen()) {
            err << "server setup: the server refused its administrator (" << admin.error() << ")\n";
            if (access == Access::Service) {
                err << "Debian's MariaDB lets root in through " << debianSocket()
                    << " only when this runs as root\n";
            }
            return 1;
        }
        try {
            port = store::listeningPort(admin.database());
            store::ClassServerPlan plan;
            plan.databaseName = database;
            plan.teacherUser = teacher;
            plan.teacherPassword = password;
            plan.teacherForOtherHosts = o.teacherElsewhere;
            plan.pupilUser = pupilUser;
            plan.lan = o.lan;
            plan.maxConnections = maxConnections;
            for (const QString& line : store::prepareClassServer(admin.database(), plan)) {
                out << "  " << line << "\n";
            }
            writeTeacherConfig(home, database, port, teacher, password, pupilUser);
            out << "  teacher's account and password written to " << config::configIniPath(home)
                << " (readable by its owner only)\n";

            // The server's settings (and its certificate) first: a restart they need comes
            // before anybody connects over TCP.
            bool listensOnNetwork = o.lan;
            ServiceCertificate tls;
            if (access == Access::Service) {
                tls = serviceCertificatePaths();
                if (!ensureServiceCertificate(tls, out, err)) {
                    throw store::DbError(QStringLiteral("no certificate for the server"), false);
                }
            }
            if (access != Access::Private) {
                const bool restart = persistServiceSettings(admin, maxConnections, o.lan, tls, out);
                listensOnNetwork =
                    listensOnNetwork || store::listensOnEveryNetwork(admin.database());
                if (restart && restartService(out)) {
                    if (!admin.reopen()) {
                        throw store::DbError(admin.error(), true);
                    }
                }
            } else if (!o.lan) {
                listensOnNetwork = store::listensOnEveryNetwork(admin.database());
            }
            if (access == Access::Service) {
                // This machine trusts the certificate it just gave its own server.
                pinOwnCertificate(home, port, tls.cert, out);
            }

            // The schema as the teacher's account, which owns the race functions it defines.
            // On the service it goes through the socket, which needs no restart to be secure.
            ConsoleMessages messages;
            config::Connection conn(messages, home);
            std::unique_ptr<config::SetupConnection> throughSocket;
            if (access == Access::Service) {
                throughSocket = std::make_unique<config::SetupConnection>(
                    config::SetupRoute{debianSocket(), {}, {}}, teacher, password, database);
            } else {
                conn.bukakoneksi();
            }
            if (throughSocket ? !throughSocket->isOpen() : !conn.isConnected()) {
                throw store::DbError(QStringLiteral("the teacher's new account cannot connect"),
                                     false);
            }
            const auto teacherDb = throughSocket ? throughSocket->database() : conn.database();
            store::bringSchemaUpToDate(teacherDb, printLines(out));
            // Each pupil's own account: the role, the procedures that make the accounts (run
            // with this administrator's rights; the teacher's account may only call them).
            QStringList teacherAccounts;
            if (teacher != QStringLiteral("root")) {
                for (const char* host : {"localhost", "127.0.0.1", "::1"}) {
                    teacherAccounts << store::quotedAccount(teacher, QString::fromLatin1(host));
                }
                if (o.teacherElsewhere) {
                    teacherAccounts << store::quotedAccount(teacher, QStringLiteral("%"));
                }
            }
            for (const QString& line :
                 store::installPupilAccounts(admin.database(), database, teacherAccounts)) {
                out << "  " << line << "\n";
            }
            // The race web service's viewer: a random password of its own, kept beside the
            // teacher's in the owner-only config.ini (an earlier set-up's is kept, so a
            // running service stays in).
            {
                const QString ini = config::configIniPath(home);
                const QString web = QString::fromLatin1(config::kWebSection);
                const config::ConnectionSettings now = config::readConnectionSettings(home);
                QString viewerPassword = now.viewerPassword;
                if (viewerPassword.isEmpty()) {
                    viewerPassword = store::newViewerPassword();
                }
                for (const QString& line : store::installViewerAccount(
                         admin.database(), database, now.viewerUser, viewerPassword, o.lan)) {
                    out << "  " << line << "\n";
                }
                config::tulisini(web, QString::fromLatin1(config::kKeyViewerUser), now.viewerUser,
                                 ini);
                config::tulisini(web, QString::fromLatin1(config::kKeyViewerPassword),
                                 viewerPassword, ini);
                config::protectConfigFile(home);
            }
            // Running the set-up again lets in every account blocked by wrong passwords.
            store::unblockPupilAccounts(teacherDb);
            const QStringList waiting = store::participantsWithoutAccount(teacherDb);
            if (!waiting.isEmpty()) {
                // Their passwords are kept only as hashes: the account is made from the
                // password the pupil types once on this computer.
                out << "  " << waiting.size()
                    << " participant(s) registered before pupils had own accounts (first: "
                    << waiting.first()
                    << "): each logs in once on this computer (entry screen, any role), which "
                       "makes the account with the password typed; or delete them and import "
                       "them again with new passwords\n";
            }
            out << "done: this computer is the class's server\n";
            tellPupils(out, port, listensOnNetwork);
        } catch (const store::DbError& e) {
            err << "server setup failed: " << e.what() << "\n";
            rc = 1;
        }
    }
    return rc;
}

int serverCommand(const QStringList& args) {
    if (args.value(0) != QStringLiteral("setup")) {
        QTextStream(stderr) << "usage: zunctl " << kUsage << "\n";
        return 2;
    }
    SetupOptions o;
    o.lan = hasFlag(args, QStringLiteral("--lan"));
    o.yes = hasFlag(args, QStringLiteral("--yes"));
    o.teacherElsewhere = hasFlag(args, QStringLiteral("--teacher-elsewhere"));
    o.database = option(args, QStringLiteral("--database"));
    o.adminUser = option(args, QStringLiteral("--admin-user"));
    o.adminPasswordFile = option(args, QStringLiteral("--admin-password-file"));
    o.home = option(args, QStringLiteral("--home"));
    bool ok = false;
    o.classSize = option(args, QStringLiteral("--class-size"), QStringLiteral("300")).toInt(&ok);
    if (!ok || o.classSize < 1 || o.classSize > 100000) {
        QTextStream(stderr) << "--class-size needs a whole number of pupils above 0\n";
        return 2;
    }
    return setup(o, args.mid(1));
}

const Registrar reg(QStringLiteral("server"), kUsage, serverCommand);

}  // namespace
}  // namespace zun::ctl
