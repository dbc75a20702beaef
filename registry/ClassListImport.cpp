/*
 * Runs a class list import in two stages over the database client. load or loadText parses the CSV
 * into list_, then asks which of its ids are already stored and adds those as line problems.
 * importAll sends every row with its password in one request; on success it moves the rows into
 * imported_ and empties the preview. pending_ lets one check or import run at a time, and
 * stateChanged announces changes to list_, imported_ or the busy state. A refused import is
 * followed by a second id check, which tells a taken id apart from any other refusal.
 */
#include "registry/ClassListImport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "config/PasswordPolicy.h"
#include "registry/ServerReason.h"
#include "store/ConnectionLost.h"
#include "store/RegistryOperations.h"

namespace zun::registry {
namespace {

const QString kTitle = QStringLiteral("Impor Daftar Kelas");
// Files larger than this are refused in load just like unreadable ones, before any byte is read
// into memory.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;  // far more than any class list

}  // namespace

ClassListImport::ClassListImport(store::DbGateway& gateway, Messages& messages,
                                 std::function<QString()> newPassword, QObject* parent)
    : QObject(parent), db_(gateway), messages_(messages), newPassword_(std::move(newPassword)) {
    db_.forDialog();  // its screen is a modal dialog
}

ClassListImport::~ClassListImport() = default;

bool ClassListImport::load(const QString& path) {
    QFile file(path);
    // This failure starts no check: the preview is emptied and announced before the message, so
    // the screen does not keep the previous file's rows.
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
    // Any invalid UTF-8 sequence makes the whole file be decoded again as Latin-1, which maps
    // every byte to a character, so this fallback cannot fail.
    if (utf8.hasError()) {
        // Spreadsheets on older systems save in their own code page.
        text = QString::fromLatin1(bytes);
    }
    // Only the file's name, without its folder, is kept for the screen.
    return loadText(text, QFileInfo(path).fileName());
}

bool ClassListImport::loadText(const QString& text, const QString& fileName) {
    // Refused while busy, before anything changes, so the list being checked or imported is not
    // replaced under its answer.
    if (!pending_.start()) {
        return false;  // a check or an import is on its way
    }
    fileName_ = fileName;
    // The logins of an earlier import are dropped once another file is read.
    imported_.clear();
    // Read from config.ini at every file, as registration reads it at every check.
    const int shortest = config::minimumPasswordLength(db_.gateway().home());
    // A password maker given to the constructor wins. Otherwise rows without a password get
    // generatePassword at the configured minimum, the same length used to reject short passwords
    // the file gives.
    list_ = parseClassList(
        text, newPassword_ ? newPassword_ : [shortest] { return generatePassword(shortest); },
        shortest);
    askTakenIds([this](const store::Outcome& outcome, const QList<Taken>& taken) {
        // Not busy any more before the screen renders what came.
        pending_.finish(outcome.done() ? ImportOutcome::Imported : ImportOutcome::DatabaseError);
        // A failed check leaves no preview at all rather than the parsed rows without the
        // database's problems. An empty list is not importable, so nothing unchecked can be
        // imported.
        if (!outcome.done()) {
            list_ = {};
            emit stateChanged();
            if (outcome.connectionLost()) {
                store::tellConnectionLost(messages_, db_.gateway(), outcome);
            } else {
                messages_.show(withServerReason(QStringLiteral("Daftar Peserta Tidak Dapat "
                                                               "Diperiksa"),
                                                outcome),
                               kTitle, MessageIcon::Critical);
            }
            return;
        }
        // The parsed rows stay; taken ids only add problems, which makes the list not importable.
        addProblems(taken);
        emit stateChanged();
    });
    // Pending is what returned is given. The result is false only when returned yields
    // DatabaseError, the outcome a failed check finishes with, so a check still on its way counts
    // as success.
    return pending_.returned(ImportOutcome::Pending) != ImportOutcome::DatabaseError;
}

void ClassListImport::setPreview(const ClassList& list, const QString& fileName) {
    // Does not consult pending_ or the database: the list is shown as given, problems included.
    list_ = list;
    fileName_ = fileName;
    imported_.clear();
    emit stateChanged();
}

void ClassListImport::askTakenIds(
    std::function<void(const store::Outcome&, const QList<Taken>&)> then) {
    QStringList ids;
    // Only the rows the parser accepted are asked about.
    for (const ClassListRow& row : std::as_const(list_.rows)) {
        ids.append(row.participant.id);
    }
    db_.ask<QHash<QString, QString>>(
        QString(), store::storedIds(ids),
        [rows = list_.rows,
         then = std::move(then)](const store::Answer<QHash<QString, QString>>& a) {
            QList<Taken> taken;
            for (const ClassListRow& row : rows) {
                // The answer is keyed by the id as the list spells it. Its value is the id as
                // stored, which can differ, for instance in letter case.
                const auto stored = a.value.constFind(row.participant.id);
                if (stored != a.value.constEnd()) {
                    taken.append({row.line, row.participant.id, *stored});
                }
            }
            then(a.outcome, taken);
        });
}

void ClassListImport::addProblems(const QList<Taken>& taken) {
    for (const Taken& t : taken) {
        list_.problems.append({t.line, QStringLiteral("Baris %1: User ID %2 sudah terdaftar (%3)")
                                           .arg(t.line)
                                           .arg(t.id, t.existingId)});
    }
    std::stable_sort(
        list_.problems.begin(), list_.problems.end(),
        [](const ClassListProblem& a, const ClassListProblem& b) { return a.line < b.line; });
}

ImportOutcome ClassListImport::importAll(const std::function<void(int, int)>& progress) {
    // A list with problems or without rows is refused with a message before pending_ is touched.
    if (!list_.importable()) {
        messages_.show(QStringLiteral("Perbaiki Dahulu Baris yang Salah, Tidak Ada Peserta "
                                      "yang Diimpor"),
                       kTitle, MessageIcon::Critical);
        return ImportOutcome::NotImportable;
    }
    if (!pending_.start()) {
        return ImportOutcome::Pending;  // the import asked before is still on its way
    }
    // The server hashes each password as it stores the row.
    QList<std::pair<store::Participant, QString>> rows;
    // Each row goes with its plain password. progress is called once with done equal to total,
    // since every row is handed over in this single request.
    const int total = static_cast<int>(list_.rows.size());
    for (const ClassListRow& row : std::as_const(list_.rows)) {
        rows.append({row.participant, row.password});
    }
    if (progress) {
        progress(total, total);
    }
    db_.ask<store::Done>(
        QString(), store::importParticipants(rows), [this](const store::Answer<store::Done>& a) {
            // A lost connection finishes as NotConnected and keeps list_, so the same preview can
            // be imported again once connected.
            if (a.outcome.connectionLost()) {
                pending_.finish(ImportOutcome::NotConnected);
                emit stateChanged();
                store::tellConnectionLost(messages_, db_.gateway(), a.outcome);
                return;
            }
            if (!a.outcome.done()) {
                // pending_ is not finished here; it stays busy until afterRefusedImport's second
                // check answers.
                afterRefusedImport(a.outcome);
                return;
            }
            pending_.finish(ImportOutcome::Imported);
            // imported_ keeps the rows with their passwords for the login sheet before the preview
            // is cleared, and the count shown is taken from it.
            imported_ = list_.rows;
            list_ = {};
            emit stateChanged();
            messages_.show(
                QString::number(imported_.size()) + QStringLiteral(" Peserta Berhasil Diimpor"),
                kTitle, MessageIcon::Information);
        });
    // With the answer still on its way this announces the busy state; a gateway that already
    // answered has emitted its own stateChanged before this.
    emit stateChanged();  // busy
    return pending_.returned(ImportOutcome::Pending);
}

void ClassListImport::afterRefusedImport(const store::Outcome& refusal) {
    // Most likely another machine registered one of the ids since the preview.
    askTakenIds([this, refusal](const store::Outcome& outcome, const QList<Taken>& taken) {
        // The preview's problems are replaced by those found now. An importable list had none
        // before, and a failed check leaves none.
        list_.problems.clear();
        if (outcome.done()) {
            addProblems(taken);
        }
        // A failed check, or one that finds no id taken, ends as DatabaseError and shows the
        // import's refusal, not the check's outcome.
        const bool anyTaken = !list_.problems.isEmpty();
        pending_.finish(anyTaken ? ImportOutcome::Refused : ImportOutcome::DatabaseError);
        emit stateChanged();
        if (anyTaken) {
            messages_.show(QStringLiteral("Ada User ID yang Baru Saja Terdaftar, Tidak Ada "
                                          "Peserta yang Diimpor"),
                           kTitle, MessageIcon::Critical);
            return;
        }
        // The teacher must learn why (no right to add participants, a full disk, ...).
        messages_.show(withServerReason(
                           QStringLiteral("Impor Gagal, Tidak Ada Peserta yang Diimpor"), refusal),
                       kTitle, MessageIcon::Critical);
    });
}

}  // namespace zun::registry
