#include "race/StandingsBoard.h"

#include <algorithm>

#include "store/SameText.h"

namespace zun::race {
namespace {

// Whether two reads of a record differ in anything the standings show.
bool sameLine(const store::StandingsRow& a, const store::StandingsRow& b) {
    return a.participantId == b.participantId && a.nama == b.nama && a.kelas == b.kelas &&
           a.warna == b.warna && a.circuitCode == b.circuitCode && a.status == b.status &&
           a.allowed == b.allowed && a.skor == b.skor && a.sisaWkt == b.sisaWkt &&
           a.finishAt == b.finishAt && a.benar == b.benar && a.salah == b.salah &&
           a.kecepatan == b.kecepatan && a.keterangan == b.keterangan;
}

// Whether two reads of a record differ only in the remaining time (what moves every second
// while a participant races, and only ever orders a line among equal scores).
bool onlyTimeDiffers(const store::StandingsRow& a, const store::StandingsRow& b) {
    store::StandingsRow same = b;
    same.sisaWkt = a.sisaWkt;
    return sameLine(a, same);
}

}  // namespace

RankKey rankKeyOf(const store::StandingsRow& r, std::optional<int> remaining) {
    RankKey k;
    k.finishAt = r.finishAt.isEmpty() ? nullptr : &r.finishAt;
    k.skor = r.skor;
    k.sisa = remaining && r.status == u"Race" ? *remaining : r.sisaWkt;
    k.recordId = r.recordId;
    return k;
}

bool RankKey::above(const RankKey& b) const {
    if ((finishAt != nullptr) != (b.finishAt != nullptr)) {
        return finishAt != nullptr;
    }
    // The fixed "yyyy-MM-dd hh:mm:ss.zzzzzz" form orders like the times it writes.
    if (finishAt && *finishAt != *b.finishAt) {
        return *finishAt < *b.finishAt;
    }
    if (skor != b.skor) {
        return skor > b.skor;
    }
    if (sisa != b.sisa) {
        return sisa > b.sisa;
    }
    return recordId < b.recordId;
}

bool StandingsBoard::staysInPlace(const store::StandingsRow& r) const {
    if (dirty_ || !moved_.empty()) {  // the lines are not where the rows now rank
        return false;
    }
    if (!positionsKnown_) {
        positionOf_.clear();
        for (size_t k = 0; k < ranked_.size(); ++k) {
            positionOf_[ranked_[k].row->recordId] = k;
        }
        positionsKnown_ = true;
    }
    const auto at = positionOf_.find(r.recordId);
    if (at == positionOf_.end()) {
        return true;  // not on the ranked lines, and the time does not put it there
    }
    const size_t k = at->second;
    return (k == 0 || ranksAbove(*ranked_[k - 1].row, r, remaining_)) &&
           (k + 1 == ranked_.size() || ranksAbove(r, *ranked_[k + 1].row, remaining_));
}

void StandingsBoard::replaceAll(std::vector<store::StandingsRow> rows) {
    completeReadDue_ = false;
    const std::optional<int64_t> keepWatermark = watermark_;
    bool same = rows.size() == rows_.size();
    std::unordered_map<int64_t, store::StandingsRow> fresh;
    for (auto& r : rows) {
        noteWatermark(r.change);
        const auto old = rows_.find(r.recordId);
        same = same && old != rows_.end() && sameLine(old->second, r);
        const int64_t id = r.recordId;
        fresh[id] = std::move(r);
    }
    rows_ = std::move(fresh);
    dirty_ = true;  // the ranked lines point into the rows
    if (keepWatermark && (!watermark_ || *watermark_ < *keepWatermark)) {
        watermark_ = keepWatermark;
    }
    if (!same) {
        touch();
    }
}

bool StandingsBoard::merge(std::vector<store::StandingsRow> rows) {
    bool changed = false;
    for (auto& r : rows) {
        noteWatermark(r.change);
        const int64_t id = r.recordId;
        auto old = rows_.find(id);
        if (old == rows_.end()) {
            // Its name and colour come only with a complete read: the next one (the
            // watermark has passed the record, so no later merge would bring it).
            completeReadDue_ = true;
            continue;
        }
        r.nama = old->second.nama;
        r.kelas = old->second.kelas;
        r.warna = old->second.warna;
        if (sameLine(old->second, r)) {
            old->second.change = r.change;
            continue;
        }
        if (onlyTimeDiffers(old->second, r) && staysInPlace(r)) {
            // A new remaining time that keeps the line between its neighbours: the ranked
            // lines stay as they are (they point at this row, which takes the new values).
            old->second = std::move(r);
            continue;
        }
        old->second = std::move(r);  // the same node: a line pointing at it stays valid
        moved_.push_back(id);
        changed = true;
    }
    if (moved_.size() > rows_.size()) {
        touch();  // not ranked for a while: ranking everything anew costs less
    }
    if (changed) {
        ++version_;
    }
    return changed;
}

void StandingsBoard::noteWatermark(int64_t change) {
    if (!watermark_ || change > *watermark_) {
        watermark_ = change;
    }
}

void StandingsBoard::setRemaining(std::optional<int> seconds) {
    if (seconds != remaining_) {
        remaining_ = seconds;
        recheck_ = true;
    }
}

bool ranksAbove(const store::StandingsRow& a, const store::StandingsRow& b,
                std::optional<int> remaining) {
    return rankKeyOf(a, remaining).above(rankKeyOf(b, remaining));
}

void StandingsBoard::setTrack(const store::Track& track) {
    pointOfScore_.clear();
    for (const auto& p : track.points) {
        pointOfScore_.try_emplace(p.skor, CircuitPoint{p.x, p.y});
    }
    finishPoint_.reset();
    if (!track.points.empty()) {
        finishPoint_ = CircuitPoint{track.points.back().x, track.points.back().y};
        finishScore_ = static_cast<int>(track.points.size());
    }
    circuitExists_ = track.circuitExists;
    hasTrack_ = true;
    touch();
}

std::optional<CircuitPoint> StandingsBoard::pointOf(const store::StandingsRow& r,
                                                    const QString& circuitCode) const {
    if (!circuitExists_ || !r.allowed || !store::sameText(r.circuitCode, circuitCode)) {
        return std::nullopt;
    }
    // A finisher's score lies past the circuit's last point: its car stays there.
    const bool finished = !r.finishAt.isEmpty() || (finishPoint_ && r.skor >= finishScore_);
    const auto point = pointOfScore_.find(r.skor);
    if (point != pointOfScore_.end()) {
        return point->second;
    }
    if (finished && finishPoint_) {
        return *finishPoint_;
    }
    return std::nullopt;
}

void StandingsBoard::placeMoved(const QString& circuitCode) {
    std::sort(moved_.begin(), moved_.end());
    moved_.erase(std::unique(moved_.begin(), moved_.end()), moved_.end());
    // Every moved line out first: the search below needs the others in order.
    std::erase_if(ranked_, [this](const Line& l) {
        return std::binary_search(moved_.begin(), moved_.end(), l.row->recordId);
    });
    for (const int64_t id : moved_) {
        const store::StandingsRow& r = rows_.at(id);
        if (const auto at = pointOf(r, circuitCode)) {
            const RankKey key = rankKeyOf(r, remaining_);
            const auto place = std::partition_point(
                ranked_.begin(), ranked_.end(),
                [&](const Line& l) { return rankKeyOf(*l.row, remaining_).above(key); });
            ranked_.insert(place, Line{&r, *at});
        }
    }
    moved_.clear();
    positionsKnown_ = false;
}

const std::vector<StandingsBoard::Line>& StandingsBoard::ranked(const QString& circuitCode) {
    const bool sameLines = !dirty_ && rankedFor_ == circuitCode;
    if (sameLines && !recheck_) {
        // A few records changed since the lines were ranked (a tick's answers): those move
        // to their new places; the rest keep their order.
        if (!moved_.empty()) {
            placeMoved(circuitCode);
        }
        return ranked_;
    }
    recheck_ = false;
    moved_.clear();
    std::vector<const store::StandingsRow*> before;
    if (sameLines) {
        before.reserve(ranked_.size());
        for (const Line& l : ranked_) {
            before.push_back(l.row);
        }
    }
    // The keys are taken once per line: the sort compares numbers, not texts.
    std::vector<std::pair<RankKey, Line>>& keyed = keyed_;
    keyed.clear();
    for (const auto& [id, r] : rows_) {
        if (const auto at = pointOf(r, circuitCode)) {
            keyed.push_back({rankKeyOf(r, remaining_), {&r, *at}});
        }
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const auto& a, const auto& b) { return a.first.above(b.first); });
    ranked_.clear();
    ranked_.reserve(keyed.size());
    for (const auto& [key, line] : keyed) {
        ranked_.push_back(line);
    }
    positionsKnown_ = false;
    if (sameLines && !std::equal(before.begin(), before.end(), ranked_.begin(), ranked_.end(),
                                 [](const auto* row, const Line& l) { return row == l.row; })) {
        ++version_;  // the remaining time moved a line
    }
    rankedFor_ = circuitCode;
    dirty_ = false;
    return ranked_;
}

}  // namespace zun::race
