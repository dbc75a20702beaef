// zunctl screenshot gauge --value V: the speed dial as the race screen configures it.
#include <QTextStream>

#include "Command.h"
#include "Screenshots.h"
#include "gauge/ucDashboard.h"
#include "ui/SpeedGauge.h"

namespace zun::ctl {
namespace {

QImage renderGauge(const QStringList& args) {
    bool ok = true;
    const double value =
        option(args, QStringLiteral("--value"), QStringLiteral("0.75")).toDouble(&ok);
    if (!ok) {
        QTextStream(stderr) << "screenshot gauge: --value must be a number\n";
        return {};
    }
    gauge::ucDashboard dial;
    dial.resize(gauge::ucDashboard::naturalSize());
    ui::feedSpeedGauge(dial, value);
    return renderWidget(dial);
}

const ScreenshotRegistrar reg(QStringLiteral("gauge"), QStringLiteral("[--value V]"), renderGauge);

}  // namespace
}  // namespace zun::ctl
