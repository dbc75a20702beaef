#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "admin/ClassResults.h"
#include "core/Clock.h"
#include "core/Messages.h"
#include "store/DbGateway.h"

namespace zun::admin {

// Everything the class results need from outside.
struct ClassResultsDeps {
    Messages& messages;
    const Clock& clock;
    // The program's database gateway (tests build a synchronous one).
    store::DbGateway& gateway;
    QString prefix;         // "R" single races, "G" group races
    QString defaultFolder;  // where the save dialogs start
    // Writes the HTML document as a PDF file; false when the file could not be written.
    std::function<bool(const QString& html, const QString& path)> writePdf;
};

// The class results document of one race, opened from the administrator's screen: which
// races there are, the chosen race's document, and saving it as CSV or PDF. QtCore only.
// The reads go through the gateway; their answers arrive as signals (at once with a
// synchronous gateway).
class ClassResultsLogic : public QObject {
    Q_OBJECT
  public:
    explicit ClassResultsLogic(ClassResultsDeps deps, QObject* parent = nullptr);

    // Reads the race codes of the kind with race records, newest first, then loads the
    // race named (else the first). A message when the database cannot be read.
    void open(const QString& raceCode);
    // The race codes last read, and the one chosen of them (open).
    const QStringList& raceCodes() const { return codes_; }
    const QString& chosenCode() const { return chosen_; }
    // Reads the race and makes its document; a message when the database cannot be read,
    // and then the previous document stays. A newer choice replaces one still waiting.
    void load(const QString& raceCode);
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
    bool saveCsv(const QString& path, const CsvDialect& dialect = shownCsvDialect());
    bool savePdf(const QString& path);

  signals:
    void changed();
    void codesChanged();

  private:
    void saved(const QString& path);
    void notWritten(const QString& path);
    void notRead(const store::Outcome& outcome);

    ClassResultsDeps deps_;
    store::DbClient db_;
    QStringList codes_;
    QString chosen_;
    ClassResults results_;
};

}  // namespace zun::admin
