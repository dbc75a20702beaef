#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace zun::store {

// What makes a MariaDB server the class's server: the race database, the teacher's account
// and room for the class's connections (the pupils' own accounts: store/PupilAccounts.h).
struct ClassServerPlan {
    QString databaseName;
    QString teacherUser;
    QString teacherPassword;
    // A teacher's program on another machine than the database: the teacher's account also
    // for other hosts (rights on the race database only). Otherwise no such account remains.
    bool teacherForOtherHosts = false;
    // The account pupils shared in earlier set-ups: removed (each pupil has an own account,
    // see store/PupilAccounts.h).
    QString pupilUser;
    // The server opens to other hosts (the class's machines).
    bool lan = false;
    // The server's max_connections; 0 leaves it.
    int maxConnections = 0;
};

// Connections a class of classSize pupils needs: one per pupil's program and room for the
// teacher's programs, the class view and the operator's tools.
int connectionsForClass(int classSize);

// Gives the server of admin (an account that may create accounts and grant, such as root)
// the database and the accounts of plan, and sets max_connections for the running server.
// Idempotent: existing accounts take the plan's passwords, existing data is kept. The
// teacher's account "root" is left to whoever runs the server (it is the admin itself on a
// private server). Returns what was done, one line each. Throws DbError.
QStringList prepareClassServer(const QSqlDatabase& admin, const ClassServerPlan& plan);

// The running server's max_connections.
int maxConnections(const QSqlDatabase& db);

}  // namespace zun::store
