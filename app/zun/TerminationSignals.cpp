/*
 * Turns SIGTERM and SIGINT into a callback on the Qt event loop through a pipe. The handler only
 * writes a byte to the pipe. A QSocketNotifier on the read end drains the pipe and runs onSignal.
 * The pipe ends live at file scope, so one instance at a time owns them. The destructor restores
 * the default handlers and closes the pipe.
 */
#include "TerminationSignals.h"

#include <fcntl.h>
#include <unistd.h>
#include <csignal>

namespace zun {
namespace {

// At file scope because a C signal handler receives no object to reach the write end through.
int pipeEnds[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
    const char byte = 1;
    // Only async-signal-safe calls here; a full pipe means a byte is already waiting.
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &byte, 1);
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    // O_NONBLOCK means the handler never blocks on a full pipe and the drain loop never blocks on
    // an empty one. On failure notifier_ stays null, so installed() is false.
    if (::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char buffer[16];
        // All waiting bytes are drained, so several signals close together give one callback.
        while (::read(pipeEnds[0], buffer, sizeof buffer) > 0) {
        }
        if (onSignal_) {
            onSignal_();
        }
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignals::~TerminationSignals() {
    // A null notifier means nothing was installed, so there is nothing to undo.
    if (notifier_ == nullptr) {
        return;
    }
    // The default handlers come back before the pipe closes, so a late signal never writes to a
    // closed descriptor.
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

}  // namespace zun
