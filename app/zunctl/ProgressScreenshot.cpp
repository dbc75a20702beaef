// zunctl screenshot progress [--class] [--pdf FILE.pdf]: "Perkembangan Siswa" over a sample
// history of a class (twelve pupils, twenty races each from September to December), showing
// a pupil's charts and table or, with --class, the class view; with --pdf the pupil's page
// for the parents as a PDF file. Needs no database.
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>

#include "Command.h"
#include "Screenshots.h"
#include "config/Connection.h"
#include "questions/AnswerKind.h"
#include "store/DbGateway.h"
#include "ui/ProgressDialog.h"
#include "ui/ProgressPdf.h"

namespace zun::ctl {
namespace {

// Shows nothing, answers no to every question and gives no input, so rendering never waits on a
// user.
class SilentMessages : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

struct SampleKind {
    int kind;
    const char* op;
    double base;   // the class's usual right share
    double speed;  // seconds per answer
};

// Eight kinds. Those with a base below 0.6 (fraction and decimal) get their trend multiplied by
// 1.6 in sampleHistory.
const SampleKind kKinds[] = {
    {questions::kKindWhole, "+", 0.92, 4},          {questions::kKindWhole, "-", 0.86, 5},
    {questions::kKindWhole, "x", 0.80, 6},          {questions::kKindNegative, "+", 0.66, 8},
    {questions::kKindFraction, "+", 0.42, 15},      {questions::kKindDecimal, "x", 0.58, 12},
    {questions::kKindMissingOperand, "+", 0.74, 9}, {questions::kKindComparison, "", 0.81, 6},
};

// A history that looks like a class's: each pupil has a skill and a trend of their own.
store::ProgressData sampleHistory() {
    store::ProgressData d;
    const char* names[][2] = {
        {"ani", "Ani Lestari"},    {"budi", "Budi Santoso"},    {"citra", "Citra Dewi"},
        {"dodo", "Dodo Prasetyo"}, {"eko", "Eko Wibowo"},       {"fajar", "Fajar Nugroho"},
        {"gita", "Gita Maharani"}, {"hadi", "Hadi Kusuma"},     {"indah", "Indah Permata"},
        {"joko", "Joko Susilo"},   {"kartika", "Kartika Sari"}, {"lukman", "Lukman Hakim"}};
    std::uint32_t seed = 7;
    // A linear congruential generator starting from seed 7, so every run yields the same history.
    // It returns the top 24 bits of the seed divided by 2^24, in [0,1).
    const auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) / 16777216.0;
    };
    int pupilIndex = 0;
    for (const auto& n : names) {
        const QString id = QString::fromLatin1(n[0]);
        d.pupils << store::ProgressPupil{id, QString::fromLatin1(n[1]), QStringLiteral("5A")};
        // Skill ranges from 0.75 to 1.25 and scales both the right share and the speed.
        const double skill = 0.75 + 0.5 * rnd();
        // Budi falls off lately; Ani climbs; the others drift a little.
        const double trend = pupilIndex == 1   ? -0.018
                             : pupilIndex == 0 ? 0.015
                                               : 0.004 * (rnd() - 0.4);
        for (int race = 0; race < 20; ++race) {
            // Races 3, 7, 11, 15 and 19 are practice. Their R- codes use pupilIndex*100+race, so
            // each pupil gets their own: pupil 2, race 7 gives R-0207. The other races share
            // G-0001 to G-0020 across the class.
            const bool practice = race % 4 == 3;
            const QString code =
                (practice ? QStringLiteral("R-%1") : QStringLiteral("G-%1"))
                    .arg(practice ? pupilIndex * 100 + race : race + 1, 4, 10, QLatin1Char('0'));
            store::ProgressRace r;
            r.participantId = id;
            r.raceCode = code;
            // One race every five days from 1 September; race 19 falls on 5 December.
            r.date = QDate(2026, 9, 1).addDays(race * 5);
            r.order = pupilIndex * 100 + race;
            r.status = QStringLiteral("S");
            const double x = rnd();
            // Endings split about 50% Finish, 30% Game Over and 20% Out.
            r.ending = x < 0.5   ? QStringLiteral("Finish")
                       : x < 0.8 ? QStringLiteral("Game Over")
                                 : QStringLiteral("Out");
            r.total = 40;
            d.races << r;
            for (const SampleKind& k : kKinds) {
                // Each kind is left out of a race with a chance of 0.3.
                if (rnd() < 0.3) {
                    continue;  // not every race asks every kind
                }
                store::KindTally t;
                t.participantId = id;
                t.raceCode = code;
                t.kind = k.kind;
                t.operation = QString::fromLatin1(k.op);
                // Asks 4 to 11 questions.
                t.asked = 4 + static_cast<int>(rnd() * 8);
                // Example: Budi on fractions (base 0.42) with skill 1 at race 10 gives 0.42 -
                // 0.018*10*1.6 = 0.132, plus noise of up to ±0.05. The result is clamped to
                // 0.05..1.
                const double share = std::clamp(
                    k.base * skill + trend * race * (k.base < 0.6 ? 1.6 : 1) + 0.1 * (rnd() - 0.5),
                    0.05, 1.0);
                // Rounding the share times asked gives a whole count, never above asked, since the
                // share is at most 1.
                t.right = static_cast<int>(std::lround(share * t.asked));
                t.skipped = rnd() < 0.2 ? 1 : 0;
                t.timed = t.asked;
                // Example: 8 asked at 4 seconds each with skill 1 takes 8*4*1.3 = 41.6 s at race
                // 0. At race 19 the factor drops to 1.072, giving about 34.3 s.
                t.seconds = t.asked * k.speed * (1.3 - 0.012 * race) / skill;
                d.tallies << t;
            }
        }
        ++pupilIndex;
    }
    // These four shapes are fixed and appended after the random history; they are not derived from
    // the tallies.
    store::WrongShape fractions{
        questions::kKindFraction, QStringLiteral("n / n+n / n"), 214, 371, {}};
    fractions.examples = {
        {QStringLiteral("1 / 2+1 / 3"), QStringLiteral("2 / 5"), QStringLiteral("5 / 6"), 9},
        {QStringLiteral("2 / 3+1 / 4"), QStringLiteral("3 / 7"), QStringLiteral("11 / 12"), 6},
        {QStringLiteral("1 / 4+2 / 5"), QStringLiteral("3 / 9"), QStringLiteral("13 / 20"), 4}};
    store::WrongShape decimals{questions::kKindDecimal, QStringLiteral("n,nxn,n"), 131, 298, {}};
    decimals.examples = {
        {QStringLiteral("0,3x0,2"), QStringLiteral("0,6"), QStringLiteral("0,06"), 7},
        {QStringLiteral("0,4x0,5"), QStringLiteral("2"), QStringLiteral("0,2"), 3}};
    store::WrongShape negatives{questions::kKindNegative, QStringLiteral("-n+n"), 88, 240, {}};
    negatives.examples = {{QStringLiteral("-7+3"), QStringLiteral("-10"), QStringLiteral("-4"), 5},
                          {QStringLiteral("-12+5"), QStringLiteral("7"), QStringLiteral("-7"), 3}};
    store::WrongShape missing{questions::kKindMissingOperand, QStringLiteral("?+n=n"), 52, 265, {}};
    missing.examples = {{QStringLiteral("?+8=15"), QStringLiteral("23"), QStringLiteral("7"), 4}};
    d.shapes = {fractions, decimals, negatives, missing};
    return d;
}

// The data of one pupil, as the pupil's read returns it.
store::ProgressData onlyPupil(const store::ProgressData& all, const QString& id) {
    // Keeps only the records of this participantId, in their original order.
    store::ProgressData d;
    for (const auto& p : all.pupils) {
        if (p.participantId == id) {
            d.pupils << p;
        }
    }
    for (const auto& r : all.races) {
        if (r.participantId == id) {
            d.races << r;
        }
    }
    for (const auto& t : all.tallies) {
        if (t.participantId == id) {
            d.tallies << t;
        }
    }
    // Takes only the first three shapes (fractions, decimals, negatives), so the missing-operand
    // shape is left out.
    d.shapes = all.shapes.mid(0, 3);
    return d;
}

QImage renderProgress(const QStringList& args) {
    QTemporaryDir home;
    SilentMessages messages;
    // A fixed clock at 14 December 2026; it also supplies the date printed on the PDF page.
    ManualClock clock(QDateTime(QDate(2026, 12, 14), QTime(9, 0)));
    config::Connection connection(messages, home.path());  // never opened
    const auto gateway = store::DbGateway::synchronous(connection, clock);
    const store::ProgressData all = sampleHistory();
    const QString pupil = QStringLiteral("budi");
    // The dialog gets the whole class for its class view and Budi's data for the pupil view.
    ui::ProgressDialog dialog(
        admin::ProgressDeps{messages, clock, *gateway, home.path(), home.path()}, all,
        onlyPupil(all, pupil), pupil);
    // Needs an exact match of --class among the arguments.
    if (args.contains(QStringLiteral("--class"))) {
        dialog.showTab(1);
    }
    const QString pdf = option(args, QStringLiteral("--pdf"));
    // The PDF is written before the screen is rendered. A failed write returns a null image, so no
    // screenshot is produced either.
    if (!pdf.isEmpty()) {
        const admin::ProgressState& s = dialog.logic().state();
        // The page uses the pupil and shapes from the dialog's own state, so it matches what the
        // dialog shows.
        const ui::PupilPage page{s.pupil, s.pupilShapes,
                                 QStringLiteral("1 September 2026 - 14 Desember 2026"),
                                 clock.today()};
        if (!ui::writePupilPdf(pdf, {page})) {
            QTextStream(stderr) << "screenshot progress: cannot write " << pdf << "\n";
            return {};
        }
    }
    return renderWidget(dialog);
}

const ScreenshotRegistrar reg(QStringLiteral("progress"),
                              QStringLiteral("[--class] [--pdf FILE.pdf]"), renderProgress);

}  // namespace
}  // namespace zun::ctl
