/*
 * Parses one browser message into a BrowserCommand: the byte size is checked before any JSON is
 * read, then the object's "t" string picks a command, fits checks that command's fields, and the
 * field strings are copied into the matching struct. Every failure becomes a Refusal, with its own
 * text for an oversize message and kMalformed for all others.
 */
#include "web/BrowserCommand.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace zun::web {

namespace {

const QString kMalformed = QStringLiteral("Pesan tidak dikenali.");

Refusal refusal(const QString& text) {
    return Refusal{text};
}

// The fields of a command: those required, then those it may carry.
struct Shape {
    QStringList required;
    QStringList optional;
};

// True when o holds exactly what shape allows, every field a short string.
bool fits(const QJsonObject& o, const Shape& shape) {
    for (const QString& key : shape.required) {
        if (!o.contains(key)) {
            return false;
        }
    }
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == QStringLiteral("t")) {
            continue;
        }
        if (!shape.required.contains(it.key()) && !shape.optional.contains(it.key())) {
            return false;
        }
        if (!it.value().isString() || it.value().toString().size() > kMaxFieldChars) {
            return false;
        }
    }
    return true;
}

}  // namespace

BrowserCommand parseBrowserCommand(const QByteArray& message) {
    if (message.size() > kMaxMessageBytes) {
        return refusal(QStringLiteral("Pesan terlalu panjang."));
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(message, &error);
    // Valid JSON that is an array or a bare value is refused as well.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        return refusal(kMalformed);
    }
    const QJsonObject o = doc.object();
    if (!o.value(QStringLiteral("t")).isString()) {
        return refusal(kMalformed);
    }
    const QString t = o.value(QStringLiteral("t")).toString();
    // An absent optional field reads as an empty string, since value() of a missing key is
    // undefined and toString() of that is empty.
    const auto field = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    if (t == QStringLiteral("login")) {
        if (!fits(o, {{QStringLiteral("id"), QStringLiteral("password")},
                      {QStringLiteral("session"), QStringLiteral("index")}})) {
            return refusal(kMalformed);
        }
        return LoginCommand{field("id"), field("password"), field("session"), field("index")};
    }
    if (t == QStringLiteral("resume")) {
        if (!fits(o, {{QStringLiteral("token")}, {}})) {
            return refusal(kMalformed);
        }
        return ResumeCommand{field("token")};
    }
    // Both commands share one shape: a single required "v".
    if (t == QStringLiteral("text") || t == QStringLiteral("enter")) {
        if (!fits(o, {{QStringLiteral("v")}, {}})) {
            return refusal(kMalformed);
        }
        if (t == QStringLiteral("text")) {
            return TextCommand{field("v")};
        }
        return EnterCommand{field("v")};
    }
    // The remaining commands take no fields, so any key besides "t" refuses them; an unknown "t"
    // with no other keys passes here and reaches the final refusal.
    if (!fits(o, {{}, {}})) {
        return refusal(kMalformed);
    }
    if (t == QStringLiteral("skip")) {
        return SkipCommand{};
    }
    if (t == QStringLiteral("x")) {
        return CloseCommand{};
    }
    if (t == QStringLiteral("ok")) {
        return AcknowledgeCommand{};
    }
    if (t == QStringLiteral("kelas")) {
        return WatchClassCommand{};
    }
    return refusal(kMalformed);
}

}  // namespace zun::web
