/*
 * Installs a translator for the texts of Qt's own dialogs. It uses the system's Qt translation for
 * the locale when that file loads and actually names the Yes button. Otherwise it installs a fixed
 * table of the program's own texts. Whichever translator is chosen is parented to the caller's
 * owner, and a rejected one is deleted without ever being installed.
 */
#include "ui/DialogLanguage.h"

#include <QCoreApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace zun::ui {
namespace {

// The button and label texts of Qt's dialogs in the program's language, by Qt's context and
// source text.
class OwnDialogTexts final : public QTranslator {
  public:
    using QTranslator::QTranslator;

    // Overridden because nothing is loaded into this translator, which the base class would
    // otherwise report as empty.
    bool isEmpty() const override { return false; }

    // The disambiguation and plural count are ignored: each text is found by its context and
    // source text alone.
    QString translate(const char* context, const char* sourceText, const char*,
                      int) const override {
        // Built once, on the first lookup, and shared by every later call; each key joins the
        // context and the source text with a bar, as the lookup below does.
        static const QHash<QByteArray, QString> texts = {
            // Standard buttons of message boxes and button boxes.
            {"QPlatformTheme|OK", QStringLiteral("OK")},
            {"QPlatformTheme|Save", QStringLiteral("Simpan")},
            {"QPlatformTheme|Save All", QStringLiteral("Simpan Semua")},
            {"QPlatformTheme|Open", QStringLiteral("Buka")},
            {"QPlatformTheme|&Yes", QStringLiteral("&Ya")},
            {"QPlatformTheme|Yes to &All", QStringLiteral("Ya untuk &Semua")},
            {"QPlatformTheme|&No", QStringLiteral("&Tidak")},
            {"QPlatformTheme|N&o to All", QStringLiteral("T&idak untuk Semua")},
            {"QPlatformTheme|Abort", QStringLiteral("Hentikan")},
            {"QPlatformTheme|Retry", QStringLiteral("Coba Lagi")},
            {"QPlatformTheme|Ignore", QStringLiteral("Abaikan")},
            {"QPlatformTheme|Close", QStringLiteral("Tutup")},
            {"QPlatformTheme|Cancel", QStringLiteral("Batal")},
            {"QPlatformTheme|Discard", QStringLiteral("Buang")},
            {"QPlatformTheme|Help", QStringLiteral("Bantuan")},
            {"QPlatformTheme|Apply", QStringLiteral("Terapkan")},
            {"QPlatformTheme|Reset", QStringLiteral("Atur Ulang")},
            {"QPlatformTheme|Restore Defaults", QStringLiteral("Kembalikan Bawaan")},
            // File dialogs.
            {"QFileDialog|&Open", QStringLiteral("&Buka")},
            {"QFileDialog|&Save", QStringLiteral("&Simpan")},
            {"QFileDialog|&Choose", QStringLiteral("&Pilih")},
            {"QFileDialog|File &name:", QStringLiteral("&Nama file:")},
            {"QFileDialog|Files of type:", QStringLiteral("Jenis file:")},
            {"QFileDialog|Look in:", QStringLiteral("Lihat di:")},
            // Print dialog.
            {"QPrintDialog|&Print", QStringLiteral("&Cetak")},
            {"QPrintDialog|Print", QStringLiteral("Cetak")},
            {"QPrintDialog|&Options >>", QStringLiteral("&Pilihan >>")},
            {"QPrintDialog|&Options <<", QStringLiteral("&Pilihan <<")},
            {"QPrintDialog|Print to File (PDF)", QStringLiteral("Cetak ke File (PDF)")},
        };
        // A pair not in the table yields an empty string, which leaves the text to the next
        // installed translator or, failing that, to the source text itself.
        return texts.value(QByteArray(context) + '|' + sourceText);
    }
};

}  // namespace

QTranslator* installDialogLanguage(const QLocale& locale, QObject* owner) {
    // Parented to owner from the start, so the one that is kept needs no further ownership step.
    auto* qt = new QTranslator(owner);
    // Debian ships a file for some languages that translates nothing of the dialogs (the
    // English one): only a file that names the buttons counts.
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
        !qt->translate("QPlatformTheme", "&Yes").isEmpty()) {
        // Only a file that both loaded and names the Yes button gets here.
        QCoreApplication::installTranslator(qt);
        return qt;
    }
    // Deleted at once, so a rejected translator does not linger under owner until owner is
    // destroyed.
    delete qt;
    // On this path the built-in table is installed whatever the locale, so dialogs still read in
    // the program's language where the system has no usable Qt translation.
    auto* own = new OwnDialogTexts(owner);
    QCoreApplication::installTranslator(own);
    return own;
}

}  // namespace zun::ui
