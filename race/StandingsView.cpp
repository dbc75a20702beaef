#include "race/StandingsView.h"

#include <algorithm>

#include "race/RaceRules.h"
#include "race/WarnaColour.h"
#include "store/SameText.h"

namespace zun::race {

void StandingsView::setTrack(const store::Track& track) {
    trackPoints_.clear();
    for (const auto& p : track.points) {
        trackPoints_.push_back({p.x, p.y});
    }
    board_.setTrack(track);
    trackLoaded_ = true;
    ++trackVersion_;
    state_.track = trackPoints_;
    state_.trackLineWidth = lineWidth_;
}

void StandingsView::clear() {
    state_.track.clear();
    state_.cars.clear();
    laidOut_.reset();
}

void StandingsView::layOut(const QString& circuit, const QString& ownId, int finishScore) {
    const auto& lines = board_.ranked(circuit);
    const bool sameFrame = laidOut_ && laidOut_->lineWidth == lineWidth_ &&
                           laidOut_->trackVersion == trackVersion_ && laidOut_->circuit == circuit;
    if (sameFrame && laidOut_->boardVersion == board_.version()) {
        return;  // nothing read since the last layout changed the standings
    }
    // What the cars and the list show: the order, and each line's point, name, colour, score.
    const auto shows = [](const LaidOutLine& o, const StandingsBoard::Line& l) {
        return o.recordId == l.row->recordId && o.skor == l.row->skor && o.x == l.at.x &&
               o.y == l.at.y && o.nama == l.row->nama && o.warna == l.row->warna;
    };
    if (sameFrame && std::equal(laidOut_->lines.begin(), laidOut_->lines.end(), lines.begin(),
                                lines.end(), shows)) {
        laidOut_->boardVersion = board_.version();
        return;  // a change the circuit and the list do not show (remaining time, counts)
    }
    // Only the entries whose line changed are made anew, in place: an answer moves a few lines,
    // and the others keep their car and their text (and the lists keep their memory).
    std::vector<LaidOutLine> shown;
    std::vector<CarMark> cars;
    std::vector<StandingsLine> list;
    if (sameFrame && laidOut_->lines.size() == state_.cars.size() &&
        state_.cars.size() == state_.standings.size()) {
        shown = std::move(laidOut_->lines);
        cars = std::move(state_.cars);
        list = std::move(state_.standings);
    }
    const int startWidth = lineWidth_;
    if (!sameFrame) {
        state_.track = trackPoints_;
        state_.trackLineWidth = lineWidth_;
    }
    for (size_t k = 0; k < lines.size(); ++k) {
        const StandingsBoard::Line& line = lines[k];
        if (k < shown.size() && shows(shown[k], line)) {
            lineWidth_ = kCarLineWidth;
            continue;
        }
        LaidOutLine now{line.row->recordId, line.row->skor, line.at.x,
                        line.at.y,          line.row->nama, line.row->warna};
        StandingsLine text = lineOf(k, *line.row, ownId);
        CarMark car{line.at, colourOf(line.row->warna), lineWidth_, line.row->nama, text.own};
        car.finished =
            !line.row->finishAt.isEmpty() || (finishScore > 0 && line.row->skor >= finishScore);
        if (k < shown.size()) {
            shown[k] = std::move(now);
            cars[k] = std::move(car);
            list[k] = std::move(text);
        } else {
            shown.push_back(std::move(now));
            cars.push_back(std::move(car));
            list.push_back(std::move(text));
        }
        lineWidth_ = kCarLineWidth;
    }
    shown.resize(lines.size());
    cars.resize(lines.size());
    list.resize(lines.size());
    state_.cars = std::move(cars);
    state_.standings = std::move(list);
    ++listVersion_;
    laidOut_ = LaidOut{board_.version(), startWidth, trackVersion_, circuit, std::move(shown)};
}

void StandingsView::listAtFinish(const QString& circuit, const QString& ownId) {
    state_.standings.clear();
    ++listVersion_;
    const auto& lines = board_.ranked(circuit);
    for (size_t k = 0; k < lines.size(); ++k) {
        state_.standings.push_back(lineOf(k, *lines[k].row, ownId));
        lineWidth_ = kCarLineWidth;
    }
}

std::optional<QString> StandingsView::position() {
    if (positionFor_ != listVersion_) {
        // The list changes only when the standings are laid out: searched once per change.
        positionFor_ = listVersion_;
        position_ = positionText(state_.standings);
    }
    return position_;
}

StandingsLine StandingsView::lineOf(size_t index, const store::StandingsRow& row,
                                    const QString& ownId) {
    // The participant's id, compared as the database compares it, tells the own line: names
    // may repeat and may hold any character.
    return {static_cast<int>(index) + 1, row.participantId, row.nama, row.skor,
            !ownId.isEmpty() && store::sameText(row.participantId, ownId)};
}

Rgb StandingsView::colourOf(const QVariant& warna) {
    if (!warna.isNull() &&
        (warna.typeId() == QMetaType::Int || warna.typeId() == QMetaType::LongLong)) {
        return warnaColour(warna);  // a whole number: nothing to convert
    }
    // A colour code stored as text: converted once per distinct value.
    const QString key = warna.isNull() ? QString() : warna.toString();
    const auto found = colours_.find(key);
    if (found != colours_.end() && found->second.first == warna.isNull()) {
        return found->second.second;
    }
    const Rgb c = warnaColour(warna);
    colours_[key] = {warna.isNull(), c};
    return c;
}

}  // namespace zun::race
