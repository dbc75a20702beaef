#pragma once

#include <QThread>
#include <atomic>

namespace zun::testing {

// A TCP relay on loopback in a thread of its own, for a silent network drop: while paused it
// accepts connections and keeps them open but passes no byte either way, as a cable pulled
// somewhere between two machines would.
class PausableRelay : public QThread {
  public:
    explicit PausableRelay(int targetPort);
    ~PausableRelay() override;

    // The port it listens on, once started (0 until then).
    int port() const { return port_.load(); }
    void pause(bool paused) { paused_.store(paused); }

  protected:
    void run() override;

  private:
    int targetPort_;
    std::atomic<int> port_{0};
    std::atomic<bool> paused_{false};
};

}  // namespace zun::testing
