#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include "store/ProgressStore.h"

namespace zun::admin {

// A kind of question as the views across races count it: the kind recorded with the answer
// row and the operation the question shows (empty where it shows none).
struct KindKey {
    int kind = 0;
    QString operation;
    friend bool operator==(const KindKey&, const KindKey&) = default;
    friend bool operator<(const KindKey& a, const KindKey& b) {
        return a.kind != b.kind ? a.kind < b.kind : a.operation < b.operation;
    }
};

// "Pecahan (+)", "Komparasi", ...
QString kindLabel(const KindKey& key);

// Answers of one kind added up.
struct KindStat {
    int asked = 0;  // answers and skips
    int right = 0;
    int skipped = 0;
    double seconds = 0;  // time spent on the timed answers
    int timed = 0;
    void add(const KindStat& other);
    // The right share in percent (0..100); -1 when nothing was asked.
    double sharePercent() const;
    // Questions per minute over the timed answers; -1 when no time was recorded.
    double perMinute() const;
};

// One race or practice run of a pupil.
struct RacePoint {
    QString raceCode;
    QDate date;
    QString package;
    QString ending;  // "Finish", "Out", "Game Over", "Dihentikan", "Race" or "Belum Mulai"
    int score = 0;
    bool group = false;  // a group race ("G-..."), else a single machine's practice run
    KindStat all;
    QMap<KindKey, KindStat> kinds;
};

// One kind over a pupil's races: the sum and one point per race that asked it.
struct KindSeries {
    KindKey key;
    KindStat total;
    struct Point {
        int race = 0;  // index into PupilProgress::races
        KindStat stat;
    };
    QList<Point> points;
};

struct PupilProgress {
    store::ProgressPupil pupil;
    QList<RacePoint> races;      // oldest first
    QMap<QString, int> endings;  // how many races ended each way
    int groupRaces = 0;
    int practiceRuns = 0;
    KindStat all;
    QList<KindSeries> kinds;  // in kind order
};

// How a race record ended, from its Status and keterangan.
QString progressEnding(const store::ProgressRace& race);

// A pupil's races and per-kind shares and speeds, oldest race first (by date, then the order
// the races were written in).
PupilProgress pupilProgress(const store::ProgressData& data, const QString& participantId);

// pupilProgress for every pupil of the data, in the data's order of pupils.
QList<PupilProgress> pupilProgresses(const store::ProgressData& data);

// When a pupil needs help: a right share below lowSharePercent in a kind with at least
// minAnswers answers, or a falling right share over their last races (the last lastRaces of
// their races with minRaceAnswers answers each, at least minRaces of them, whose shares'
// least-squares slope is at or below -fallPerRace percentage points per race). The class
// view reads each pupil's latest 2 x lastRaces races for it.
struct HelpRule {
    int minAnswers = 20;
    double lowSharePercent = 60;
    int lastRaces = 5;
    int minRaces = 3;
    int minRaceAnswers = 5;
    double fallPerRace = 5;
};

// The least-squares slope of shares over their index (percentage points per race); 0 for
// fewer than two.
double shareSlope(const QList<double>& shares);

struct HelpEntry {
    store::ProgressPupil pupil;
    bool lowShare = false;  // weakest below the rule's share
    KindKey weakest;        // the kind with the lowest share among those with enough answers
    double weakestShare = -1;
    int weakestAsked = 0;
    QList<KindKey> otherWeak;  // further kinds below the rule's share, weakest first
    bool falling = false;
    double slope = 0;          // over the last races, percentage points per race
    QList<double> lastShares;  // the shares the slope was taken over, oldest first
    // "Pecahan (+) 35% dari 40 soal; menurun 8 poin per lomba"
    QString reason() const;
};

// The pupils of the data who need help by the rule, the lowest share first (falling pupils
// without a low share after them, steepest fall first).
QList<HelpEntry> needsHelp(const store::ProgressData& data, const HelpRule& rule = {});

struct HardKind {
    KindKey key;
    KindStat stat;
    int pupils = 0;  // pupils who answered it
};

// The kinds with at least minAnswers answers, lowest right share first.
QList<HardKind> hardestKinds(const store::ProgressData& data, int minAnswers = 20);

struct ClassProgress {
    int pupils = 0;
    int races = 0;  // race records
    KindStat all;
    QList<HardKind> hardest;
    QList<HelpEntry> help;
    QList<store::WrongShape> shapes;
};

ClassProgress classProgress(const store::ProgressData& data, const HelpRule& rule = {});

}  // namespace zun::admin
