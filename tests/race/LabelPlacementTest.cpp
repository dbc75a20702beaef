#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "race/CircuitGeometry.h"
#include "race/LabelPlacement.h"

namespace zun::race {
namespace {

// A lap like the stored circuits: an oval of 60 points that ends where it starts.
std::vector<QPointF> lap() {
    std::vector<QPointF> points;
    for (int i = 0; i < 60; ++i) {
        const double a = 2 * M_PI * i / 59.0;
        points.emplace_back(1500 + 1250 * std::cos(a), 1000 + 750 * std::sin(a));
    }
    return points;
}

// Where the cars stand in one generated race: everybody on the start, or spread by scores
// drawn from a seed (many sharing points), some of them finished.
struct Scene {
    const char* what;
    int cars;
    unsigned seed;  // 0: everybody on the start
    int spread;     // highest score drawn
    int finishers;  // of the cars, the first ones
};

std::vector<QPointF> positions(const Scene& scene, const std::vector<QPointF>& track) {
    std::vector<QPointF> at;
    const FinishArea finish = finishArea(track, scene.finishers);
    std::mt19937 random(scene.seed);
    std::uniform_int_distribution<int> score(0, std::max(0, scene.spread));
    for (int k = 0; k < scene.cars; ++k) {
        if (k < scene.finishers) {
            at.push_back(finish.cars[static_cast<size_t>(k)]);
        } else {
            at.push_back(track[static_cast<size_t>(scene.seed == 0 ? 0 : score(random))]);
        }
    }
    return at;
}

// A picture as a view draws it: the circuit fitted into `picture`, tags of the given height
// and of widths like names or numbers with initials, cars of the given radius in pixels.
struct Picture {
    const char* what;
    QSizeF size;
    double tagHeight;
    double tagWidthMin;
    double tagWidthMax;
    double carRadius;
    double gap;
};

void expectTagsFit(const Picture& picture, const Scene& scene) {
    const std::vector<QPointF> track = lap();
    const CircuitMapping map = fitCircuit(picture.size);
    const QRectF bounds = map.circuitRect().adjusted(1, 1, -1, -1);
    std::vector<LabelRequest> requests;
    std::vector<QRectF> discs;
    std::mt19937 widths(scene.seed + 7);
    std::uniform_real_distribution<double> width(picture.tagWidthMin, picture.tagWidthMax);
    for (const QPointF& p : positions(scene, track)) {
        const QPointF c = map.toPicture(p);
        requests.push_back({c, QSizeF(width(widths), picture.tagHeight)});
        const double r = picture.carRadius;
        discs.emplace_back(c.x() - r, c.y() - r, 2 * r, 2 * r);
    }
    const LabelLayout layout = placeLabelsFitting(requests, discs, bounds, picture.gap);
    const std::string name = std::string(picture.what) + ", " + scene.what;
    ASSERT_EQ(layout.labels.size(), requests.size()) << name;
    EXPECT_FALSE(layout.crowded) << name;
    EXPECT_GE(layout.scale, 0.7) << name << ": tags shrunk too far to read";
    std::vector<QRectF> rects;
    for (const PlacedLabel& l : layout.labels) {
        EXPECT_TRUE(bounds.contains(l.rect)) << name;
        for (const QRectF& d : discs) {
            EXPECT_FALSE(l.rect.intersects(d)) << name << ": a tag covers a car";
        }
        rects.push_back(l.rect);
    }
    EXPECT_FALSE(anyOverlap(rects)) << name;
}

const Scene kRaceScenes[] = {
    {"30 on the start", 30, 0, 0, 0},         {"30 spread over the first points", 30, 1, 6, 0},
    {"30 spread over the lap", 30, 2, 58, 0}, {"30, ten finished", 30, 3, 58, 10},
    {"30 all finished", 30, 4, 0, 30},
};

const Scene kClassScenes[] = {
    {"100 on the start", 100, 0, 0, 0},
    {"100 spread over the first points", 100, 5, 8, 0},
    {"100 spread over the lap", 100, 6, 58, 0},
    {"100, forty finished", 100, 7, 58, 40},
};

// The race screen's circuit at 1280 x 720 and 1920 x 1080: names as tags.
TEST(LabelPlacement, thirtyNamesOnTheRaceScreenFitAtBothSizes) {
    const Picture pictures[] = {
        {"race screen 1280x720", QSizeF(770, 510), 19, 40, 110, 6, 2},
        {"race screen 1920x1080", QSizeF(1160, 770), 26, 55, 150, 9, 2},
    };
    for (const Picture& picture : pictures) {
        for (const Scene& scene : kRaceScenes) {
            expectTagsFit(picture, scene);
        }
    }
}

// The class view draws in 1920 x 1080 units scaled to the window, so its circuit holds the
// same tags at 1280 x 720 and 1920 x 1080: numbers with initials.
TEST(LabelPlacement, aHundredNumbersOnTheClassViewFit) {
    const Picture picture{"class view", QSizeF(1068, 712), 28, 70, 100, 12, 4};
    for (const Scene& scene : kClassScenes) {
        expectTagsFit(picture, scene);
    }
}

}  // namespace
}  // namespace zun::race
