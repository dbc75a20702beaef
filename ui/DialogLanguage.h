#pragma once

#include <QLocale>

class QObject;
class QTranslator;

namespace zun::ui {

// Makes Qt's own dialogs and buttons (message boxes, input, file and print dialogs) speak
// the user's language: Qt's translation for the locale when the system has one, else the
// program's own language, so a box reads "Ya" / "Tidak", "Batal", "Simpan". Installs the
// translator in the application and returns it, owned by owner (destroying it uninstalls it).
QTranslator* installDialogLanguage(const QLocale& locale, QObject* owner);

}  // namespace zun::ui
