#pragma once

#include <QDate>
#include <QList>
#include <QRectF>
#include <QString>

#include "admin/Progress.h"

class QPainter;

namespace zun::ui {

// What one parents' page shows.
struct PupilPage {
    admin::PupilProgress progress;
    QList<store::WrongShape> shapes;  // the pupil's questions answered wrong most often
    QString period;                   // "2 November 2026 - 14 Desember 2026", or empty: all
    QDate printed;
};

// Paints a pupil's page into page (any size; the layout scales to its width): heading,
// races and endings, a table of kinds (share, speed, first and last races), the small
// charts, the mistakes made most often and a note for the parents.
void paintPupilPage(QPainter& painter, const QRectF& page, const PupilPage& content);

// Writes an A4 PDF with one page per pupil. False when the file cannot be written.
bool writePupilPdf(const QString& path, const QList<PupilPage>& pages);

}  // namespace zun::ui
