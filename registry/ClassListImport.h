#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "config/Connection.h"
#include "core/Messages.h"
#include "registry/ClassList.h"

namespace zun::registry {

enum class ImportOutcome {
    Imported,       // every row stored
    NotImportable,  // the list has problems (or no rows): nothing stored
    NotConnected,   // "Cek Server" was shown
    Refused,        // the database refused a row (an id taken meanwhile): nothing stored
    DatabaseError,  // nothing stored
};

// Importing a class list from the participant list: read a CSV file, show what it holds and
// what is wrong per line (also ids the database already has), then store every row in one
// transaction, and keep the new logins for a printed sheet.
class ClassListImport : public QObject {
    Q_OBJECT
  public:
    // newPassword makes the passwords of rows without one (tests give a fixed sequence).
    ClassListImport(Connection& connection, Messages& messages,
                    std::function<QString()> newPassword = generatePassword,
                    QObject* parent = nullptr);

    // Reads the file and checks it against the database. False (with a message) when the
    // file cannot be read or the database cannot be asked; the preview is then empty.
    bool load(const QString& path);
    // The same for text already read.
    bool loadText(const QString& text, const QString& fileName = QString());

    // Shows a list already read, for previews without a database.
    void setPreview(const ClassList& list, const QString& fileName);

    const ClassList& preview() const { return list_; }
    const QString& fileName() const { return fileName_; }

    // Stores every row of an importable list, or none. progress(done, total) is called while
    // passwords are hashed (the slow part). Reports the outcome with a message.
    ImportOutcome importAll(const std::function<void(int, int)>& progress = {});

    // The rows stored by the last import, with their passwords, for the login sheet.
    const QList<ClassListRow>& imported() const { return imported_; }

  signals:
    void stateChanged();

  private:
    // Adds a problem for every row whose id the database already holds.
    void checkAgainstDatabase(const QSqlDatabase& db);

    Connection& connection_;
    Messages& messages_;
    std::function<QString()> newPassword_;
    ClassList list_;
    QString fileName_;
    QList<ClassListRow> imported_;
};

}  // namespace zun::registry
