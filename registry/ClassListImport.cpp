#include "registry/ClassListImport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "store/Sql.h"

namespace zun::registry {
namespace {

const QString kTitle = QStringLiteral("Impor Daftar Kelas");
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;  // far more than any class list

}  // namespace

ClassListImport::ClassListImport(Connection& connection, Messages& messages,
                                 std::function<QString()> newPassword, QObject* parent)
    : QObject(parent),
      connection_(connection),
      messages_(messages),
      newPassword_(std::move(newPassword)) {}

bool ClassListImport::load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        list_ = {};
        emit stateChanged();
        messages_.show(QStringLiteral("Berkas Tidak Dapat Dibaca: ") + path, kTitle,
                       MessageIcon::Critical);
        return false;
    }
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError()) {
        // Spreadsheets on older systems save in their own code page.
        text = QString::fromLatin1(bytes);
    }
    return loadText(text, QFileInfo(path).fileName());
}

bool ClassListImport::loadText(const QString& text, const QString& fileName) {
    fileName_ = fileName;
    imported_.clear();
    list_ = parseClassList(text, newPassword_);
    connection_.bukakoneksi();
    if (!connection_.isConnected()) {
        list_ = {};
        emit stateChanged();
        return false;
    }
    try {
        checkAgainstDatabase(connection_.database());
    } catch (const store::DbError&) {
        list_ = {};
        emit stateChanged();
        messages_.show(QStringLiteral("Daftar Peserta Tidak Dapat Diperiksa"), kTitle,
                       MessageIcon::Critical);
        return false;
    }
    emit stateChanged();
    return true;
}

void ClassListImport::setPreview(const ClassList& list, const QString& fileName) {
    list_ = list;
    fileName_ = fileName;
    imported_.clear();
    emit stateChanged();
}

void ClassListImport::checkAgainstDatabase(const QSqlDatabase& db) {
    QList<ClassListProblem> found;
    for (const ClassListRow& row : std::as_const(list_.rows)) {
        const auto existing = store::findParticipant(db, row.participant.id);
        if (existing) {
            found.append({row.line, QStringLiteral("Baris %1: User ID %2 sudah terdaftar (%3)")
                                        .arg(row.line)
                                        .arg(row.participant.id, existing->id)});
        }
    }
    list_.problems << found;
    std::stable_sort(
        list_.problems.begin(), list_.problems.end(),
        [](const ClassListProblem& a, const ClassListProblem& b) { return a.line < b.line; });
}

ImportOutcome ClassListImport::importAll(const std::function<void(int, int)>& progress) {
    if (!list_.importable()) {
        messages_.show(QStringLiteral("Perbaiki Dahulu Baris yang Salah, Tidak Ada Peserta "
                                      "yang Diimpor"),
                       kTitle, MessageIcon::Critical);
        return ImportOutcome::NotImportable;
    }
    connection_.bukakoneksi();
    if (!connection_.isConnected()) {
        return ImportOutcome::NotConnected;
    }
    // The server hashes each password as it stores the row.
    QList<std::pair<store::Participant, QString>> rows;
    const int total = static_cast<int>(list_.rows.size());
    for (const ClassListRow& row : std::as_const(list_.rows)) {
        rows.append({row.participant, row.password});
    }
    if (progress) {
        progress(total, total);
    }
    const QSqlDatabase db = connection_.database();
    try {
        store::insertParticipants(db, rows);
    } catch (const store::DbError&) {
        // Most likely another machine registered one of the ids since the preview.
        try {
            list_.problems.clear();
            checkAgainstDatabase(db);
        } catch (const store::DbError&) {
        }
        emit stateChanged();
        if (!list_.problems.isEmpty()) {
            messages_.show(QStringLiteral("Ada User ID yang Baru Saja Terdaftar, Tidak Ada "
                                          "Peserta yang Diimpor"),
                           kTitle, MessageIcon::Critical);
            return ImportOutcome::Refused;
        }
        messages_.show(QStringLiteral("Impor Gagal, Tidak Ada Peserta yang Diimpor"), kTitle,
                       MessageIcon::Critical);
        return ImportOutcome::DatabaseError;
    }
    imported_ = list_.rows;
    list_ = {};
    emit stateChanged();
    messages_.show(QString::number(imported_.size()) + QStringLiteral(" Peserta Berhasil Diimpor"),
                   kTitle, MessageIcon::Information);
    return ImportOutcome::Imported;
}

}  // namespace zun::registry
