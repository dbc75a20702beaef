#pragma once

#include <QString>

class QPagedPaintDevice;
class QWidget;

namespace zun::ui {

// Lays the HTML document out on A4 landscape pages of the device and paints it.
void paintClassResults(const QString& html, QPagedPaintDevice& device);

// Writes the HTML document as a PDF file; false when the file could not be written.
bool writeClassResultsPdf(const QString& html, const QString& path);

// Asks for a printer with the print dialog and prints the document there; false when the
// dialog was cancelled.
bool printClassResults(const QString& html, QWidget* parent);

}  // namespace zun::ui
