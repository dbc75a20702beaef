/*
 * Builds the frames one browser is sent, and replays them as the page does. next compares the
 * session's waiting view, race values, track and lists against copies kept from the frames sent
 * before. It sends only the differences, as a delta numbered after the last frame, and updates the
 * copies it sent. fullFrame resends everything and resets every copy. applyFrame merges a delta
 * into the state built so far.
 */
#include "web/ViewFrames.h"

#include <QJsonArray>
#include <algorithm>

#include "web/PupilSession.h"
#include "web/RaceView.h"

namespace zun::web {

namespace {

const QString kT = QStringLiteral("t");
const QString kV = QStringLiteral("v");
const QString kRace = QStringLiteral("race");
const QString kWaiting = QStringLiteral("waiting");
const QString kLists = QStringLiteral("lists");
const QString kTrack = QStringLiteral("track");
const QString kStandings = QStringLiteral("standings");
const QString kCars = QStringLiteral("cars");
const QString kN = QStringLiteral("n");
const QString kSet = QStringLiteral("set");

// The values of now that differ from before (both hold the same keys).
QJsonObject changedValues(const QJsonObject& before, const QJsonObject& now) {
    // Keys found only in before are not reported, and equal values are left out, so identical
    // objects give an empty result.
    QJsonObject changed;
    for (auto it = now.constBegin(); it != now.constEnd(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    return changed;
}

// The items of a list that differ from the list sent before, by index; empty when none did.
template <typename T, typename Same, typename Item>
QJsonObject changedItems(const std::vector<T>& before, const std::vector<T>& now, Same same,
                         Item item) {
    QJsonArray set;
    for (size_t i = 0; i < now.size(); ++i) {
        if (i >= before.size() || !same(before[i], now[i])) {
            set.append(QJsonArray{static_cast<qint64>(i), item(now[i])});
        }
    }
    // A list that only shrank still sends a change. For example, 5 lines before and the same first
    // 3 now gives {"n":3,"set":[]}, and the page drops the last two.
    if (set.isEmpty() && before.size() == now.size()) {
        return {};
    }
    return QJsonObject{{kN, static_cast<qint64>(now.size())}, {kSet, set}};
}

bool sameTrack(const std::vector<race::CircuitPoint>& a, const std::vector<race::CircuitPoint>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const race::CircuitPoint& p, const race::CircuitPoint& q) {
                          // Points are compared in whole units, so a move from 10.2 to 10.4 rounds
                          // to 10 both times and does not resend the track. Lists of different
                          // length are never the same.
                          return qRound(p.x) == qRound(q.x) && qRound(p.y) == qRound(q.y);
                      });
}

}  // namespace

QJsonObject ViewFrames::fullFrame(const PupilSession& session) {
    QJsonObject frame = session.view();
    frame.insert(kV, ++v_);
    // Every copy is reset here, so the next delta is measured against exactly what this full frame
    // carried.
    screen_ = static_cast<int>(session.screen());
    const auto* w = session.waitingState();
    waiting_ = w ? waitingView(*w) : QJsonObject();
    const auto* r = session.raceState();
    if (r) {
        scalars_ = raceScalars(*r);
        scalars_.insert(QStringLiteral("taken"), session.answersTaken());
        standings_ = r->standings;
        cars_ = r->cars;
        track_ = r->track;
    } else {
        scalars_ = QJsonObject();
        standings_.clear();
        cars_.clear();
        track_.clear();
    }
    return frame;
}

QJsonObject ViewFrames::next(const PupilSession& session, bool full) {
    const auto* w = session.waitingState();
    const auto* r = session.raceState();
    // A new screen starts from a full frame.
    if (full || screen_ != static_cast<int>(session.screen())) {
        return fullFrame(session);
    }
    QJsonObject frame;
    if (w) {
        const QJsonObject now = waitingView(*w);
        const QJsonObject changed = changedValues(waiting_, now);
        if (!changed.isEmpty()) {
            frame.insert(kWaiting, changed);
            waiting_ = now;
        }
    }
    if (r) {
        QJsonObject now = raceScalars(*r);
        now.insert(QStringLiteral("taken"), session.answersTaken());
        QJsonObject changed = changedValues(scalars_, now);
        // The copy of the race values is replaced even when nothing changed; the lists' copies are
        // replaced only when their delta is not empty.
        scalars_ = now;
        if (!sameTrack(track_, r->track)) {
            changed.insert(kTrack, trackJson(r->track));
            track_ = r->track;
        }
        if (!changed.isEmpty()) {
            frame.insert(kRace, changed);
        }
        QJsonObject lists;
        const QJsonObject standings = changedItems(
            standings_, r->standings, std::equal_to<race::StandingsLine>(), standingsItem);
        if (!standings.isEmpty()) {
            lists.insert(kStandings, standings);
            standings_ = r->standings;
        }
        const QJsonObject cars = changedItems(cars_, r->cars, sameCar, carItem);
        if (!cars.isEmpty()) {
            lists.insert(kCars, cars);
            cars_ = r->cars;
        }
        if (!lists.isEmpty()) {
            frame.insert(kLists, lists);
        }
    }
    // An empty frame takes no number, so v_ stays on the last frame sent and the next delta still
    // follows it.
    if (frame.isEmpty()) {
        return frame;
    }
    frame.insert(kT, QStringLiteral("delta"));
    // of is the number before the increment: after frame 4, the delta carries of 4 and v 5.
    frame.insert(QStringLiteral("of"), v_);
    frame.insert(kV, ++v_);
    return frame;
}

QJsonObject applyFrame(const QJsonObject& state, const QJsonObject& frame) {
    const QString t = frame.value(kT).toString();
    if (t == QStringLiteral("view")) {
        // A full frame replaces the state whole, whatever came before.
        return frame;
    }
    if (t != QStringLiteral("delta") || state.isEmpty() ||
        frame.value(QStringLiteral("of")) != state.value(kV)) {
        return {};
    }
    QJsonObject next = state;
    next.insert(kV, frame.value(kV));
    for (const QString& part : {kWaiting, kRace}) {
        if (!frame.contains(part)) {
            continue;
        }
        QJsonObject values = next.value(part).toObject();
        const QJsonObject changed = frame.value(part).toObject();
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
            values.insert(it.key(), it.value());
        }
        next.insert(part, values);
    }
    const QJsonObject lists = frame.value(kLists).toObject();
    if (!lists.isEmpty()) {
        // Lists live inside the race object under their own key, so they are merged after this
        // delta's race values.
        QJsonObject race = next.value(kRace).toObject();
        for (auto it = lists.constBegin(); it != lists.constEnd(); ++it) {
            const QJsonObject change = it.value().toObject();
            QJsonArray items = race.value(it.key()).toArray();
            const qsizetype n = change.value(kN).toInteger();
            // The list is first cut down or padded with nulls to the sent length, so every index
            // in set exists before its item is replaced.
            while (items.size() > n) {
                items.removeLast();
            }
            while (items.size() < n) {
                items.append(QJsonValue());
            }
            for (const QJsonValue& set : change.value(kSet).toArray()) {
                const QJsonArray pair = set.toArray();
                items.replace(pair.at(0).toInteger(), pair.at(1));
            }
            race.insert(it.key(), items);
        }
        next.insert(kRace, race);
    }
    return next;
}

}  // namespace zun::web
