// The administrator's screen rendering its logic's state.
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "ui/AdminWidget.h"
#include "ui/QuietRendering.h"

namespace zun::ui {
namespace {

void setChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

void setText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        const QSignalBlocker block(box);
        box->setText(text);
    }
}

}  // namespace

void AdminWidget::render() {
    QuietRendering quiet(rendering_);
    const auto& s = logic_.state();
    setWindowTitle(s.title.isEmpty() ? QStringLiteral("Kontrol Paket") : s.title);
    Frame2_->setTitle(s.sessionCaption.isEmpty()
                          ? QStringLiteral("Sesi Lomba")
                          : QStringLiteral("Sesi Lomba  ") + s.sessionCaption);
    setText(Text2_, s.raceDate);
    {
        const QSignalBlocker block(txt_sirkuit_);
        QStringList shown;
        for (int i = 0; i < txt_sirkuit_->count(); ++i)
            shown << txt_sirkuit_->itemText(i);
        if (shown != s.circuitCodes) {
            txt_sirkuit_->clear();
            txt_sirkuit_->addItems(s.circuitCodes);
        }
        txt_sirkuit_->setCurrentIndex(static_cast<int>(s.circuitCodes.indexOf(s.circuitCode)));
    }
    setText(txt_koderace_, s.raceCode);
    txt_koderace_->setReadOnly(s.raceCodeReadOnly);
    setChecked(Check3_, s.autoRaceCode);
    setText(txt_durasi_, s.minutesText);
    setText(txt_maxsalah_, s.maxWrongText);
    setText(txt_maxbypass_, s.maxSkipText);

    setText(Text1_, QDir::toNativeSeparators(s.modelListFile));
    {
        const QSignalBlocker block(List1_);
        QStringList shown;
        for (int i = 0; i < List1_->count(); ++i)
            shown << List1_->item(i)->text();
        if (shown != s.modelCodes) {
            List1_->clear();
            List1_->addItems(s.modelCodes);
        }
        List1_->setCurrentRow(s.chosenModel);
    }
    setText(Text3_, s.modelCountText);
    setChecked(Check1_, s.autoRotation);
    setChecked(chkserentak_, s.sameTimeForAll);
    setChecked(chkacak_, s.shuffledRotation);
    chkserentak_->setEnabled(s.rotationOptionsEnabled);
    chkacak_->setEnabled(s.rotationOptionsEnabled);
    setText(timelimit_, s.modelMinutesText);
    timelimit_->setReadOnly(s.modelMinutesLocked);
    timelimit_->setStyleSheet(s.modelMinutesForAll
                                  ? QStringLiteral("QLineEdit { background: rgb(0, 255, 0); }")
                                  : QString());
    for (size_t i = 0; i < info_.size(); ++i) {
        info_[i]->setText(QStringLiteral(": ") + s.info[i]);
    }

    lbl_pengguna_->setText(logic_.greeting());
    setChecked(chkpantau_, s.watchingGroup);
    const admin::GroupControls group = logic_.groupControls();
    chkpantau_->setEnabled(group.watching);
    pause_->setEnabled(group.raceControl);
    resume_->setEnabled(group.raceControl);
    stop_->setEnabled(group.raceControl);
    rejoin_->setEnabled(group.rejoin);
    showRace_->setEnabled(group.showRace);
    setChecked(Check2_, s.deleteChosenRow);
    Check2_->setEnabled(s.deleteChosenRowEnabled);
    cmdHAPUS_->setEnabled(logic_.deleteAllEnabled());
    syncTimers();
}

}  // namespace zun::ui
