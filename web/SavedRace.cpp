/*
 * Keeps a browser race on disk as one compact JSON file per participant, and reads the files back.
 * The file is named after the participant id in hexadecimal, and it carries the SHA-256 of the
 * resume token in place of the token. The password is sealed with libsodium secretbox under a key
 * hashed from the token. A different hash of the same token finds the race, so the stored hash
 * cannot rebuild the key. Files are replaced atomically. Loading skips any file that cannot be
 * opened or parsed, or that lacks the required fields.
 */
#include "web/SavedRace.h"

#include <sodium.h>

#include <array>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zun::web {

namespace {

const QString kSuffix = QStringLiteral(".race");

// The ".race" suffix lets loadRaces() list only these files and skip other files in the folder,
// such as the answer journals.
QString pathOf(const QString& dir, const QString& participantId) {
    return QDir(dir).filePath(participantFileStem(participantId) + kSuffix);
}

// A value of the race context that may be NULL.
QJsonValue variant(const QVariant& v) {
    // A null QVariant becomes JSON null and any other value becomes its text, so NULL survives the
    // round trip; the function below reverses the conversion.
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}
QVariant variant(const QJsonValue& v) {
    return v.isNull() || v.isUndefined() ? QVariant() : QVariant(v.toString());
}

// The password appears here only in sealed form; the resume token does not appear at all, only its
// hash.
QJsonObject toJson(const SavedRace& s) {
    const RaceContext& r = s.app.race;
    return QJsonObject{
        {QStringLiteral("resumeHash"), s.resumeHash},
        {QStringLiteral("sealedPassword"), s.sealedPassword},
        {QStringLiteral("loggedUserId"), s.app.loggedUserId},
        {QStringLiteral("currentPackageCode"), s.app.currentPackageCode},
        {QStringLiteral("activeSessionId"), s.app.activeSessionId},
        {QStringLiteral("participantId"), r.participantId},
        {QStringLiteral("participantName"), r.participantName},
        {QStringLiteral("chosenSessionId"), r.chosenSessionId},
        {QStringLiteral("raceRecordCode"), r.raceRecordCode},
        {QStringLiteral("packageCode"), r.packageCode},
        {QStringLiteral("negativesFlag"), variant(r.negativesFlag)},
        {QStringLiteral("lowerBound"), r.lowerBound},
        {QStringLiteral("rangeLimit"), variant(r.rangeLimit)},
        {QStringLiteral("circuitCode"), r.circuitCode},
        {QStringLiteral("countdownFlag"), r.countdownFlag},
        {QStringLiteral("startTime"), r.startTime},
        {QStringLiteral("screenUid"), r.screenUid},
    };
}

// Missing keys read as empty text, and lowerBound reads as 0 when missing.
std::optional<SavedRace> fromJson(const QJsonObject& o) {
    const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    SavedRace s;
    s.resumeHash = text("resumeHash");
    s.sealedPassword = text("sealedPassword");
    // 64 is the length of a SHA-256 digest in hexadecimal. A file without the hash, the sealed
    // password or the participant id is useless for a resume, so it is rejected.
    if (s.resumeHash.size() != 64 || s.sealedPassword.isEmpty() ||
        text("participantId").isEmpty()) {
        return std::nullopt;
    }
    // The role is not stored; every restored race is set to Client.
    s.app.role = Role::Client;
    s.app.loggedUserId = text("loggedUserId");
    s.app.currentPackageCode = text("currentPackageCode");
    s.app.activeSessionId = text("activeSessionId");
    RaceContext& r = s.app.race;
    r.participantId = text("participantId");
    r.participantName = text("participantName");
    r.chosenSessionId = text("chosenSessionId");
    r.raceRecordCode = text("raceRecordCode");
    r.packageCode = text("packageCode");
    r.negativesFlag = variant(o.value(QStringLiteral("negativesFlag")));
    r.lowerBound = static_cast<int16_t>(o.value(QStringLiteral("lowerBound")).toInt());
    r.rangeLimit = variant(o.value(QStringLiteral("rangeLimit")));
    r.circuitCode = text("circuitCode");
    r.countdownFlag = text("countdownFlag");
    r.startTime = text("startTime");
    r.screenUid = text("screenUid");
    return s;
}

}  // namespace

// Trimming and case folding map " Ab" and "ab" to the same file. The UTF-8 bytes in hexadecimal
// use only [0-9a-f], so "ab" becomes "6162".
QString participantFileStem(const QString& participantId) {
    const QString key = participantId.trimmed().toCaseFolded();
    return QString::fromLatin1(key.toUtf8().toHex());
}

QString resumeHash(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

namespace {

// The sealing key: a keyed hash of the resume token (128 random bits), apart from the hash
// the file keeps to find the race.
std::array<unsigned char, crypto_secretbox_KEYBYTES> sealingKey(const QString& token) {
    std::array<unsigned char, crypto_secretbox_KEYBYTES> key{};
    const QByteArray t = token.toLatin1();
    static const char kPurpose[] = "zun web: the sealed password of a browser race";
    // The token's 32 bytes serve as the BLAKE2b key and the fixed purpose text as the message.
    // This yields a 32-byte secretbox key that is unrelated to the SHA-256 digest stored in the
    // file.
    crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(kPurpose),
                       sizeof kPurpose - 1, reinterpret_cast<const unsigned char*>(t.constData()),
                       static_cast<size_t>(t.size()));
    return key;
}

}  // namespace

QString sealPassword(const QString& password, const QString& token) {
    const auto key = sealingKey(token);
    const QByteArray plain = password.toUtf8();
    // The layout is nonce, then MAC, then ciphertext. With libsodium's 24-byte nonce and 16-byte
    // MAC, an 8-byte password takes 48 bytes, or 64 characters of base64.
    QByteArray out(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    // A fresh random nonce is drawn on every call, so sealing the same password twice gives two
    // different texts.
    randombytes_buf(bytes, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(bytes + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          static_cast<unsigned long long>(plain.size()), bytes, key.data());
    return QString::fromLatin1(out.toBase64());
}

std::optional<QString> openPassword(const QString& sealed, const QString& token) {
    const QByteArray in = QByteArray::fromBase64(sealed.toLatin1());
    const qsizetype head = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    // Text too short to hold a nonce and a MAC is rejected before any decryption; an empty
    // password still passes, at exactly the header size.
    if (in.size() < head) {
        return std::nullopt;
    }
    const auto key = sealingKey(token);
    QByteArray plain(in.size() - head, '\0');
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.constData());
    // A wrong token gives a wrong key, so the MAC check fails and nullopt is returned, as it is
    // for altered bytes.
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), bytes + crypto_secretbox_NONCEBYTES,
            static_cast<unsigned long long>(in.size()) - crypto_secretbox_NONCEBYTES, bytes,
            key.data()) != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}

bool saveRace(const QString& dir, const SavedRace& race) {
    // The result of mkpath is not checked; if the folder is missing, open() below fails and the
    // function returns false.
    QDir().mkpath(dir);
    QSaveFile f(pathOf(dir, race.app.race.participantId));
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    // Only the service's user may read it (the password in it is sealed all the same).
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(toJson(race)).toJson(QJsonDocument::Compact));
    // QSaveFile writes to a temporary file and renames it over the old one only on commit, so a
    // crash leaves either the old file or the new one whole.
    return f.commit();
}

std::vector<SavedRace> loadRaces(const QString& dir) {
    std::vector<SavedRace> races;
    const QStringList files =
        QDir(dir).entryList({QStringLiteral("*") + kSuffix}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile f(QDir(dir).filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            continue;
        }
        // At most 64 KiB is read. A larger file is cut off, fails to parse and is skipped.
        const QJsonDocument doc = QJsonDocument::fromJson(f.read(64 * 1024));
        if (const auto race = doc.isObject() ? fromJson(doc.object()) : std::nullopt) {
            races.push_back(*race);
        }
    }
    return races;
}

void forgetRace(const QString& dir, const QString& participantId) {
    // A file that does not exist is simply not removed, and nothing is reported.
    QFile::remove(pathOf(dir, participantId));
}

}  // namespace zun::web
