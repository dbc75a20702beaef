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

// Blocks the box's signals, so setting it from the state does not call its toggled handler back
// into the logic.
void setChecked(QCheckBox* box, bool checked) {
    const QSignalBlocker block(box);
    box->setChecked(checked);
}

// The box is written only when its text differs, so a box the user is typing in keeps its cursor;
// QLineEdit::setText would reset it.
void setText(QLineEdit* box, const QString& text) {
    if (box->text() != text) {
        const QSignalBlocker block(box);
        box->setText(text);
    }
}

}  // namespace

void AdminWidget::render() {
    // rendering_ is the flag the combo and list handlers check, so they ignore the changes made
    // here.
    QuietRendering quiet(rendering_);
    const auto& s = logic_.state();
    setWindowTitle(s.title.isEmpty() ? QStringLiteral("Kontrol Paket") : s.title);
    sessionBox_->setTitle(s.sessionCaption.isEmpty()
                              ? QStringLiteral("Sesi Lomba")
                              : QStringLiteral("Sesi Lomba  ") + s.sessionCaption);
    setText(raceDate_, s.raceDate);
    {
        const QSignalBlocker block(circuit_);
        QStringList shown;
        for (int i = 0; i < circuit_->count(); ++i)
            shown << circuit_->itemText(i);
        // The combo is refilled only when its items differ from the state's codes. The index comes
        // from indexOf, and -1 (a code not in the list) leaves nothing chosen.
        if (shown != s.circuitCodes) {
            circuit_->clear();
            circuit_->addItems(s.circuitCodes);
        }
        circuit_->setCurrentIndex(static_cast<int>(s.circuitCodes.indexOf(s.circuitCode)));
    }
    setText(raceCode_, s.raceCode);
    raceCode_->setReadOnly(s.raceCodeReadOnly);
    setChecked(autoRaceCode_, s.autoRaceCode);
    setText(minutes_, s.minutesText);
    setText(maxWrong_, s.maxWrongText);
    setText(maxSkipped_, s.maxSkipText);

    setText(modelListFile_, QDir::toNativeSeparators(s.modelListFile));
    {
        const QSignalBlocker block(modelCodes_);
        QStringList shown;
        for (int i = 0; i < modelCodes_->count(); ++i)
            shown << modelCodes_->item(i)->text();
        // Like the combo, the model list is rebuilt only when its texts differ, then the state's
        // chosen row is selected.
        if (shown != s.modelCodes) {
            modelCodes_->clear();
            modelCodes_->addItems(s.modelCodes);
        }
        modelCodes_->setCurrentRow(s.chosenModel);
    }
    setText(modelCount_, s.modelCountText);
    setChecked(autoRotation_, s.autoRotation);
    setChecked(sameTimeForAll_, s.sameTimeForAll);
    setChecked(shuffledRotation_, s.shuffledRotation);
    sameTimeForAll_->setEnabled(s.rotationOptionsEnabled);
    shuffledRotation_->setEnabled(s.rotationOptionsEnabled);
    setText(modelMinutes_, s.modelMinutesText);
    modelMinutes_->setReadOnly(s.modelMinutesLocked);
    // The minutes box turns green when its value holds for all models, and loses the style
    // otherwise.
    modelMinutes_->setStyleSheet(s.modelMinutesForAll
                                     ? QStringLiteral("QLineEdit { background: rgb(0, 255, 0); }")
                                     : QString());
    // Each of the six info labels gets ": " plus the matching entry of s.info.
    for (size_t i = 0; i < questionInfo_.size(); ++i) {
        questionInfo_[i]->setText(QStringLiteral(": ") + s.info[i]);
    }

    greeting_->setText(logic_.greeting());
    setChecked(watchGroup_, s.watchingGroup);
    // The group controls decide which race buttons are enabled: pause, resume and stop share one
    // flag, while rejoin and showing the race each have their own.
    const admin::GroupControls group = logic_.groupControls();
    watchGroup_->setEnabled(group.watching);
    pause_->setEnabled(group.raceControl);
    resume_->setEnabled(group.raceControl);
    stop_->setEnabled(group.raceControl);
    rejoin_->setEnabled(group.rejoin);
    showRace_->setEnabled(group.showRace);
    setChecked(deleteChosenRow_, s.deleteChosenRow);
    deleteChosenRow_->setEnabled(s.deleteChosenRowEnabled);
    deleteAll_->setEnabled(logic_.deleteAllEnabled());
    // Each render ends by syncing the host's timers with the state just shown.
    syncTimers();
}

}  // namespace zun::ui
