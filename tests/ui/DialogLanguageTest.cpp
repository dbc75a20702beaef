/*
 * Checks which language the standard message, input, file and print dialogs use for their buttons
 * once installDialogLanguage has put a translator in place for a locale. buttonsOf queues a
 * zero-delay timer and then calls show(); show() blocks in the box's modal loop, the timer fires
 * inside that loop, records the sorted button texts and closes the box. The translator lives in a
 * unique_ptr, and destroying it restores Qt's own texts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <memory>

#include "ui/BoxMessages.h"
#include "ui/ClassResultsPrinting.h"
#include "ui/DialogLanguage.h"

namespace zun::testing {
namespace {

// The button texts of the modal window open now, without their "&" marks, sorted.
QStringList modalButtonTexts() {
    // With no modal window open, an empty list is returned, which makes any expected-buttons check
    // fail.
    QStringList texts;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        return texts;
    }
    for (auto* box : modal->findChildren<QDialogButtonBox*>()) {
        for (QAbstractButton* b : box->buttons()) {
            // Mnemonic '&' marks are removed, and the list is sorted so that the button order,
            // which depends on the platform, does not matter.
            texts << b->text().remove(QLatin1Char('&'));
        }
    }
    texts.sort();
    return texts;
}

// Runs show() with a box open, records its buttons, then closes it with Escape.
QStringList buttonsOf(const std::function<void()>& show) {
    QStringList seen;
    // A zero-delay timer fires only once an event loop runs, which here means inside the modal
    // loop that show() enters, so seen is filled before show() returns.
    QTimer::singleShot(0, [&seen] {
        seen = modalButtonTexts();
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    show();
    return seen;
}

TEST(DialogLanguage, withoutAQtTranslationTheBoxesNameTheirButtonsInTheProgramsLanguage) {
    // Debian ships no Indonesian translation of Qt.
    const std::unique_ptr<QTranslator> installed(
        ui::installDialogLanguage(QLocale(QLocale::Indonesian, QLocale::Indonesia), nullptr));
    ui::BoxMessages messages;
    EXPECT_EQ(buttonsOf([&] { messages.askYesNo("Apakah?", "Tanya", MessageIcon::Question); }),
              (QStringList{"Tidak", "Ya"}));
    EXPECT_EQ(buttonsOf([&] { messages.show("Info", "Informasi", MessageIcon::Information); }),
              QStringList{"OK"});
    EXPECT_EQ(buttonsOf([&] { messages.inputBox("Nama", "Isi", ""); }),
              (QStringList{"Batal", "OK"}));

    // The non-native dialog is made of Qt widgets, so its QDialogButtonBox can be found and its
    // texts go through the installed translator.
    QFileDialog save(nullptr, "Simpan Hasil Kelas");
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(buttonsOf([&] { save.exec(); }), (QStringList{"Batal", "Simpan"}));

    // It starts as true, so a false afterwards proves the call returned false when the dialog was
    // closed.
    bool printed = true;
    const QStringList print =
        buttonsOf([&] { printed = ui::printClassResults("<p>Hasil</p>", nullptr); });
    EXPECT_TRUE(print.contains("Cetak")) << print.join(", ").toStdString();
    EXPECT_TRUE(print.contains("Batal")) << print.join(", ").toStdString();
    EXPECT_FALSE(printed);  // closed without printing
}

TEST(DialogLanguage, anEnglishSystemGetsTheProgramsLanguageToo) {
    const std::unique_ptr<QTranslator> installed(
        ui::installDialogLanguage(QLocale(QLocale::English, QLocale::UnitedStates), nullptr));
    ui::BoxMessages messages;
    EXPECT_EQ(buttonsOf([&] { messages.askYesNo("Apakah?", "Tanya", MessageIcon::Question); }),
              (QStringList{"Tidak", "Ya"}));
}

TEST(DialogLanguage, aLanguageQtIsTranslatedIntoGetsQtsOwnTranslation) {
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Without Qt's German catalogue, the German test has nothing to check against.
    if (!QFileInfo::exists(dir + "/qtbase_de.qm")) {
        GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
    }
    const std::unique_ptr<QTranslator> installed(
        ui::installDialogLanguage(QLocale(QLocale::German, QLocale::Germany), nullptr));
    ui::BoxMessages messages;
    // Sorted, the German pair reads "Ja" before "Nein".
    EXPECT_EQ(buttonsOf([&] { messages.askYesNo("Apakah?", "Tanya", MessageIcon::Question); }),
              (QStringList{"Ja", "Nein"}));
}

TEST(DialogLanguage, removingTheTranslationBringsQtsTextsBack) {
    ui::BoxMessages messages;
    {
        // The inner scope destroys the translator before the box opens, which is why the defaults
        // expected below are the English texts.
        const std::unique_ptr<QTranslator> installed(
            ui::installDialogLanguage(QLocale(QLocale::Indonesian), nullptr));
    }
    EXPECT_EQ(buttonsOf([&] { messages.askYesNo("Apakah?", "Tanya", MessageIcon::Question); }),
              (QStringList{"No", "Yes"}));
}

}  // namespace
}  // namespace zun::testing
