#pragma once

#include <array>
#include <cstdint>

namespace zun::web {

// How late the browser pupils' race timers fired, against the moment each was due: the
// service's own measure of whether it keeps the pace (printed when it stops, read by the
// benchmark). Whole milliseconds up to a second; later counts as a second.
class TickLateness {
  public:
    void note(int64_t lateMs) {
        const int64_t ms = lateMs < 0 ? 0 : (lateMs > kMaxMs ? kMaxMs : lateMs);
        ++counts_[static_cast<size_t>(ms)];
        ++total_;
    }
    int64_t total() const { return total_; }
    // The lateness that share (0..1) of the ticks stayed within.
    int64_t percentile(double share) const {
        const auto wanted = static_cast<int64_t>(static_cast<double>(total_) * share);
        int64_t seen = 0;
        for (size_t ms = 0; ms < counts_.size(); ++ms) {
            seen += counts_[ms];
            if (seen > wanted || seen == total_) {
                return static_cast<int64_t>(ms);
            }
        }
        return 0;
    }

  private:
    static constexpr int64_t kMaxMs = 1000;
    std::array<int64_t, kMaxMs + 1> counts_{};
    int64_t total_ = 0;
};

}  // namespace zun::web
