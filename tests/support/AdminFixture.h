/*
 * Builds the administrator's screen logic over a scratch database for tests and swaps each outside
 * effect for a member the test sets beforehand or reads afterwards. SetUp fills the logged-in
 * state, makes a synchronous gateway over the test connection on the pinned clock, then calls
 * makeLogic, whose callbacks draw from randoms, record dialog and opener calls, and answer group
 * picks from picked. A test that replaces gateway or changes these members after SetUp calls
 * makeLogic again. The add helpers write rows straight to the database, and value reads one back.
 */
#pragma once

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <deque>
#include <memory>

#include "admin/AdminLogic.h"
#include "entry/Rejoin.h"
#include "store/Sql.h"
#include "support/TestDatabase.h"

namespace zun::testing {

// A scratch database and an administrator's screen logic on a temporary home, with a pinned
// clock, scripted random numbers, a recording file opener and report folders in the home.
class AdminTest : public DbTest {
  protected:
    void SetUp() override {
        DbTest::SetUp();
        // When the base fixture skipped the test, nothing here is set up and logic stays null.
        if (IsSkipped()) {
            return;
        }
        app.role = Role::Single;
        app.loggedUserId = QStringLiteral("u1");
        app.loggedPassword = QStringLiteral("secret");
        home = scratch->home();
        // Made before makeLogic, which passes *gateway into the logic's dependencies.
        gateway = store::DbGateway::synchronous(*conn, clock);
        makeLogic();
    }

    void makeLogic() {
        logic = std::make_unique<admin::AdminLogic>(admin::AdminDeps{
            messages, clock, *gateway, app, home,
            [this] {
                // Draws come from the script in order; once it runs out, each draw is 0.0.
                if (randoms.empty())
                    return 0.0;
                const double r = randoms.front();
                randoms.pop_front();
                return r;
            },
            [this](const QString& folder, const QString& filter) {
                // The file dialog only records the folder and filter it was asked for, and answers
                // with chosenFile, which is empty unless the test sets it.
                dialogFolder = folder;
                dialogFilter = filter;
                return chosenFile;
            },
            [this](const QUrl& url) {
                opened << url.toLocalFile();
                return openSucceeds;
            },
            QDir(home).filePath(QStringLiteral("Documents/Laporan ZUN")),
            QDir(home).filePath(QStringLiteral("Laporan ZUN")),
            [this](const QString& code, const QString& participant,
                   std::function<void()> released) {
                // Rejoin gets a gateway of its own over the same connection, made fresh for each
                // call; unlike gateway, it is given no clock.
                auto own = store::DbGateway::synchronous(*conn);
                entry::letParticipantRejoin(*own, messages, code, participant, std::move(released));
            }});
        // A group pick request is answered at once with the list in picked, as if the
        // administrator had chosen it.
        QObject::connect(logic.get(), &admin::AdminLogic::groupPickRequested,
                         [this] { logic->setLstgrup(picked); });
        QObject::connect(logic.get(), &admin::AdminLogic::raceScreenRequested,
                         [this](const QString& code) { raceScreens << code; });
    }

    void addParticipant(const QString& id, const QString& name, const QString& school = {}) {
        store::execute(db(),
                       QStringLiteral("INSERT INTO t_peserta (id_peserta, pass, nama, kelas, "
                                      "warna) VALUES (?, '', ?, ?, 1)"),
                       {id, name, school});
    }

    void addRace(const QString& code, const QString& participant, int score = 0) {
        store::execute(db(),
                       QStringLiteral("INSERT INTO t_race (id_race_det, id_peserta, tgl_race, "
                                      "ijin, Status, skor) VALUES (?, ?, '2026-01-05', 1, 'M', ?)"),
                       {code, participant, score});
    }

    // The bypass column comes from the remark: the remark "bypass" stores 1 and any other remark
    // stores 0.
    void addAnswer(const QString& code, const QString& participant, const QString& question,
                   const QString& answer, const QString& key, int value, const QString& remark) {
        store::execute(db(),
                       QStringLiteral("INSERT INTO t_det_race (id_race_det, id_peserta, soal, "
                                      "jwbsiswa, `key`, bypass, nilai, ket) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                       {code, participant, question, answer, key,
                        remark == QStringLiteral("bypass") ? 1 : 0, value, remark});
    }

    QVariant value(const QString& sql, const QVariantList& args = {}) {
        return store::scalar(db(), sql, args);
    }

    AppState app;
    ManualClock clock{QDateTime(QDate(2026, 1, 5), QTime(9, 0, 0))};
    std::deque<double> randoms;
    QString chosenFile;
    QString dialogFolder;
    QString dialogFilter;
    QStringList opened;
    bool openSucceeds = true;
    QStringList picked;
    QStringList raceScreens;
    QString home;
    // The gateway the logic asks: a synchronous one over conn following the pinned clock,
    // unless a test puts the program's threaded one in its place (then makeLogic again).
    std::unique_ptr<store::DbGateway> gateway;
    std::unique_ptr<admin::AdminLogic> logic;
};

}  // namespace zun::testing
