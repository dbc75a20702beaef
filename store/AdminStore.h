#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zun::store {

// Runs fn inside one transaction: committed when fn returns, rolled back when it throws
// (the exception goes on to the caller). Throws DbError when the transaction cannot start.
void inTransaction(const QSqlDatabase& db, const std::function<void()>& fn);

// Circuit codes of t_det_sirkuit, one per circuit, ascending.
QStringList circuitCodes(const QSqlDatabase& db);

// The greatest race code (text order) whose first character is prefix and whose last four
// characters are digits; of one participant when participantId is given, else of everybody.
// Codes typed by hand that do not end in four digits are skipped. Empty when there is none.
QString greatestRaceCode(const QSqlDatabase& db, const QString& prefix,
                         const std::optional<QString>& participantId);

// The session values written by session setup.
struct SessionSetup {
    QString raceCode;
    QString maxBypass;
    QString maxWrong;
    QString minutes;
};

// Overwrites the first row of t_penyisihan with the session values, clears its control
// letter (kendali) and sets its clock to a race not yet started (wkt 0, sisawkt the whole
// duration, no start time); when the table is empty it creates the row, active and with a
// countdown, so the session can still be started.
// Also removes the pupils' login claims older than two days (they no longer write).
void writeSessionRow(const QSqlDatabase& db, const SessionSetup& s);

// Number of rows of t_race.
int raceRecordCount(const QSqlDatabase& db);

// The values of a race record written at enrolment.
struct Enrolment {
    QDate date;
    QString raceCode;
    QString packageCode;
    QString circuitCode;
    QString participantId;
    QString minutes;
    QString maxWrong;
    QString maxBypass;
    int orderNumber = 0;  // nourut, 0..9
};

// Adds a race record (ijin 1, Status "M").
void insertRaceRecord(const QSqlDatabase& db, const Enrolment& e);

// Id of the first race record of that code and participant; nullopt when there is none.
std::optional<qint64> findRaceRecord(const QSqlDatabase& db, const QString& raceCode,
                                     const QString& participantId);

// Overwrites the enrolment columns of the race record with that id (ijin 1, Status "M");
// its other columns keep their values.
void rewriteRaceRecord(const QSqlDatabase& db, qint64 id, const Enrolment& e);

// Outcome of storing the selected package.
enum class PackageResult { Stored, NoSinglePackageRow };

// Writes kd_paket, bil_negatif and batas_atas into the current package row (indeks_paket
// '1') and kd_paket into every race record, in one transaction. Refuses when there is not
// exactly one current package row.
PackageResult storeCurrentPackage(const QSqlDatabase& db, const QString& packageCode,
                                  double negatives, double upperBound);

}  // namespace zun::store
