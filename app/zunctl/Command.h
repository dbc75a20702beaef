#pragma once

#include <QStringList>
#include <functional>
#include <map>

namespace zun::ctl {

// A subcommand of zunctl: gets the arguments after its name, returns the exit code.
using CommandFn = std::function<int(const QStringList& args)>;

struct CommandInfo {
    CommandFn run;
    QString usage;            // one line, shown by "zunctl help"
    bool ownOptions = false;  // the command checks its options itself (checkedArguments)
};

std::map<QString, CommandInfo>& commands();

// Each command file registers itself with a static Registrar, so adding a command means
// adding a file.
// The usage line is also the grammar of the command's options: every "--name" it shows is
// accepted, with a value when a word follows it ("--count N"), as a flag otherwise
// ("[--reset]"). Anything else is refused before the command runs, unless ownOptions is set.
struct Registrar {
    Registrar(const QString& name, const QString& usage, CommandFn fn, bool ownOptions = false) {
        commands()[name] = CommandInfo{std::move(fn), usage, ownOptions};
    }
};

// The arguments of a command checked against the options its usage line shows.
struct CheckedArguments {
    enum Outcome { Run, Help, Error } outcome = Run;
    // For Run: the positional words first, then each option given as "--name [value]", so
    // that option() and hasFlag() read them whether typed "--count 3" or "--count=3".
    QStringList args;
};

// Checks args (after the command's name) against usage. On an unknown option or a missing
// value writes the error and "usage: zunctl USAGE" to stderr (outcome Error); on --help or
// -h writes the usage to stdout (outcome Help).
CheckedArguments checkedArguments(const QString& command, const QString& usage,
                                  const QStringList& args);

// "--name value" from args, or fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback = {});
bool hasFlag(const QStringList& args, const QString& name);

}  // namespace zun::ctl
