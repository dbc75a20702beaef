#pragma once

#include <netinet/in.h>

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
    // Listens on a free loopback port and forwards to 127.0.0.1:targetPort. fromAddress: the
    // loopback address its connections to the target come from ("127.0.0.2": the server sees
    // a client of another host of the class); null: the system's choice.
    explicit LoopbackRelay(int targetPort, const char* fromAddress = nullptr);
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
    in_addr_t from_ = 0;  // network order; 0: any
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
