/*
 * Turns a ServerAnnouncement into its text datagram and back, with the same helper checks for
 * host, fingerprint and name serving both directions. Encoding empties, drops or trims values the
 * checks would refuse. Parsing rejects the whole datagram on any bad line, repeated key, or
 * missing port or database. announcedAddress picks the address a client should use. discoveryPort
 * and announceTarget read overrides from the environment.
 */
#include "config/ServerAnnouncement.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>

namespace zun::config {
namespace {

constexpr int kMaxName = 63;
constexpr int kMaxHost = 253;
constexpr int kMaxDatabase = 64;

bool validHost(const QString& host) {
    // An empty host is valid: the receiver then uses the sender's address.
    if (host.isEmpty()) {
        return true;
    }
    if (host.size() > kMaxHost) {
        return false;
    }
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*)$"));
    // Either a literal IPv4 or IPv6 address that QHostAddress parses, or a name of letters,
    // digits, dots and hyphens starting with a letter or digit, such as "srv-1.lan".
    return !QHostAddress(host).isNull() || hostName.match(host).hasMatch();
}

bool validDatabase(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return pattern.match(name).hasMatch();
}

bool validFingerprint(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4})?$"));
    // The trailing "?" lets an empty value through. Hex must be upper case, so
    // "ab12-cd34-ef56-7890" is refused.
    return pattern.match(text).hasMatch();
}

bool validName(const QString& name) {
    if (name.size() > kMaxName) {
        return false;
    }
    for (const QChar c : name) {
        // Control and format characters, such as a newline, a tab or a bidirectional mark, are
        // refused, so a received name stays one printable line.
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) {
            return false;
        }
    }
    return true;
}

// A machine's name as it may travel: printable, one line, not too long.
QString cleanName(const QString& name) {
    QString out;
    for (const QChar c : name) {
        if (c.category() != QChar::Other_Control && c.category() != QChar::Other_Format) {
            out += c;
        }
    }
    // Trimmed after filtering, so "\tLab 1\n" becomes "Lab 1".
    return out.trimmed().left(kMaxName);
}

}  // namespace

QByteArray encodeAnnouncement(const ServerAnnouncement& a) {
    QByteArray out = QByteArray(kAnnouncementHeader) + '\n';
    // An invalid host is sent as an empty value rather than left out, so receivers fall back to
    // the sender's address.
    out += "host=" + (validHost(a.host) ? a.host.toUtf8() : QByteArray()) + '\n';
    out += "port=" + QByteArray::number(a.port) + '\n';
    out += "database=" + a.database.left(kMaxDatabase).toUtf8() + '\n';
    out += "name=" + cleanName(a.name).toUtf8() + '\n';
    // An empty fingerprint passes validFingerprint; the isEmpty test is what leaves the line out
    // entirely.
    if (!a.fingerprint.isEmpty() && validFingerprint(a.fingerprint)) {
        out += "fingerprint=" + a.fingerprint.toUtf8() + '\n';
    }
    return out;
}

std::optional<ServerAnnouncement> parseAnnouncement(const QByteArray& datagram) {
    if (datagram.isEmpty() || datagram.size() > kMaxAnnouncementBytes) {
        return std::nullopt;
    }
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decode(datagram);
    // Any invalid UTF-8 sequence in the datagram sets the decoder's error, and the datagram is
    // refused.
    if (decode.hasError()) {
        return std::nullopt;
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    // The first line must be exactly the header, so "ZUN-SERVER 2" or a header followed by a blank
    // is refused.
    if (lines.value(0) != QLatin1String(kAnnouncementHeader)) {
        return std::nullopt;
    }
    // The newline that ends the last line leaves one empty element. Only that one is dropped, so a
    // blank line anywhere else has no "=" and fails below.
    if (lines.last().isEmpty()) {
        lines.removeLast();
    }
    ServerAnnouncement a;
    QStringList seen;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // A result of 0 or less refuses both a line without "=" and one with an empty key, such as
        // "=x".
        if (eq <= 0) {
            return std::nullopt;
        }
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        // Keys are remembered before they are looked at, so an unknown key given twice also makes
        // the datagram malformed.
        if (seen.contains(key)) {
            return std::nullopt;
        }
        seen << key;
        if (key == QLatin1String("host")) {
            if (!validHost(value)) {
                return std::nullopt;
            }
            a.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            const uint port = value.toUInt(&ok);
            // A leading "+" is refused explicitly. Values such as "0", "65536" and "80a" fail the
            // other tests.
            if (!ok || port == 0 || port > 65535 || value.startsWith(QLatin1Char('+'))) {
                return std::nullopt;
            }
            a.port = static_cast<quint16>(port);
        } else if (key == QLatin1String("database")) {
            if (!validDatabase(value)) {
                return std::nullopt;
            }
            a.database = value;
        } else if (key == QLatin1String("name")) {
            if (!validName(value)) {
                return std::nullopt;
            }
            a.name = value;
        } else if (key == QLatin1String("fingerprint")) {
            if (!validFingerprint(value)) {
                return std::nullopt;
            }
            a.fingerprint = value;
        }
    }
    // Port and database have no usable defaults, so a datagram lacking either line is refused.
    // Host, name and fingerprint may be absent.
    if (a.port == 0 || a.database.isEmpty()) {
        return std::nullopt;
    }
    return a;
}

QString announcedAddress(const ServerAnnouncement& a, const QHostAddress& sender) {
    if (!a.host.isEmpty()) {
        return a.host;
    }
    bool mapped = false;
    const quint32 v4 = sender.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : sender.toString();
}

quint16 discoveryPort() {
    bool ok = false;
    const uint port = qEnvironmentVariable("ZUN_DISCOVERY_PORT").toUInt(&ok);
    // An unset, non-numeric, zero or too large value falls back to kDefaultDiscoveryPort.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : kDefaultDiscoveryPort;
}

QString announceTarget() {
    // Trimmed, so a value of only blanks counts as unset, and the announcer broadcasts.
    return qEnvironmentVariable("ZUN_ANNOUNCE_TO").trimmed();
}

}  // namespace zun::config
