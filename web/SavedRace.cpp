#include "web/SavedRace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace zun::web {

namespace {

const QString kSuffix = QStringLiteral(".race");

QString pathOf(const QString& dir, const QString& participantId) {
    return QDir(dir).filePath(participantFileStem(participantId) + kSuffix);
}

// A value of the race context that may be NULL.
QJsonValue variant(const QVariant& v) {
    return v.isNull() ? QJsonValue() : QJsonValue(v.toString());
}
QVariant variant(const QJsonValue& v) {
    return v.isNull() || v.isUndefined() ? QVariant() : QVariant(v.toString());
}

QJsonObject toJson(const SavedRace& s) {
    const RaceContext& r = s.app.race;
    return QJsonObject{
        {QStringLiteral("resumeHash"), s.resumeHash},
        {QStringLiteral("claim"), s.claim},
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
        {QStringLiteral("remainingSeconds"), variant(r.remainingSeconds)},
        {QStringLiteral("totalSeconds"), r.totalSeconds},
        {QStringLiteral("startTime"), r.startTime},
        {QStringLiteral("screenUid"), r.screenUid},
    };
}

std::optional<SavedRace> fromJson(const QJsonObject& o) {
    const auto text = [&o](const char* key) { return o.value(QLatin1String(key)).toString(); };
    SavedRace s;
    s.resumeHash = text("resumeHash");
    s.claim = text("claim");
    if (s.resumeHash.size() != 64 || s.claim.isEmpty() || text("participantId").isEmpty()) {
        return std::nullopt;
    }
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
    r.remainingSeconds = variant(o.value(QStringLiteral("remainingSeconds")));
    r.totalSeconds = static_cast<int16_t>(o.value(QStringLiteral("totalSeconds")).toInt());
    r.startTime = text("startTime");
    r.screenUid = text("screenUid");
    return s;
}

}  // namespace

QString participantFileStem(const QString& participantId) {
    const QString key = participantId.trimmed().toCaseFolded();
    return QString::fromLatin1(key.toUtf8().toHex());
}

QString resumeHash(const QString& token) {
    return QString::fromLatin1(
        QCryptographicHash::hash(token.toLatin1(), QCryptographicHash::Sha256).toHex());
}

bool saveRace(const QString& dir, const SavedRace& race) {
    QDir().mkpath(dir);
    QSaveFile f(pathOf(dir, race.app.race.participantId));
    if (!f.open(QIODevice::WriteOnly)) {
        return false;
    }
    // The claim is the pupil's key to the record: only the service's user may read it.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(QJsonDocument(toJson(race)).toJson(QJsonDocument::Compact));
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
        const QJsonDocument doc = QJsonDocument::fromJson(f.read(64 * 1024));
        if (const auto race = doc.isObject() ? fromJson(doc.object()) : std::nullopt) {
            races.push_back(*race);
        }
    }
    return races;
}

void forgetRace(const QString& dir, const QString& participantId) {
    QFile::remove(pathOf(dir, participantId));
}

}  // namespace zun::web
