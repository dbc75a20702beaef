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

bool AdminLogic::tulistxt() {
    if (!writeDefaultModelList(deps_.home)) {
        deps_.messages.show(QStringLiteral("File Model Soal Tidak Dapat Ditulis: ") +
                                QDir::toNativeSeparators(defaultModelListPath(deps_.home)),
                            QStringLiteral("Perhatian"), MessageIcon::Critical);
        return false;
    }
    return true;
}

void AdminLogic::simpanfilekonfig() {
    writePackageSettings(settingsFilePath(deps_.home),
                         {defaultModelListPath(deps_.home), s_.txt_durasi, s_.txt_maxsalah,
                          s_.txt_maxbypass, s_.timelimit});
}

void AdminLogic::simpanfilekonfigmanual() {
    writePackageSettings(settingsFilePath(deps_.home), {s_.Text1, s_.txt_durasi, s_.txt_maxsalah,
                                                        s_.txt_maxbypass, s_.timelimit});
}

void AdminLogic::bacasettingpaket() {
    const PackageSettings settings = readPackageSettings(settingsFilePath(deps_.home));
    s_.Text1 = settings.listPath;
    loadtxt();
    s_.txt_durasi = settings.minutes;
    s_.txt_maxsalah = settings.maxWrong;
    s_.txt_maxbypass = settings.maxBypass;
    setTimelimit(settings.rotationMinutes);
    emit stateChanged();
}

bool AdminLogic::loadtxt() {
    const auto codes = readModelList(s_.Text1);
    if (!codes) {
        deps_.messages.show(QStringLiteral("File Model Soal Tidak Dapat Dibuka: ") + s_.Text1,
                            QStringLiteral("Perhatian"), MessageIcon::Critical);
        return false;
    }
    s_.List1 = *codes;
    s_.List1Index = -1;
    if (!s_.List1.isEmpty()) {
        selectModel(0);
    }
    s_.Text3 = QString::number(s_.List1.size());
    emit stateChanged();
    return true;
}

void AdminLogic::simpan() {
    if (s_.List1Index < 0 || s_.List1Index >= s_.List1.size()) {
        return;
    }
    const QStringList fields = s_.List1.at(s_.List1Index).split(QLatin1Char('#'));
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
            deps_.app.currentPackageCode = code;
        });
}

void AdminLogic::describeSelected() {
    if (s_.List1Index < 0 || s_.List1Index >= s_.List1.size()) {
        return;
    }
    questions::Description previous;
    for (size_t i = 0; i < s_.info.size(); ++i) {
        previous.texts[i] = s_.info[i].toStdString();
    }
    const questions::DescriptionResult described =
        questions::konversiku(s_.List1.at(s_.List1Index).toStdString(), previous);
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
    if (index < 0 || index >= s_.List1.size()) {
        return;
    }
    s_.List1Index = index;
    simpan();
    describeSelected();
    emit stateChanged();
}

void AdminLogic::pickModel(int index) {
    if (s_.List1Locked) {
        emit stateChanged();  // the widget puts the selection back
        return;
    }
    selectModel(index);
}

void AdminLogic::cmdload() {
    const QString folder = packageFolder(deps_.home);
    const bool hasFiles = !QDir(folder).entryList(QDir::Files).isEmpty();
    const QString chosen = deps_.chooseFile
                               ? deps_.chooseFile(hasFiles ? folder : deps_.home,
                                                  QStringLiteral("Text Files(*.txt)|*.txt"))
                               : QString();
    const QString previous = s_.Text1;
    if (chosen.trimmed().isEmpty()) {
        s_.Text1 = readPackageSettings(settingsFilePath(deps_.home)).listPath;
        loadtxt();
    } else {
        s_.Text1 = chosen;
        if (loadtxt()) {
            simpanfilekonfigmanual();
        } else {
            s_.Text1 = previous;  // an unreadable file is not remembered
        }
    }
    s_.Text3 = QString::number(s_.List1.size());
    emit stateChanged();
}

void AdminLogic::setCheck1(bool checked) {
    if (checked) {
        s_.rotationOptionsEnabled = true;
        if (s_.List1.isEmpty()) {
            deps_.messages.show(QStringLiteral("Loading File Soal Terlebih Dahulu"),
                                QStringLiteral("Perhatian"), MessageIcon::Critical);
            s_.Check1 = false;
            emit stateChanged();
            return;
        }
        s_.Check1 = true;
        s_.Timer1 = true;
        s_.List1Locked = true;
    } else {
        s_.Check1 = false;
        s_.chkserentak = false;
        s_.chkacak = false;
        s_.rotationOptionsEnabled = false;
        s_.timelimitGreen = false;
        // The minutes box was locked by the rotation; give it back to the administrator.
        s_.timelimitLocked = false;
        s_.Timer1 = false;
        s_.List1Locked = false;
    }
    emit stateChanged();
}

void AdminLogic::setChkserentak(bool checked) {
    s_.chkserentak = checked && s_.rotationOptionsEnabled;
    s_.timelimitGreen = s_.chkserentak;
    emit stateChanged();
}

void AdminLogic::tickTimer1() {
    if (!s_.Timer1) {
        return;
    }
    const RotationStep step =
        rotationStep({s_.rotationTicks, s_.rotationIndex, s_.List1, s_.List1Index, s_.chkserentak,
                      s_.chkacak, s_.timelimit},
                     deps_.random);
    s_.rotationTicks = step.ticks;
    s_.title = QString::number(s_.rotationTicks) + QStringLiteral(" acak:") +
               QString::number(s_.rotationIndex);
    s_.timelimit = step.minutes;
    s_.timelimitLocked = step.minutesLocked;
    if (step.select) {
        s_.rotationIndex = step.index;
        selectModel(*step.select);
        s_.rotationTicks = 0;
    }
    emit stateChanged();
}

}  // namespace zun::admin
