// zunctl screenshot NAME --out FILE.png [options]: renders a screen offscreen to a PNG.
#include <QApplication>
#include <QTextStream>
#include <QWidget>

#include "Command.h"
#include "Screenshots.h"

namespace zun::ctl {

// A function-local static is built on first use, so registrars in other files can add to it during
// static initialisation whatever order those files are initialised in.
std::map<QString, ScreenshotInfo>& screenshots() {
    static std::map<QString, ScreenshotInfo> all;
    return all;
}

// Shows the widget offscreen for the platform in use, then grabs its pixels.
QImage renderWidget(QWidget& widget) {
    widget.show();
    // Three passes give queued layout, resize and paint events time to settle before the grab.
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
    }
    return widget.grab().toImage();
}

namespace {

// Names come out in map order, sorted alphabetically, each followed by its usage when it has one.
QString usageText() {
    QStringList names;
    for (const auto& [name, info] : screenshots()) {
        names << name + (info.usage.isEmpty() ? QString() : QStringLiteral(" ") + info.usage);
    }
    return QStringLiteral("screenshot NAME --out FILE.png, NAME one of: ") +
           names.join(QStringLiteral(" | "));
}

// The first argument picks the screen; an unknown or missing name prints the full usage and exits
// with code 2.
int screenshot(const QStringList& given) {
    QTextStream err(stderr);
    const auto& all = screenshots();
    const auto it = all.find(given.value(0));
    if (it == all.end()) {
        err << "usage: zunctl " << usageText() << "\n";
        return 2;
    }
    // Each screen's own options, checked like those of any command.
    const CheckedArguments checked =
        checkedArguments(QStringLiteral("screenshot"),
                         QStringLiteral("screenshot ") + it->first +
                             QStringLiteral(" --out FILE.png ") + it->second.usage,
                         given);
    // Asking for help exits 0; any other argument problem exits 2.
    if (checked.outcome != CheckedArguments::Run) {
        return checked.outcome == CheckedArguments::Help ? 0 : 2;
    }
    const QStringList& args = checked.args;
    const QString name = args.value(0);
    const QString out = option(args, QStringLiteral("--out"));
    if (out.isEmpty()) {
        err << "usage: zunctl " << usageText() << "\n";
        return 2;
    }
    // The renderer gets the arguments after the screen name, --out included.
    const QImage image = it->second.render(args.mid(1));
    // A null image means the renderer failed, and it has already told stderr why.
    if (image.isNull()) {
        err << "screenshot " << name << ": nothing rendered\n";
        return 1;
    }
    if (!image.save(out, "PNG")) {
        err << "screenshot " << name << ": cannot write " << out << "\n";
        return 1;
    }
    QTextStream(stdout) << out << " (" << image.width() << " x " << image.height() << ")\n";
    return 0;
}

// "list" is handled here before any checking, printing every registered screen with its usage.
const Registrar reg(
    QStringLiteral("screenshot"),
    QStringLiteral("screenshot NAME --out FILE.png [options] | screenshot list"),
    [](const QStringList& args) {
        if (args.value(0) == QStringLiteral("list")) {
            QTextStream out(stdout);
            for (const auto& [name, info] : screenshots()) {
                out << name << " " << info.usage << "\n";
            }
            return 0;
        }
        return screenshot(args);
    },
    true);

}  // namespace
}  // namespace zun::ctl
