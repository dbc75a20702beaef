#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include "admin/Progress.h"

namespace zun::admin {

// A model code that asks questions of the kind: the operation letter (T +, K -, M x; T where
// the question shows none), the number letter (P fractions, Q decimals, B whole numbers; "3",
// a simplification of any sub-type) and the form letter (S standard, M missing operand,
// C comparison, K conversion, Q simplification), negatives 1 for negative numbers, the range
// and the minutes: "T-P-S#0#20#2".
QString practiceModelCode(const KindKey& key, int rangeLimit = 20, int minutes = 2);

struct PracticeLine {
    KindKey key;
    double sharePercent = -1;  // the share the weight came from
    int lines = 0;             // how many lines of the package ask this kind
};

struct PracticePackage {
    QList<PracticeLine> kinds;  // weakest first
    QStringList modelCodes;     // the package's lines, the kinds spread through it
};

// A package of `size` lines weighted towards the weakest kinds while keeping some of the
// rest: every kind answered gets one line (the weakest first when there are more kinds than
// lines), and the lines left go by largest remainder in proportion to each kind's wrong share
// (100 - right share, at least 10 so that no kind drops out of the weighting). Kinds with
// fewer than minAnswers answers count as half right. Empty when nothing was answered.
PracticePackage practicePackage(const QMap<KindKey, KindStat>& kinds, int size = 10,
                                int minAnswers = 5);

// The per-kind sums over the pupils given (all pupils of the data when empty).
QMap<KindKey, KindStat> kindSums(const store::ProgressData& data,
                                 const QStringList& participants = {});

// Writes the model codes as a model list (CR LF lines) that "Paket Soal" opens. False when
// the file cannot be written.
bool writePracticePackage(const QString& path, const PracticePackage& package);

}  // namespace zun::admin
