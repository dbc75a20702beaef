#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zun::admin {

// The remembered session defaults: settingpaket.txt, section "DATA".
struct PackageSettings {
    QString listPath;         // "Paket Soal"
    QString minutes;          // "Durasi"
    QString maxWrong;         // "maxsalah"
    QString maxBypass;        // "maxbypass"
    QString rotationMinutes;  // "timelimit"
};

// home/settingpaket.txt
QString settingsFilePath(const QString& home);
// home/paket
QString packageFolder(const QString& home);
// home/paket/modelsoal.txt
QString defaultModelListPath(const QString& home);

// The eight model codes of the default list, in their order.
QStringList defaultModelCodes();

// Writes the default list (tulistxt) as CR LF lines, creating the paket folder when missing.
// False when the folder or the file cannot be written.
bool writeDefaultModelList(const QString& home);

// Writes the five keys in their order. False when the file cannot be written.
bool writePackageSettings(const QString& path, const PackageSettings& s);

// Reads the five keys; missing ones read as empty text.
PackageSettings readPackageSettings(const QString& path);

// The non-empty lines of a model list file in their order (CR LF or LF line ends);
// nullopt when the file cannot be opened.
std::optional<QStringList> readModelList(const QString& path);

}  // namespace zun::admin
