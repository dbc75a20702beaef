/*
 * Turns the pupil and class progress views into CSV bytes through a small line builder, Csv. Csv
 * collects the fields of one line, joins them with the dialect's field separator on line(), and
 * keeps every finished line in one byte buffer. Each export writes a caption line, then its data
 * lines in the order of the view's lists, and takes the bytes from done() once at the end.
 */
#include "admin/ProgressCsv.h"

#include <QStringList>

namespace zun::admin {
namespace {

// Builds lines field by field with chained calls; fields added after the last line() are not part
// of what done() returns.
class Csv {
  public:
    explicit Csv(const CsvDialect& d) : d_(d) {}
    Csv& text(const QString& v) {
        fields_ << csvField(v, true, d_.fieldSeparator);
        return *this;
    }
    Csv& whole(int v) {
        fields_ << QString::number(v);
        return *this;
    }
    // One decimal; empty for a negative value (nothing to say).
    Csv& decimal(double v) {
        // A negative value is the -1 that sharePercent and perMinute give when nothing was asked
        // or timed, so that cell stays empty. Any other value is first formatted with one decimal
        // (66.666 becomes 66.7) and then passed to decimalText with the dialect's decimal point.
        fields_ << (v < 0 ? QString() : decimalText(QString::number(v, 'f', 1), d_.decimalPoint));
        return *this;
    }
    void line() {
        // Every line ends in CR LF. An empty field list gives a bare CR LF, which the class export
        // uses as the blank line between blocks.
        out_ += fields_.join(d_.fieldSeparator).toUtf8() + "\r\n";
        fields_.clear();
    }
    void caption(const QStringList& names) {
        for (const QString& n : names) {
            text(n);
        }
        line();
    }
    // The byte order mark goes ahead of all the lines in one step, so this is called once, last.
    QByteArray done() { return "\xEF\xBB\xBF" + out_; }

  private:
    CsvDialect d_;
    QStringList fields_;
    QByteArray out_;
};

QString dateText(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

}  // namespace

QByteArray pupilProgressCsv(const PupilProgress& p, const CsvDialect& dialect) {
    Csv csv(dialect);
    csv.caption({QStringLiteral("ID"), QStringLiteral("NAMA"), QStringLiteral("KELAS"),
                 QStringLiteral("LOMBA"), QStringLiteral("TANGGAL"), QStringLiteral("AKHIR LOMBA"),
                 QStringLiteral("JENIS SOAL"), QStringLiteral("SOAL"), QStringLiteral("BENAR"),
                 QStringLiteral("BENAR %"), QStringLiteral("SOAL PER MENIT")});
    // The pupil's id, name and class open every line, race lines and total lines alike.
    const auto lead = [&](Csv& c) {
        c.text(p.pupil.participantId).text(p.pupil.name).text(p.pupil.school);
    };
    for (const RacePoint& r : p.races) {
        for (auto it = r.kinds.cbegin(); it != r.kinds.cend(); ++it) {
            lead(csv);
            csv.text(r.raceCode).text(dateText(r.date)).text(r.ending).text(kindLabel(it.key()));
            csv.whole(it->asked).whole(it->right).decimal(it->sharePercent());
            csv.decimal(it->perMinute()).line();
        }
    }
    for (const KindSeries& k : p.kinds) {
        lead(csv);
        // The totals reuse the race columns: LOMBA holds "Semua Lomba", and the date and ending
        // cells stay empty so the later cells stay under their captions.
        csv.text(QStringLiteral("Semua Lomba")).text(QString()).text(QString());
        csv.text(kindLabel(k.key)).whole(k.total.asked).whole(k.total.right);
        csv.decimal(k.total.sharePercent()).decimal(k.total.perMinute()).line();
    }
    return csv.done();
}

QByteArray classProgressCsv(const ClassProgress& c, const CsvDialect& dialect) {
    Csv csv(dialect);
    csv.caption({QStringLiteral("JENIS SOAL TERSULIT"), QStringLiteral("SOAL"),
                 QStringLiteral("BENAR"), QStringLiteral("BENAR %"), QStringLiteral("SISWA")});
    for (const HardKind& h : c.hardest) {
        csv.text(kindLabel(h.key)).whole(h.stat.asked).whole(h.stat.right);
        csv.decimal(h.stat.sharePercent()).whole(h.pupils).line();
    }
    csv.line();
    csv.caption({QStringLiteral("PERLU BANTUAN"), QStringLiteral("NAMA"), QStringLiteral("KELAS"),
                 QStringLiteral("JENIS SOAL TERLEMAH"), QStringLiteral("BENAR %"),
                 QStringLiteral("ALASAN")});
    for (const HelpEntry& e : c.help) {
        csv.text(e.pupil.participantId).text(e.pupil.name).text(e.pupil.school);
        // A negative weakestShare means no kind had enough answers, so both the kind cell and the
        // share cell stay empty while the reason is still written.
        csv.text(e.weakestShare < 0 ? QString() : kindLabel(e.weakest)).decimal(e.weakestShare);
        csv.text(e.reason()).line();
    }
    csv.line();
    csv.caption({QStringLiteral("BENTUK SOAL SERING SALAH"), QStringLiteral("JENIS SOAL"),
                 QStringLiteral("SALAH"), QStringLiteral("SOAL"), QStringLiteral("CONTOH"),
                 QStringLiteral("JAWABAN SISWA"), QStringLiteral("KUNCI"), QStringLiteral("KALI")});
    for (const store::WrongShape& w : c.shapes) {
        // A shape without examples still gets one line with its first four columns. A shape with
        // examples gets one line per example, each repeating those four columns.
        if (w.examples.isEmpty()) {
            csv.text(w.shape).text(kindLabel({w.kind, {}})).whole(w.wrong).whole(w.asked);
            csv.line();
        }
        for (const store::WrongShape::Example& e : w.examples) {
            csv.text(w.shape).text(kindLabel({w.kind, {}})).whole(w.wrong).whole(w.asked);
            csv.text(e.question).text(e.answer).text(e.key).whole(e.times).line();
        }
    }
    return csv.done();
}

}  // namespace zun::admin
