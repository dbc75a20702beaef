/*
 * Forwards TCP connections from a kernel-chosen loopback port to a target port, so a test can
 * freeze the traffic without closing anything. An acceptor thread polls the listener and, for each
 * accepted client, opens a second connection to the target, optionally from a chosen source
 * address, then starts two pump threads, one per direction. Every loop rereads the shared atomics
 * `paused_` and `stopping_` at least once per `kPollMs`, so pause, resume and destruction take
 * effect within about 50 ms. The destructor joins the acceptor, then all pumps, and closes the
 * descriptors only after that.
 */
#include "LoopbackRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zun::testing {
namespace {

// Bounds how long any loop blocks before it rechecks `stopping_` and `paused_`; it is also the
// sleep while paused.
constexpr int kPollMs = 50;

sockaddr_in loopback(int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

// `inet_addr` yields network order, matching `from_`; with null, `from_` stays 0 and no source
// bind happens.
LoopbackRelay::LoopbackRelay(int targetPort, const char* fromAddress) : target_(targetPort) {
    if (fromAddress != nullptr) {
        from_ = ::inet_addr(fromAddress);
    }
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Port 0 lets the kernel pick a free port, which `getsockname` then reads back into `port_`.
    sockaddr_in a = loopback(0);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        ::listen(listener_, 64) != 0) {
        // On failure `port_` stays 0 and no acceptor thread exists, so the destructor's
        // `joinable()` check skips the join.
        return;
    }
    socklen_t len = sizeof a;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    // Started last, so the thread sees `listener_` and `port_` already set.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackRelay::~LoopbackRelay() {
    // Each loop sees this within `kPollMs` and returns, which is what lets the joins below finish.
    stopping_ = true;
    if (acceptor_.joinable()) {
        acceptor_.join();
    }
    // The acceptor is joined first so `threads_` can no longer grow; swapping under the lock lets
    // the joins run without holding it.
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& t : threads) {
        t.join();
    }
    // Closed only after both pumps of every pair have returned, so no pump touches a closed
    // descriptor.
    for (int s : sockets_) {
        ::close(s);
    }
    ::close(listener_);
}

void LoopbackRelay::acceptLoop() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // A timeout and an error both just recheck `stopping_`; polling keeps `accept` from
        // blocking past a stop.
        if (::poll(&p, 1, kPollMs) <= 0) {
            continue;
        }
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) {
            continue;
        }
        const int server = ::socket(AF_INET, SOCK_STREAM, 0);
        // Binding before `connect` fixes the source address the target sees; port 0 in `source`
        // leaves the port to the kernel.
        if (from_ != 0) {
            sockaddr_in source{};
            source.sin_family = AF_INET;
            source.sin_addr.s_addr = from_;
            ::bind(server, reinterpret_cast<sockaddr*>(&source), sizeof source);
        }
        sockaddr_in a = loopback(target_);
        // A refused target connection drops the client at once, and the loop accepts the next one.
        if (::connect(server, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(client);
            ::close(server);
            continue;
        }
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        sockets_.push_back(server);
        threads_.emplace_back([this, client, server] { pump(client, server); });
        threads_.emplace_back([this, client, server] { pump(server, client); });
    }
}

void LoopbackRelay::pump(int from, int to) {
    char buf[16384];
    while (!stopping_) {
        if (paused_) {
            // Nothing is read, so nothing arrives and nothing is refused.
            std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            continue;
        }
        pollfd p{from, POLLIN, 0};
        if (::poll(&p, 1, kPollMs) <= 0) {
            continue;
        }
        const ssize_t n = ::recv(from, buf, sizeof buf, 0);
        // On end of stream or error, half-closing the other side's write end passes the end on,
        // while the opposite pump runs until its own side ends.
        if (n <= 0) {
            ::shutdown(to, SHUT_WR);
            return;
        }
        // `send` may take only part of the buffer, so it loops until all `n` bytes are out;
        // `MSG_NOSIGNAL` turns a closed peer into an error instead of `SIGPIPE`.
        for (ssize_t sent = 0; sent < n;) {
            const ssize_t m = ::send(to, buf + sent, static_cast<size_t>(n - sent), MSG_NOSIGNAL);
            if (m <= 0) {
                return;
            }
            sent += m;
        }
    }
}

}  // namespace zun::testing
