/*
 * Turns a class results HTML document into paged output. paintClassResults sets an A4 landscape
 * page with 12 mm margins on any paged device and lets QTextDocument split the document into
 * pages. The PDF and printer functions only prepare their device before calling it.
 */
#include "ui/ClassResultsPrinting.h"

#include <QFile>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

namespace zun::ui {

void paintClassResults(const QString& html, QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                     QMarginsF(12, 12, 12, 12), QPageLayout::Millimeter));
    QTextDocument doc;
    doc.setHtml(html);
    // Pages the document on the device and numbers the pages.
    doc.print(&device);
}

bool writeClassResultsPdf(const QString& html, const QString& path) {
    {
        // Refuse early where QPdfWriter would fail without saying so.
        QFile probe(path);
        // Opening for writing creates or truncates the file, and a failure here returns false
        // before the PDF writer is built.
        if (!probe.open(QIODevice::WriteOnly)) {
            return false;
        }
    }
    QPdfWriter writer(path);
    writer.setTitle(QStringLiteral("Hasil Lomba Kelas"));
    writer.setCreator(QStringLiteral("ZUN"));
    // 300 dots per inch for the PDF's painting.
    writer.setResolution(300);
    paintClassResults(html, writer);
    // Success is a non-empty file after painting.
    return QFile(path).size() > 0;
}

bool printClassResults(const QString& html, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Cetak Hasil Kelas"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    paintClassResults(html, printer);
    return true;
}

}  // namespace zun::ui
