#include <QApplication>
#include <QTextStream>

#include "Command.h"

namespace zun::ctl {

std::map<QString, CommandInfo>& commands() {
    static std::map<QString, CommandInfo> all;
    return all;
}

QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

bool hasFlag(const QStringList& args, const QString& name) {
    return args.contains(name);
}

}  // namespace zun::ctl

int main(int argc, char** argv) {
    // Headless: screenshots render offscreen, everything else needs no display at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    const auto& all = zun::ctl::commands();
    if (args.isEmpty() || args.first() == QStringLiteral("help") || !all.count(args.first())) {
        err << "usage: zunctl COMMAND [ARGS]\n";
        for (const auto& [name, info] : all) {
            err << "  " << info.usage << "\n";
        }
        return args.isEmpty() || args.first() == QStringLiteral("help") ? 0 : 2;
    }
    const QString name = args.takeFirst();
    return all.at(name).run(args);
}
