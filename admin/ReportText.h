#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include "store/ResultsStore.h"

namespace zun::admin {

// The answer line of one row: number ")." TAB question TAB "jwb: " answer TAB " (" remark ")"
// TAB "key: " key.
QString reportAnswerLine(int number, const store::AnswerRow& row);

// The whole result report of one race (CR LF line ends, UTF-8): header, one line per answer,
// the totals and the time of printing. rows must not be empty; the header values come from
// the first row. locale gives the day and month names and the decimal separator.
QByteArray reportText(const QList<store::AnswerRow>& rows, const QDateTime& printedAt,
                      const QLocale& locale);

}  // namespace zun::admin
