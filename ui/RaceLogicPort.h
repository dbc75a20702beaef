#pragma once

#include <QObject>

#include "race/RaceLogic.h"
#include "ui/RaceScreenPort.h"

namespace zun::ui {

// The race screen port over the race logic: ticks, answer keys and closing go to the logic,
// and every stateChanged of the logic reaches the screen.
class RaceLogicPort : public RaceScreenPort {
  public:
    explicit RaceLogicPort(race::RaceLogic& logic);
    ~RaceLogicPort() override;

    const race::RaceScreenState& state() const override { return logic_.state(); }
    void load() override { logic_.load(); }
    void tick(race::RaceTimer timer) override;
    void setAnswerText(const QString& text) override { logic_.setAnswerText(text); }
    void answerKeyDown(int key) override { logic_.answerKeyDown(key); }
    void pressX() override { logic_.pressX(); }
    void close() override { logic_.close(); }
    bool messageOpen() const override { return logic_.messageOpen(); }

    race::RaceLogic& logic() { return logic_; }

  private:
    race::RaceLogic& logic_;
    QMetaObject::Connection changed_;
};

}  // namespace zun::ui
