#include "web/LoginThrottle.h"

#include <algorithm>

namespace zun::web {

QString LoginThrottle::idKey(const QString& id) {
    // Ids compare as the database compares them: regardless of case and trailing blanks.
    QString key = id.toCaseFolded();
    while (key.endsWith(QLatin1Char(' '))) {
        key.chop(1);
    }
    return key;
}

int LoginThrottle::waitOf(Failures& f, int limit, int64_t nowMs) {
    while (!f.at.empty() && nowMs - f.at.front() > kWindowMs) {
        f.at.pop_front();
    }
    const int beyond = static_cast<int>(f.at.size()) - limit;
    if (beyond < 0) {
        return 0;
    }
    const int64_t wait = std::min<int64_t>(int64_t{1} << std::min(beyond, 6), kLongestWaitSeconds);
    const int64_t until = f.at.back() + wait * 1000;
    return until > nowMs ? static_cast<int>((until - nowMs + 999) / 1000) : 0;
}

int LoginThrottle::waitSeconds(const QString& id, const QString& address, int64_t nowMs) {
    // Entries whose failures all left the window go, so a flood of made-up ids does not
    // grow the tables for good.
    const auto waitIn = [nowMs](QHash<QString, Failures>& table, const QString& key, int limit) {
        const auto it = table.find(key);
        if (it == table.end()) {
            return 0;
        }
        const int wait = waitOf(*it, limit, nowMs);
        if (it->at.empty()) {
            table.erase(it);
        }
        return wait;
    };
    return std::max(waitIn(byId_, idKey(id), kIdFailures),
                    waitIn(byAddress_, address, kAddressFailures));
}

void LoginThrottle::failed(const QString& id, const QString& address, int64_t nowMs) {
    byId_[idKey(id)].at.push_back(nowMs);
    byAddress_[address].at.push_back(nowMs);
}

void LoginThrottle::succeeded(const QString& id) {
    byId_.remove(idKey(id));
}

}  // namespace zun::web
