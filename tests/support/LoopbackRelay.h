#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace zun::testing {

// A TCP forwarder on loopback between a program and its database server, for silent network
// drops: paused, it keeps every connection open and accepts new ones but passes nothing on,
// as a cable pulled out would (no refusal, no reset); resumed, it forwards again.
class LoopbackRelay {
  public:
    // Listens on a free loopback port and forwards to 127.0.0.1:targetPort.
    explicit LoopbackRelay(int targetPort);
    ~LoopbackRelay();
    LoopbackRelay(const LoopbackRelay&) = delete;
    LoopbackRelay& operator=(const LoopbackRelay&) = delete;

    // 0 when it could not listen.
    int port() const { return port_; }
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }

  private:
    void acceptLoop();
    void pump(int from, int to);

    int target_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<int> sockets_;
    std::vector<std::thread> threads_;
    std::thread acceptor_;
};

}  // namespace zun::testing
