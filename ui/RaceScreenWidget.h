#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

#include "race/RaceLogic.h"
#include "race/RaceState.h"
#include "race/RaceTimer.h"
#include "ui/LayoutScaling.h"

class QFrame;
class QMessageBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace zun::gauge {
class ucDashboard;
}

namespace zun::ui {

class CircuitView;

// The race screen "Form1" (its object name), which a participant races on, laid out for
// 800 x 600 and scaled to the display. It renders the race logic's state, owns the seven
// timers (started and stopped as the logic's state says) and forwards the answer box's
// typing, Enter and Down arrow and the "X" button to the logic. While a message box of the
// logic is open the timers hold.
class RaceScreenWidget : public QWidget {
    Q_OBJECT
  public:
    explicit RaceScreenWidget(race::RaceLogic& logic, QWidget* parent = nullptr);
    ~RaceScreenWidget() override;

    // Opens the screen: adapts it to the display (aturresolusi; display overrides the size
    // of the screen the window is on), loads the logic and starts the timers it asks for.
    void load(std::optional<QSize> display = std::nullopt);
    // Only adapts the screen to the display, for a state the logic was given ready-made
    // (RaceLogic::stage: previews and the view's tests).
    void fitDisplay(std::optional<QSize> display = std::nullopt) { aturresolusi(display); }

    // What a timer's timeout runs: the logic's tick, unless a message box is open or another
    // tick is still running (then the tick is skipped).
    void tick(race::RaceTimer which);

    // Draws the logic's current state into the elements and starts or stops the timers.
    void render();

    // Elements, for the tests and the screenshots.
    QLineEdit* answerBox() const { return answerBox_; }
    QTimer* timer(race::RaceTimer which) const;
    CircuitView* circuit() const { return circuitView_; }
    gauge::ucDashboard* dial() const { return gauge_; }
    QListWidget* standings() const { return standingsList_; }
    QLabel* element(const QString& name) const;

    // The size the screen is laid out for.
    static QSize designSize() { return {kDesignWidth, kDesignHeight}; }

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build();
    void aturresolusi(std::optional<QSize> display);
    void aturresize();
    void syncTimers(const race::RaceTimers& timers);
    void renderCircuit(const race::RaceScreenState& s);
    void renderStandings(const race::RaceScreenState& s);
    void renderGauge(const race::RaceScreenState& s);
    void renderQuestion(const race::RaceScreenState& s);
    void renderPauseMessage(const race::RaceScreenState& s);
    void layoutQuestionRow();

    race::RaceLogic& logic_;
    std::unique_ptr<ScreenScaler> scaler_;
    ResizeTracker resizeTracker_;
    double fontScale_ = 1.0;  // product of the font factors applied so far
    QString resolutionNotice_;
    bool inTick_ = false;
    bool closing_ = false;
    std::array<QTimer*, race::kRaceTimers.size()> timers_{};
    std::vector<race::StandingsLine> shownStandings_;
    // The pause message: a box that does not block the timers, so the resume closes it.
    QPointer<QMessageBox> pauseBox_;
    bool pauseDismissed_ = false;  // closed by the participant during this pause
    double fedNeedle_ = -1;
    bool gaugeFed_ = false;

    QFrame* header_ = nullptr;
    QLabel* colour_ = nullptr;
    QLabel* nameLabel_ = nullptr;
    QLabel* participantIdLabel_ = nullptr;
    QLabel* classLabel_ = nullptr;
    QLabel* packageLabel_ = nullptr;
    QLabel* lengthLabel_ = nullptr;
    QLabel* connection_ = nullptr;
    QPushButton* closeButton_ = nullptr;
    QLabel* firstOperand_ = nullptr;
    QLabel* operator_ = nullptr;
    QLabel* secondOperand_ = nullptr;
    QLabel* equalsSign_ = nullptr;
    QLineEdit* answerBox_ = nullptr;
    QLabel* afterAnswer_ = nullptr;
    QLabel* watchNote_ = nullptr;  // in place of the question on the teacher's view
    QLabel* remainingLabel_ = nullptr;
    QLabel* elapsedLabel_ = nullptr;
    QLabel* correctLabel_ = nullptr;
    QLabel* wrongLabel_ = nullptr;
    QLabel* skippedLabel_ = nullptr;
    QLabel* speedLabel_ = nullptr;
    QLabel* positionLabel_ = nullptr;
    QListWidget* standingsList_ = nullptr;
    CircuitView* circuitView_ = nullptr;
    gauge::ucDashboard* gauge_ = nullptr;
};

}  // namespace zun::ui
