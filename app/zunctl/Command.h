#pragma once

#include <QStringList>
#include <functional>
#include <map>

namespace zun::ctl {

// A subcommand of zunctl: gets the arguments after its name, returns the exit code.
using CommandFn = std::function<int(const QStringList& args)>;

struct CommandInfo {
    CommandFn run;
    QString usage;  // one line, shown by "zunctl help"
};

std::map<QString, CommandInfo>& commands();

// Each command file registers itself with a static Registrar, so adding a command means
// adding a file.
struct Registrar {
    Registrar(const QString& name, const QString& usage, CommandFn fn) {
        commands()[name] = CommandInfo{std::move(fn), usage};
    }
};

// "--name value" from args, or fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback = {});
bool hasFlag(const QStringList& args, const QString& name);

}  // namespace zun::ctl
