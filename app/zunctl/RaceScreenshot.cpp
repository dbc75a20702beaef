// zunctl screenshot race [--participants N]: the race screen in the middle of a race.
#include "Command.h"
#include "Screenshots.h"
#include "ui/Form1.h"
#include "ui/PreparedRaceState.h"

namespace zun::ctl {
namespace {

QImage renderRace(const QStringList& args) {
    const int participants = std::clamp(
        option(args, QStringLiteral("--participants"), QStringLiteral("6")).toInt(), 1, 40);
    ui::PreparedRacePort port(ui::sampleRaceState(participants));
    ui::Form1 screen(port, port.state().lbnama);
    // The display the screen adapts to: its design size unless asked otherwise.
    const QStringList display =
        option(args, QStringLiteral("--display"), QStringLiteral("800x600")).split('x');
    screen.load(QSize(display.value(0).toInt(), display.value(1).toInt()));
    return renderWidget(screen);
}

const ScreenshotRegistrar reg(QStringLiteral("race"),
                              QStringLiteral("[--participants N] [--display WxH]"), renderRace);

}  // namespace
}  // namespace zun::ctl
