/*
 * Keeps one SessionRead per race code and counts its pupils. join creates the read for the first
 * pupil, and leave erases it when the count reaches zero. advance has the shared gateway deliver
 * first, then steps every open read with the same time.
 */
#include "web/SharedReads.h"

namespace zun::web {

SharedReads::SharedReads(std::unique_ptr<store::DbGateway> gateway)
    : gateway_(std::move(gateway)) {}

SharedReads::~SharedReads() {
    reads_.clear();  // the reads go before the gateway they ask
    gateway_->waitIdle(3000);
}

SessionRead& SharedReads::join(const QString& raceCode) {
    Read& r = reads_[raceCode];
    if (!r.read) {
        r.read = std::make_unique<SessionRead>(*gateway_, raceCode);
    }
    ++r.pupils;
    return *r.read;
}

void SharedReads::leave(const QString& raceCode) {
    // A leave for a code with no read does nothing.
    const auto it = reads_.find(raceCode);
    if (it != reads_.end() && --it->second.pupils <= 0) {
        reads_.erase(it);
    }
}

void SharedReads::advance(int64_t nowMs) {
    gateway_->deliver();
    for (auto& [code, r] : reads_) {
        r.read->advance(nowMs);
    }
}

SessionRead* SharedReads::readOf(const QString& raceCode) {
    const auto it = reads_.find(raceCode);
    return it == reads_.end() ? nullptr : it->second.read.get();
}

}  // namespace zun::web
