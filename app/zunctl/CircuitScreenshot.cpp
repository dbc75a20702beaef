// zunctl screenshot circuit [--participants N]: the circuit picture alone, on a sample
// oval with N cars spread along it.
#include <QtMath>

#include "Command.h"
#include "Screenshots.h"
#include "core/ColourCode.h"
#include "ui/CircuitView.h"

namespace zun::ctl {
namespace {

// An oval lap of n points in the circuit space, starting on the right and closed by
// repeating its first point.
std::vector<QPointF> sampleLap(int n) {
    std::vector<QPointF> points;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        points.emplace_back(1500 + 1250 * std::cos(a), 1000 + 760 * std::sin(a));
    }
    points.push_back(points.front());
    return points;
}

QImage renderCircuit(const QStringList& args) {
    const int participants = std::clamp(
        option(args, QStringLiteral("--participants"), QStringLiteral("6")).toInt(), 0, 40);
    const std::vector<QPointF> lap = sampleLap(60);
    const QStringList names = {"Ani", "Budi", "Citra", "Dewi", "Eko", "Fajar", "Gita", "Hadi"};
    std::vector<ui::CircuitCar> cars;
    for (int i = 0; i < participants; ++i) {
        const int score = std::max(0, 40 - 6 * i - (i % 3) * 2);
        ui::CircuitCar car;
        car.at = lap[static_cast<size_t>(score)];
        const Rgb c = colourOfCode(i % 11);
        car.colour = QColor(c.r, c.g, c.b);
        car.name = names.value(i % names.size()) + (i >= names.size() ? QString::number(i) : "");
        car.own = i == 2;
        cars.push_back(car);
    }
    ui::CircuitView view;
    view.resize(ui::CircuitView::kDesignWidth, ui::CircuitView::kDesignWidth * 2 / 3);
    view.setTrack(lap, 10);
    view.setCars(cars);
    return renderWidget(view);
}

const ScreenshotRegistrar reg(QStringLiteral("circuit"), QStringLiteral("[--participants N]"),
                              renderCircuit);

}  // namespace
}  // namespace zun::ctl
