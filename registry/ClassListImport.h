#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "config/Connection.h"
#include "core/Messages.h"
#include "core/PendingCommand.h"
#include "registry/ClassList.h"
#include "store/DbGateway.h"

namespace zun::registry {

enum class ImportOutcome {
    Imported,       // every row stored
    NotImportable,  // the list has problems (or no rows): nothing stored
    NotConnected,   // no connection to the server (its message was shown): nothing stored
    Refused,        // the database refused a row (an id taken meanwhile): nothing stored
    DatabaseError,  // nothing stored
    Pending,        // the answer is on its way (stateChanged tells when it came)
};

// Importing a class list from the participant list: read a CSV file, show what it holds and
// what is wrong per line (also ids the database already has), then store every row in one
// transaction, and keep the new logins for a printed sheet.
class ClassListImport : public QObject {
    Q_OBJECT
  public:
    // newPassword makes the passwords of rows without one (tests give a fixed sequence);
    // without it, generatePassword at registration's minimum length. Asks the program's
    // gateway, or one of its own over a connection.
    ClassListImport(store::DbGateway& gateway, Messages& messages,
                    std::function<QString()> newPassword = {}, QObject* parent = nullptr);
    ~ClassListImport() override;

    // Reads the file and checks it against the database (the preview follows the answer,
    // stateChanged). False (with a message) when the file cannot be read or the database
    // could not be asked; the preview is then empty.
    bool load(const QString& path);
    // The same for text already read.
    bool loadText(const QString& text, const QString& fileName = QString());

    // Shows a list already read, for previews without a database.
    void setPreview(const ClassList& list, const QString& fileName);

    const ClassList& preview() const { return list_; }
    const QString& fileName() const { return fileName_; }

    // Stores every row of an importable list, or none. progress(done, total) is called when
    // the rows are handed over (the server hashes the passwords as it stores them). Reports
    // the outcome with a message; ImportOutcome::Pending while the answer is on its way.
    ImportOutcome importAll(const std::function<void(int, int)>& progress = {});
    // A check or an import is on its way.
    bool busy() const { return pending_.busy(); }

    // The rows stored by the last import, with their passwords, for the login sheet.
    const QList<ClassListRow>& imported() const { return imported_; }

  signals:
    void stateChanged();

  private:
    // An id of the list the database already holds: (line, id in the list, id stored).
    struct Taken {
        int line;
        QString id;
        QString existingId;
    };
    // Asks which ids of the list the database already holds; then(outcome, taken).
    void askTakenIds(std::function<void(const store::Outcome&, const QList<Taken>&)> then);
    // Adds a problem for every id taken.
    void addProblems(const QList<Taken>& taken);
    // The import was refused (refusal: the server's words): tells why.
    void afterRefusedImport(const store::Outcome& refusal);

    store::DbClient db_;
    PendingCommand<ImportOutcome> pending_;
    Messages& messages_;
    std::function<QString()> newPassword_;
    ClassList list_;
    QString fileName_;
    QList<ClassListRow> imported_;
};

}  // namespace zun::registry
