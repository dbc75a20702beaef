/*
 * Counts open browser connections in total and per address; admit checks both limits before
 * counting anything, and release undoes one count, dropping addresses that reach zero.
 */
#include "web/ConnectionCap.h"

namespace zun::web {

QString ConnectionCap::refusalText() {
    return QStringLiteral(
        "Terlalu banyak sambungan ke server lomba. Tutup halaman lomba yang "
        "lain, lalu coba lagi.");
}

bool ConnectionCap::admit(const QString& address) {
    // operator[] inserts a zero entry for a new address, so a refused first connection removes it
    // again below.
    int& fromAddress = byAddress_[address];
    if (open_ >= limits_.total || fromAddress >= limits_.perAddress) {
        if (fromAddress == 0) {
            byAddress_.remove(address);
        }
        return false;
    }
    ++fromAddress;
    ++open_;
    return true;
}

void ConnectionCap::release(const QString& address) {
    const auto it = byAddress_.find(address);
    // An address with no count is ignored, leaving open_ unchanged.
    if (it == byAddress_.end()) {
        return;
    }
    --open_;
    if (--it.value() == 0) {
        byAddress_.erase(it);
    }
}

}  // namespace zun::web
