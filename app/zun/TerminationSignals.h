#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>

namespace zun {

// SIGTERM and SIGINT (a logout, a shutdown, Ctrl+C) end the program the way its own exits
// do: the handler only writes a byte to a pipe, and the event loop then runs onSignal, so
// the race screen can store its record's closing status before the program goes.
class TerminationSignals : public QObject {
  public:
    explicit TerminationSignals(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TerminationSignals() override;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program as before).
    bool installed() const { return notifier_ != nullptr; }

  private:
    std::function<void()> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zun
