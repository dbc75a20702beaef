#include "store/AnswerJournal.h"

#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zun::store {
namespace {

const QString kOp = QStringLiteral("op");
const QString kUid = QStringLiteral("uid");

QJsonObject toJson(const AnswerRecord& a) {
    QJsonObject o;
    o.insert(kOp, QStringLiteral("answer"));
    o.insert(kUid, a.uid);
    o.insert(QStringLiteral("race"), a.raceCode);
    o.insert(QStringLiteral("peserta"), a.participantId);
    o.insert(QStringLiteral("soal"), a.soal);
    o.insert(QStringLiteral("jwbsiswa"), a.jwbsiswa);
    o.insert(QStringLiteral("key"), a.key);
    o.insert(QStringLiteral("nilai"), a.nilai);
    o.insert(QStringLiteral("bypass"), a.skipped);
    o.insert(QStringLiteral("ket"), a.ket);
    if (a.givenWkt) {
        o.insert(QStringLiteral("wkt"), *a.givenWkt);
    }
    return o;
}

AnswerRecord fromJson(const QJsonObject& o) {
    AnswerRecord a;
    a.uid = o.value(kUid).toString();
    a.raceCode = o.value(QStringLiteral("race")).toString();
    a.participantId = o.value(QStringLiteral("peserta")).toString();
    a.soal = o.value(QStringLiteral("soal")).toString();
    a.jwbsiswa = o.value(QStringLiteral("jwbsiswa")).toString();
    a.key = o.value(QStringLiteral("key")).toString();
    a.nilai = o.value(QStringLiteral("nilai")).toInt();
    a.skipped = o.value(QStringLiteral("bypass")).toBool();
    a.ket = o.value(QStringLiteral("ket")).toString();
    if (o.contains(QStringLiteral("wkt"))) {
        a.givenWkt = o.value(QStringLiteral("wkt")).toInt();
    }
    return a;
}

QByteArray line(const QJsonObject& o) {
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

}  // namespace

QString AnswerJournal::fileIn(const QString& home) {
    return QDir(home).filePath(QStringLiteral("jawaban.journal"));
}

AnswerJournal::AnswerJournal(const QString& path) : path_(path), file_(path) {
    load();
    compact();
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
    }
}

void AnswerJournal::load() {
    QFile in(path_);
    if (!in.open(QIODevice::ReadOnly)) {
        return;  // no journal yet
    }
    while (!in.atEnd()) {
        const QByteArray raw = in.readLine();
        if (!raw.endsWith('\n')) {
            break;  // cut short by a crash while it was written: never flushed, never counted
        }
        const QJsonObject o = QJsonDocument::fromJson(raw).object();
        const QString op = o.value(kOp).toString();
        const QString uid = o.value(kUid).toString();
        if (op == QStringLiteral("answer") && !uid.isEmpty()) {
            waiting_.push_back(fromJson(o));
        } else if (op == QStringLiteral("stored")) {
            std::erase_if(waiting_, [&](const AnswerRecord& a) { return a.uid == uid; });
        }
        // "refused" keeps the answer waiting: it is offered to the server again at start.
    }
}

void AnswerJournal::compact() {
    if (!QFileInfo::exists(path_)) {
        return;
    }
    QSaveFile out(path_);
    if (!out.open(QIODevice::WriteOnly)) {
        return;  // the old file stays as it is; it still reads the same
    }
    for (const AnswerRecord& a : waiting_) {
        out.write(line(toJson(a)));
    }
    out.commit();
}

bool AnswerJournal::write(const QByteArray& bytes) {
    if (!file_.isOpen() &&
        !file_.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        error_ = file_.errorString();
        return false;
    }
    // Unbuffered: what did not reach the file is not kept to be written later.
    const qint64 before = file_.size();
    errno = 0;
    if (file_.write(bytes) != bytes.size() || ::fsync(file_.handle()) != 0) {
        diskFull_ = errno == ENOSPC || errno == EDQUOT;
        error_ = diskFull_ ? QString::fromLocal8Bit(std::strerror(errno)) : file_.errorString();
        // A part of the line may have reached the file: cut it off, so the next line starts
        // on a line of its own.
        file_.resize(before);
        return false;
    }
    error_.clear();
    diskFull_ = false;
    return true;
}

bool AnswerJournal::append(const AnswerRecord& answer) {
    if (!write(line(toJson(answer)))) {
        return false;
    }
    waiting_.push_back(answer);
    return true;
}

void AnswerJournal::markStored(const QString& uid) {
    QJsonObject o;
    o.insert(kOp, QStringLiteral("stored"));
    o.insert(kUid, uid);
    // Not flushed to disk at once: should it be lost, the answer is sent again at the next
    // start and its id keeps it from being stored twice.
    file_.write(line(o));
    std::erase_if(waiting_, [&](const AnswerRecord& a) { return a.uid == uid; });
}

void AnswerJournal::markRefused(const QString& uid, const QString& reason) {
    const auto it =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& a) { return a.uid == uid; });
    if (it == waiting_.end()) {
        return;
    }
    QJsonObject o;
    o.insert(kOp, QStringLiteral("refused"));
    o.insert(kUid, uid);
    o.insert(QStringLiteral("reason"), reason);
    write(line(o));
    refused_.push_back({*it, reason});
    waiting_.erase(it);
}

}  // namespace zun::store
