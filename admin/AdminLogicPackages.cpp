// Package setting files, model selection and automatic model rotation.
#include <QDir>
#include <QFileInfo>

#include "admin/AdminLogic.h"
#include "admin/PackageFiles.h"
#include "admin/Rotation.h"
#include "config/Ini.h"
#include "config/LeadingNumber.h"
#include "questions/ModelCode.h"
#include "store/AdminStore.h"

namespace zun::admin {

void AdminLogic::cekadafilekonfig() {
    const QString settings = settingsFilePath(deps_.home);
    if (!QFileInfo::exists(settings)) {
        tulistxt();
        simpanfilekonfig();
    }
    // The list path is read after any rewrite above. An empty path, or a path that names a folder
    // or no file, counts as lost.
    const QString list = readPackageSettings(settings).listPath;
    if (!list.isEmpty() && QFileInfo(list).isFile()) {
        bacasettingpaket();
    } else {
        // A lost list is replaced by the default one.
        tulistxt();
        simpanfilekonfig();
        bacasettingpaket();
    }
}

// Writes the default model list under home. On failure it shows the path in native separators and
// returns false. The callers in this file go on to write and read the settings either way.
bool AdminLogic::tulistxt() {
    if (!writeDefaultModelList(deps_.home)) {
        deps_.messages.show(QStringLiteral("File Model Soal Tidak Dapat Ditulis: ") +
                                QDir::toNativeSeparators(defaultModelListPath(deps_.home)),
                            QStringLiteral("Perhatian"), MessageIcon::Critical);
        return false;
    }
    return true;
}

// Always records the default list path with the current texts of the boxes. simpanfilekonfigmanual
// differs only in keeping s_.modelListFile, so a chosen list is remembered only through that path.
void AdminLogic::simpanfilekonfig() {
    writePackageSettings(settingsFilePath(deps_.home),
                         {defaultModelListPath(deps_.home), s_.minutesText, s_.maxWrongText,
                          s_.maxSkipText, s_.modelMinutesText});
}

void AdminLogic::simpanfilekonfigmanual() {
    writePackageSettings(
        settingsFilePath(deps_.home),
        {s_.modelListFile, s_.minutesText, s_.maxWrongText, s_.maxSkipText, s_.modelMinutesText});
}

// The list is loaded first, because loadtxt selects model 0 and emits. The number boxes are then
// filled from the file. setTimelimit turns an empty rotation minutes value into "1".
void AdminLogic::bacasettingpaket() {
    const PackageSettings settings = readPackageSettings(settingsFilePath(deps_.home));
    s_.modelListFile = settings.listPath;
    loadtxt();
    s_.minutesText = settings.minutes;
    s_.maxWrongText = settings.maxWrong;
    s_.maxSkipText = settings.maxBypass;
    setTimelimit(settings.rotationMinutes);
    emit stateChanged();
}

// On an unreadable file nothing in the state changes. Otherwise chosenModel is reset to -1, so an
// empty list leaves no selection and no package request. A list of three codes selects index 0 and
// shows "3".
bool AdminLogic::loadtxt() {
    const auto codes = readModelList(s_.modelListFile);
    if (!codes) {
        deps_.messages.show(
            QStringLiteral("File Model Soal Tidak Dapat Dibuka: ") + s_.modelListFile,
            QStringLiteral("Perhatian"), MessageIcon::Critical);
        return false;
    }
    s_.modelCodes = *codes;
    s_.chosenModel = -1;
    if (!s_.modelCodes.isEmpty()) {
        selectModel(0);
    }
    s_.modelCountText = QString::number(s_.modelCodes.size());
    emit stateChanged();
    return true;
}

void AdminLogic::simpan() {
    // No selection, or an index left over from a longer list, stores nothing.
    if (s_.chosenModel < 0 || s_.chosenModel >= s_.modelCodes.size()) {
        return;
    }
    // Fields are separated by '#'. Field 0 becomes the package code, and fields 1 and 2 pass
    // through leadingNumberWithExponent. A code like "A#1#2" has three fields and is skipped.
    const QStringList fields = s_.modelCodes.at(s_.chosenModel).split(QLatin1Char('#'));
    // A malformed code leaves the stored package as it was.
    if (fields.size() < 4) {
        return;
    }
    // The latest selection is what counts: a newer one replaces an older still waiting.
    db_.ask<store::PackageResult>(
        QStringLiteral("package"),
        store::selectPackage(fields[0], config::leadingNumberWithExponent(fields[1]),
                             config::leadingNumberWithExponent(fields[2])),
        [this, code = fields[0]](const store::Answer<store::PackageResult>& a) {
            if (!a.outcome.done()) {
                return;  // silent: the next selection or rotation tries again
            }
            if (a.value == store::PackageResult::NoSinglePackageRow) {
                deps_.messages.show(QStringLiteral("Periksa Kembali Tabel Paket"),
                                    QStringLiteral("Perhatian"), MessageIcon::Critical);
                return;
            }
            // The package code used by later enrolments changes only here, after the database
            // accepted the selection.
            deps_.app.currentPackageCode = code;
        });
}

void AdminLogic::describeSelected() {
    if (s_.chosenModel < 0 || s_.chosenModel >= s_.modelCodes.size()) {
        return;
    }
    // The current info texts go in as the previous description, and every one of them is replaced
    // by the result. Any error message is shown after the texts are updated.
    questions::Description previous;
    for (size_t i = 0; i < s_.info.size(); ++i) {
        previous.texts[i] = s_.info[i].toStdString();
    }
    const questions::DescriptionResult described =
        questions::konversiku(s_.modelCodes.at(s_.chosenModel).toStdString(), previous);
    for (size_t i = 0; i < s_.info.size(); ++i) {
        s_.info[i] = QString::fromStdString(described.description.texts[i]);
    }
    if (described.error) {
        const auto& e = *described.error;
        deps_.messages.show(QString::fromStdString(e.text),
                            e.title ? QString::fromStdString(*e.title) : QString(),
                            messageIcon(e.icon));
    }
}

void AdminLogic::selectModel(int index) {
    if (index < 0 || index >= s_.modelCodes.size()) {
        return;
    }
    // simpan runs before the description, so the database request is on its way even if describing
    // shows an error.
    s_.chosenModel = index;
    simpan();
    describeSelected();
    emit stateChanged();
}

void AdminLogic::pickModel(int index) {
    // modelListLocked is set while automatic rotation runs, so only tickRotation changes the model
    // then.
    if (s_.modelListLocked) {
        emit stateChanged();  // the widget puts the selection back
        return;
    }
    selectModel(index);
}

void AdminLogic::chooseModelList() {
    const QString folder = packageFolder(deps_.home);
    const bool hasFiles = !QDir(folder).entryList(QDir::Files).isEmpty();
    // Without a chooseFile dependency the result is empty and is handled like a cancelled dialog.
    // The package folder is offered only when it already holds files.
    const QString chosen = deps_.chooseFile
                               ? deps_.chooseFile(hasFiles ? folder : deps_.home,
                                                  QStringLiteral("Text Files(*.txt)|*.txt"))
                               : QString();
    const QString previous = s_.modelListFile;
    if (chosen.trimmed().isEmpty()) {
        // A cancelled choice reloads the list named in the settings file, which drops any unsaved
        // in-memory path.
        s_.modelListFile = readPackageSettings(settingsFilePath(deps_.home)).listPath;
        loadtxt();
    } else {
        s_.modelListFile = chosen;
        if (loadtxt()) {
            simpanfilekonfigmanual();
        } else {
            s_.modelListFile = previous;  // an unreadable file is not remembered
        }
    }
    // This is set again when loadtxt failed, so the count matches the kept list.
    s_.modelCountText = QString::number(s_.modelCodes.size());
    emit stateChanged();
}

void AdminLogic::setAutoRotation(bool checked) {
    if (checked) {
        // The options are enabled before the empty-list check. They stay enabled even though
        // automatic rotation is then refused.
        s_.rotationOptionsEnabled = true;
        if (s_.modelCodes.isEmpty()) {
            deps_.messages.show(QStringLiteral("Loading File Soal Terlebih Dahulu"),
                                QStringLiteral("Perhatian"), MessageIcon::Critical);
            s_.autoRotation = false;
            emit stateChanged();
            return;
        }
        s_.autoRotation = true;
        s_.rotationTicking = true;
        s_.modelListLocked = true;
    } else {
        s_.autoRotation = false;
        // Unchecking clears every rotation option and unlocks both the minutes box and the model
        // list.
        s_.sameTimeForAll = false;
        s_.shuffledRotation = false;
        s_.rotationOptionsEnabled = false;
        s_.modelMinutesForAll = false;
        // The minutes box was locked by the rotation; give it back to the administrator.
        s_.modelMinutesLocked = false;
        s_.rotationTicking = false;
        s_.modelListLocked = false;
    }
    emit stateChanged();
}

void AdminLogic::setSameTimeForAll(bool checked) {
    // "Wkt Serentak" can only be on while the rotation options are enabled. The minutes-for-all
    // flag follows it.
    s_.sameTimeForAll = checked && s_.rotationOptionsEnabled;
    s_.modelMinutesForAll = s_.sameTimeForAll;
    emit stateChanged();
}

void AdminLogic::tickRotation() {
    if (!s_.rotationTicking) {
        return;
    }
    // rotationStep gets the tick count, the index, the codes, the selection, both options, the
    // minutes text and the random source. It returns the new count, the minutes text, its lock,
    // and optionally a model to select.
    const RotationStep step =
        rotationStep({s_.rotationTicks, s_.rotationIndex, s_.modelCodes, s_.chosenModel,
                      s_.sameTimeForAll, s_.shuffledRotation, s_.modelMinutesText},
                     deps_.random);
    s_.rotationTicks = step.ticks;
    // The title is built before a selection resets the ticks, so it shows the count reached on
    // this tick.
    s_.title = QString::number(s_.rotationTicks) + QStringLiteral(" acak:") +
               QString::number(s_.rotationIndex);
    s_.modelMinutesText = step.minutes;
    s_.modelMinutesLocked = step.minutesLocked;
    if (step.select) {
        s_.rotationIndex = step.index;
        selectModel(*step.select);
        // The reset comes after selectModel, so the next period counts from zero.
        s_.rotationTicks = 0;
    }
    emit stateChanged();
}

}  // namespace zun::admin
