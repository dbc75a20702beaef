// zunctl screenshot classresults [--pdf FILE.pdf]: the class results of a sample group race,
// as the administrator's screen shows them, and with --pdf the same document as a PDF file.
// Needs no database.
#include <QTemporaryDir>
#include <QTextStream>

#include "Command.h"
#include "Screenshots.h"
#include "config/Connection.h"
#include "store/DbGateway.h"
#include "ui/ClassResultsDialog.h"
#include "ui/ClassResultsPrinting.h"

namespace zun::ctl {
namespace {

// Every message is dropped, every question answered No and every input box cancelled, so building
// the dialog can never stop on a box while the picture is made.
class SilentMessages : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Two points per right answer: score 82 gives right 41.0, totalQuestions 41 + 4 + 3 = 48 and speed
// 41 / 600.0, about 0.068.
store::ClassRaceRecord record(const char* id, const char* name, const char* school, int score,
                              int wrong, int skipped, int remaining, const char* status,
                              const char* ending) {
    store::ClassRaceRecord r;
    r.participantId = QString::fromLatin1(id);
    r.name = QString::fromLatin1(name);
    r.school = QString::fromLatin1(school);
    r.date = QStringLiteral("2026-01-05");
    r.score = score;
    r.right = score / 2.0;
    r.wrong = wrong;
    r.skipped = skipped;
    // Integer division here against the 2.0 above: an odd score such as 5 counts 2 right in the
    // total but 2.5 in right.
    r.totalQuestions = score / 2 + wrong + skipped;
    r.speed = score / 2.0 / 600.0;
    r.remainingSeconds = remaining;
    r.status = QString::fromLatin1(status);
    r.ending = QString::fromLatin1(ending);
    return r;
}

store::ClassRaceData sampleRace() {
    store::ClassRaceData d;
    d.raceCode = QStringLiteral("G-0001");
    d.records = {
        record("ani", "Ani Lestari", "5A", 82, 4, 3, 95, "S", "Finish"),
        record("budi", "Budi Santoso", "5A", 72, 6, 2, 0, "S", "Game Over"),
        record("citra", "Citra Dewi", "5B", 60, 10, 3, 140, "S", "Out"),
        record("dodo", "Dodo Prasetyo", "5B", 72, 9, 2, 0, "S", "Game Over"),
        record("eko", "Eko Wibowo", "5A", 38, 1, 1, 0, "M", "Race"),
        record("fajar", "Fajar Nugroho", "5C", 0, 0, 0, 0, "M", ""),
    };
    // Answers of three kinds, right in a pattern per participant.
    const char* questions[] = {"12+7", "3+?=9", "0,3 ? 0,5"};
    // n shifts the three question kinds per participant, so the first pupil starts on "12+7", the
    // second on "3+?=9", the third on "0,3 ? 0,5".
    int n = 0;
    for (const auto& r : d.records) {
        const int total = r.totalQuestions;
        // The first `right` answers of a participant score 2 and the rest 0; a record with no
        // questions, such as fajar's, adds no answers.
        const int right = static_cast<int>(r.right);
        for (int i = 0; i < total; ++i) {
            const char* q = questions[(i + n) % 3];
            d.answers << store::ClassAnswer{r.participantId, QString::fromLatin1(q),
                                            i < right ? 2 : 0};
        }
        ++n;
    }
    return d;
}

QImage renderClassResults(const QStringList& args) {
    QTemporaryDir home;
    SilentMessages messages;
    ManualClock clock(QDateTime(QDate(2026, 1, 5), QTime(9, 42, 10)));
    config::Connection connection(messages, home.path());  // never opened
    const auto gateway = store::DbGateway::synchronous(connection, clock);
    // The dialog takes its data from sampleRace() directly, so the gateway on the unopened
    // connection is never needed for the rows.
    ui::ClassResultsDialog dialog(
        admin::ClassResultsDeps{messages, clock, *gateway, QStringLiteral("G"), home.path(),
                                ui::classResultsPdfWriter()},
        sampleRace());
    // Without --pdf the option is empty and only the widget is rendered; with it the PDF comes
    // from the same HTML the dialog's logic builds, before rendering.
    const QString pdf = option(args, QStringLiteral("--pdf"));
    if (!pdf.isEmpty()) {
        if (!ui::writeClassResultsPdf(dialog.logic().html(), pdf)) {
            QTextStream(stderr) << "screenshot classresults: cannot write " << pdf << "\n";
            // A null image instead of the rendered dialog, after the error line on stderr.
            return {};
        }
    }
    return renderWidget(dialog);
}

// Registered at static initialisation under "classresults"; its usage line is also the grammar
// that admits --pdf with a value.
const ScreenshotRegistrar reg(QStringLiteral("classresults"), QStringLiteral("[--pdf FILE.pdf]"),
                              renderClassResults);

}  // namespace
}  // namespace zun::ctl
