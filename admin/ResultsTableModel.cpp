/*
 * Shows the results rows in a table view and exports them as CSV. setRows replaces the list that
 * rowCount and data read. data and resultsCsv both take cell text from the static cell(), with
 * captions from caption(), so the grid and the file write the same fields. The presence column is
 * computed from the row's status and last sign by presenceText, and is never exported.
 */
#include "admin/ResultsTableModel.h"

#include "admin/CsvField.h"
#include "store/LoginStore.h"

namespace zun::admin {

ResultsTableModel::ResultsTableModel(QObject* parent)
    : QAbstractTableModel(parent), decimalPoint_(shownCsvDialect().decimalPoint) {}

void ResultsTableModel::setDecimalPoint(QChar point) {
    // A reset makes views fetch every cell again, so the speed column redraws with the new
    // separator.
    beginResetModel();
    decimalPoint_ = point;
    endResetModel();
}

void ResultsTableModel::setRows(QList<store::ResultRow> rows) {
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

QString presenceText(const QString& status, std::optional<int> secondsSinceSeen) {
    // The match ignores case: "race" and "RACE" both count as racing.
    const bool racing = status.compare(QStringLiteral("Race"), Qt::CaseInsensitive) == 0;
    // A row never signed (nullopt) is never live.
    const bool live = secondsSinceSeen && *secondsSinceSeen <= store::kStaleAfterSeconds;
    if (live) {
        return racing ? QStringLiteral("Berlomba") : QStringLiteral("Terhubung");
    }
    if (!racing) {
        return {};
    }
    // With kGoneAfterSeconds 60: a racing row stale at 45 s shows "Offline", and at 61 s or never
    // signed shows "Hilang". A stale row that is not racing shows nothing.
    if (secondsSinceSeen && *secondsSinceSeen <= kGoneAfterSeconds) {
        return QStringLiteral("Offline");
    }
    return QStringLiteral("Hilang");
}

QString ResultsTableModel::caption(int column) {
    // The order matches cell()'s switch. Column 9, the participant id, has no caption.
    static const char* const captions[kColumns] = {"KODE", "NAMA", "TGL", "JSOAL", "B",      "S",
                                                   "P",    "SKOR", "KEC", "",      "KONEKSI"};
    return (column >= 0 && column < kColumns) ? QString::fromLatin1(captions[column]) : QString();
}

int ResultsTableModel::widthTwips(int column) {
    // Width 0 keeps the participant column hidden.
    static const int widths[kColumns] = {700, 1500, 1000, 500, 500, 500, 500, 500, 500, 0, 1000};
    return (column >= 0 && column < kColumns) ? widths[column] : 0;
}

QString ResultsTableModel::cell(const store::ResultRow& r, int column, QChar decimalPoint) {
    switch (column) {
        case 0:
            return r.raceCode;
        case 1:
            return r.name;
        case 2:
            return r.date;
        case 3:
            return r.totalQuestions;
        case 4:
            return r.right;
        case 5:
            return r.wrong;
        case 6:
            return r.skipped;
        case 7:
            return r.score;
        case 8:
            // Speed is the only cell passed through decimalText. Every other field shows as
            // stored.
            return decimalText(r.speed, decimalPoint);
        case 9:
            return r.participantId;
        case 10:
            return presenceText(r.status, r.secondsSinceSeen);
        default:
            return {};
    }
}

int ResultsTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultsTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant ResultsTableModel::data(const QModelIndex& index, int role) const {
    // isValid already rules out negative rows. This check guards a row past the end.
    if (!index.isValid() || index.row() >= rows_.size()) {
        return {};
    }
    if (role == Qt::DisplayRole) {
        return cell(rows_[index.row()], index.column(), decimalPoint_);
    }
    // Columns 3 to 8 hold counts, score and speed, and are right-aligned.
    if (role == Qt::TextAlignmentRole && index.column() >= 3 && index.column() <= 8) {
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Horizontal) {
        return caption(section);
    }
    // Vertical headers are 1-based row numbers.
    return section + 1;
}

QByteArray resultsCsv(const QList<store::ResultRow>& rows, const CsvDialect& dialect) {
    QStringList header;
    for (int c = 0; c < ResultsTableModel::kParticipantColumn; ++c) {
        header << ResultsTableModel::caption(c);
    }
    // The hidden column's empty caption is replaced by "ID" in the file.
    header << QStringLiteral("ID");
    // The file keeps the results; whether a screen is connected belongs to the moment.
    QByteArray out("\xEF\xBB\xBF");
    out += header.join(dialect.fieldSeparator).toUtf8() + "\r\n";
    for (const auto& r : rows) {
        QStringList fields;
        // The loop stops at kParticipantColumn, so the presence column 10 is never written.
        for (int c = 0; c <= ResultsTableModel::kParticipantColumn; ++c) {
            // Code, name and participant id are passed to csvField as text. The other columns are
            // not.
            const bool text = c == 0 || c == 1 || c == 9;
            fields << csvField(ResultsTableModel::cell(r, c, dialect.decimalPoint), text,
                               dialect.fieldSeparator);
        }
        out += fields.join(dialect.fieldSeparator).toUtf8() + "\r\n";
    }
    return out;
}

}  // namespace zun::admin
