#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "config/PasswordPolicy.h"
#include "store/Participants.h"

namespace zun::registry {

// One participant read from a class list file.
struct ClassListRow {
    int line = 0;  // line of the file the row starts on (the first line is 1)
    store::Participant participant;
    QString password;
    bool passwordGenerated = false;  // the file gave none
};

// Something wrong on one line of the file (line 0: the file as a whole).
struct ClassListProblem {
    int line = 0;
    QString text;
};

// A class list as read: the rows that can be imported and what is wrong. Importing takes
// all rows or none, so a list with problems is not imported.
struct ClassList {
    QList<ClassListRow> rows;
    QList<ClassListProblem> problems;
    bool importable() const { return !rows.isEmpty() && problems.isEmpty(); }
};

// Reads a class list in CSV: one participant per line with the columns id, name, class,
// colour code (optional) and password (optional: newPassword() makes one when absent). The
// separator is "," or ";" or a tab, whichever the first line uses most; cells may be quoted
// with '"'. A first line naming its columns ("id"/"id_peserta"/"user id", "nama"/"name",
// "kelas"/"class", "warna"/"colour"/"color", "password"/"pass", "kategori"/"category") sets
// their order; without it the order above holds. Blank lines are skipped; blanks around
// cells are dropped. Reports per line: wrong number of cells, empty id or name, a colour
// code that is not a whole number or not one of 0 to 9, a value longer than the table holds, an id
// repeated in the file (as the database compares ids: letter case ignored), a password the
// file gives that is shorter than shortestPassword (registration's minimum).
ClassList parseClassList(const QString& text, const std::function<QString()>& newPassword,
                         int shortestPassword = config::kDefaultMinimumPasswordLength);

// A new password for a login sheet: letters and digits that cannot be mistaken for one
// another when read from paper, drawn from the system's secure random source. Upper case,
// since passwords are compared without regard to letter case. 8 of them, or more when the
// minimum asks for more.
QString generatePassword(int shortestPassword = 8);

// The printable sheet of new logins (HTML for a QTextDocument): class, id, name and password
// per row, in the order of the file.
QString loginSheetHtml(const QList<ClassListRow>& rows);

}  // namespace zun::registry
