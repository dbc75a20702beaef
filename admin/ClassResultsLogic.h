#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "admin/ClassResults.h"
#include "config/Connection.h"
#include "core/Clock.h"
#include "core/Messages.h"

namespace zun::admin {

// Everything the class results need from outside.
struct ClassResultsDeps {
    Messages& messages;
    const Clock& clock;
    Connection& connection;
    QString prefix;         // "R" single races, "G" group races
    QString defaultFolder;  // where the save dialogs start
    // Writes the HTML document as a PDF file; false when the file could not be written.
    std::function<bool(const QString& html, const QString& path)> writePdf;
};

// The class results document of one race, opened from the administrator's screen: which
// races there are, the chosen race's document, and saving it as CSV or PDF. QtCore only.
class ClassResultsLogic : public QObject {
    Q_OBJECT
  public:
    explicit ClassResultsLogic(ClassResultsDeps deps, QObject* parent = nullptr);

    // Race codes of the kind with race records, newest first; empty (after a message) when
    // the database cannot be read.
    QStringList raceCodes();
    // Reads the race and makes its document; false (after a message) when the database
    // cannot be read, and then the previous document stays.
    bool load(const QString& raceCode);
    // Makes the document from race data already read.
    void show(const store::ClassRaceData& data);

    const ClassResults& results() const { return results_; }
    // The document as HTML, made at the clock's time.
    QString html() const;
    // A file name for the document: "Hasil Kelas-G-0001" + suffix (".csv", ".pdf"), safe for
    // one file name, in the default folder.
    QString suggestedPath(const QString& suffix) const;

    // Write the document; false (after a message) when it failed; a message tells where the
    // file went when it worked.
    bool saveCsv(const QString& path);
    bool savePdf(const QString& path);

  signals:
    void changed();

  private:
    void saved(const QString& path);
    void notWritten(const QString& path);

    ClassResultsDeps deps_;
    ClassResults results_;
};

}  // namespace zun::admin
