#pragma once

// Where the name tags of the cars go on a picture, so that no two tags overlap even when
// many cars share a point (everybody stands on the start at first).

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <vector>

namespace zun::race {

struct LabelRequest {
    QPointF anchor;  // the car, in picture pixels
    QSizeF size;     // the tag's size in pixels
};

struct PlacedLabel {
    QRectF rect;
    // True when the tag stands away from its car, so the picture joins them with a line.
    bool detached = false;
    // True when no free place was found inside the bounds (the tag may overlap others).
    bool crowded = false;
};

// Places the tags in the order given (earlier tags get the nearer places): each on the
// nearest free cell of a grid around its car, above the car first, then beside it, then
// below, ring by ring outwards. A tag covers no other tag and no obstacle (the cars' discs)
// and stays inside bounds while there is room; `gap` pixels separate neighbouring tags.
std::vector<PlacedLabel> placeLabels(const std::vector<LabelRequest>& labels,
                                     const std::vector<QRectF>& obstacles, const QRectF& bounds,
                                     double gap);

// True when two of the rectangles overlap (touching edges do not count).
bool anyOverlap(const std::vector<QRectF>& rects);

}  // namespace zun::race
