/*
 * Keeps one gauge's segments in insertion order, each paired with a "KEY_n" string taken from a
 * counter that only ever increases, so neither Remove nor RemoveAll lets a later segment reuse an
 * earlier key. Positions are 1-based throughout, and every positional lookup returns nullptr, an
 * empty key or false outside 1..Count().
 */
#include "gauge/clsDashboard_Segments.h"

namespace zun::gauge {

clsDashboard_Segment& clsDashboard_Segments::Add_Segment(double fSegmentFrom, double fSegmentTo,
                                                         RgbValue tSegmentColour) {
    auto segment = std::make_unique<clsDashboard_Segment>();
    segment->SegmentFrom = fSegmentFrom;
    segment->SegmentTo = fSegmentTo;
    segment->Colour = tSegmentColour;
    // nextKey_ is never reset, so after three adds and a RemoveAll the next segment gets "KEY_4".
    const QString key = QStringLiteral("KEY_%1").arg(nextKey_++);
    items_.emplace_back(key, std::move(segment));
    clsDashboard_Segment& added = *items_.back().second;
    // Index is the segment's 1-based position at the moment it is added.
    added.Index = Count();
    return added;
}

clsDashboard_Segment* clsDashboard_Segments::Item(int index) {
    if (index < 1 || index > Count()) {
        return nullptr;
    }
    return items_[static_cast<size_t>(index - 1)].second.get();
}

const clsDashboard_Segment* clsDashboard_Segments::Item(int index) const {
    // Reuses the non-const lookup; this only reads, so the cast does not modify anything.
    return const_cast<clsDashboard_Segments*>(this)->Item(index);
}

clsDashboard_Segment* clsDashboard_Segments::ItemByKey(const QString& key) {
    // The caller passes only the part after the prefix: "3" finds "KEY_3".
    const QString wanted = QStringLiteral("KEY_") + key;
    for (auto& [k, segment] : items_) {
        if (k == wanted) {
            return segment.get();
        }
    }
    return nullptr;
}

QString clsDashboard_Segments::KeyOf(int index) const {
    if (index < 1 || index > Count()) {
        return {};
    }
    return items_[static_cast<size_t>(index - 1)].first;
}

bool clsDashboard_Segments::Remove(int index) {
    if (index < 1 || index > Count()) {
        return false;
    }
    items_.erase(items_.begin() + (index - 1));
    return true;
}

void clsDashboard_Segments::RemoveAll() {
    items_.clear();
}

}  // namespace zun::gauge
