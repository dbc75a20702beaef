#pragma once

#include <functional>
#include <optional>

namespace zun {

// A screen command whose answer comes from the database gateway. A repeat while one is on its
// way is ignored. When the answer arrives before the command returns (a synchronous gateway)
// the command returns its result; an answer arriving later hands it to `answered`, after
// which the view renders the state again and acts on the result (a screen's route, a save's
// outcome). R's value-initialised value means "nothing decided yet".
template <typename R>
class PendingCommand {
  public:
    // Receives the result of an answer that came after its command returned.
    std::function<void(R)> answered;

    bool busy() const { return busy_; }

    // Starts a command; false (ignore the command) while another is on its way.
    bool start() {
        if (busy_) {
            return false;
        }
        busy_ = true;
        inCommand_ = true;
        decided_.reset();
        return true;
    }

    // The answer has decided where to go.
    void finish(R result) {
        busy_ = false;
        if (inCommand_) {
            decided_ = result;
        } else if (answered) {
            answered(result);
        }
    }

    // What the command returns once it has asked: the result when already decided, else
    // pendingValue.
    R returned(R pendingValue = R{}) {
        inCommand_ = false;
        const R result = decided_.value_or(pendingValue);
        decided_.reset();
        return result;
    }

  private:
    bool busy_ = false;
    bool inCommand_ = false;
    std::optional<R> decided_;
};

}  // namespace zun
