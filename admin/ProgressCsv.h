#pragma once

#include <QByteArray>

#include "admin/CsvField.h"
#include "admin/Progress.h"

namespace zun::admin {

// A pupil's progress as CSV (CR LF, UTF-8 with a byte order mark): a caption line, then one
// line per race and kind (oldest race first) and one "Semua Lomba" line per kind. Shares and
// speeds carry one decimal in the dialect's separator; empty where nothing was asked or timed.
QByteArray pupilProgressCsv(const PupilProgress& progress, const CsvDialect& dialect);

// The class view as CSV: the hardest kinds, the pupils who need help and the shapes answered
// wrong most often, each block under its own caption line, a blank line between blocks.
QByteArray classProgressCsv(const ClassProgress& progress, const CsvDialect& dialect);

}  // namespace zun::admin
