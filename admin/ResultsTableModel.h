#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <optional>

#include "admin/CsvField.h"
#include "store/ResultsStore.h"

namespace zun::admin {

// Whether a participant's race screen is there, for the watching teacher: "Berlomba" (its
// screen signed the record lately and the record is racing), "Terhubung" (signed lately,
// not racing), "Offline" (racing, but not signed for a while: the machine may come back),
// "Hilang" (racing, never signed or not for a long time: the screen is gone), else empty.
QString presenceText(const QString& status, std::optional<int> secondsSinceSeen);

// After this many seconds without a sign an offline screen counts as gone.
inline constexpr int kGoneAfterSeconds = 60;

// The results grid's rows, fed from the store by the screen logic. Ten columns in the order
// of the results query (the tenth, the participant id, has no caption and width 0: hidden),
// then whether the participant's screen is connected.
class ResultsTableModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    static constexpr int kColumns = 11;
    static constexpr int kParticipantColumn = 9;
    static constexpr int kPresenceColumn = 10;

    // Numbers show with the decimal separator of the locale every other screen uses.
    explicit ResultsTableModel(QObject* parent = nullptr);

    // The separator the grid writes before a number's fraction ("," or ".").
    void setDecimalPoint(QChar point);

    // Replaces every row.
    void setRows(QList<store::ResultRow> rows);
    const QList<store::ResultRow>& rows() const { return rows_; }

    // Caption of a column ("KODE", "NAMA", ...; empty for the hidden one).
    static QString caption(int column);
    // Design width of a column in twips (15 per pixel); 0 for the hidden one.
    static int widthTwips(int column);
    // The text of one cell; a number with a fraction is written with decimalPoint.
    static QString cell(const store::ResultRow& row, int column, QChar decimalPoint = u'.');

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    QList<store::ResultRow> rows_;
    QChar decimalPoint_;
};

// The rows as CSV in the given dialect (CR LF, UTF-8 with a byte order mark so spreadsheets
// read the names right): a caption line, then one line per row, the participant id last under
// the caption "ID". Texts that a spreadsheet would run as a formula get a leading apostrophe.
QByteArray resultsCsv(const QList<store::ResultRow>& rows, const CsvDialect& dialect = {});

}  // namespace zun::admin
