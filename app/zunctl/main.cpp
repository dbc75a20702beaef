/*
 * Dispatches a zunctl command line. zunctl's own options (help, version) are parsed only up to the
 * first positional word; that word picks a command from the registry, and everything after it
 * belongs to the command. A command with ownOptions gets those words raw. Any other command has
 * them checked against the options its usage line shows, and then runs on a rebuilt list. Exit
 * code 2 means a parse error or an unknown command.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QRegularExpression>
#include <QTextStream>

#include "Command.h"

namespace zun::ctl {

// A function-local static, so the map is built on first use and exists whenever it is first
// called, even during static initialization.
std::map<QString, CommandInfo>& commands() {
    static std::map<QString, CommandInfo> all;
    return all;
}

// Only the first occurrence of name counts. For {"--seconds","30"} it returns "30"; if name is the
// last word or absent, it returns fallback.
QString option(const QStringList& args, const QString& name, const QString& fallback) {
    const int i = args.indexOf(name);
    return (i >= 0 && i + 1 < args.size()) ? args.at(i + 1) : fallback;
}

bool hasFlag(const QStringList& args, const QString& name) {
    return args.contains(name);
}

namespace {

// The options a usage line shows: "--name WORD" takes a value, "[--name]" or "--name |" not.
QList<QCommandLineOption> optionsOfUsage(const QString& usage) {
    const QStringList tokens =
        usage.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // Group 1 is the option name; a non-empty group 2 is a closing "]", so "[--name]" marks a
    // flag.
    static const QRegularExpression name(QStringLiteral("^\\[?--([A-Za-z][A-Za-z0-9-]*)(\\]?)$"));
    QList<QCommandLineOption> options;
    QStringList seen;
    for (int i = 0; i < tokens.size(); ++i) {
        const QRegularExpressionMatch m = name.match(tokens.at(i));
        // A name that appears again, for example in alternatives, is added only once.
        if (!m.hasMatch() || seen.contains(m.captured(1))) {
            continue;
        }
        seen << m.captured(1);
        // The following token decides whether the option takes a value: "--seconds N" or
        // "--seconds [N]" takes one, while an empty token (end of usage), "--other", "|" or "]"
        // makes it a flag.
        QString next = tokens.value(i + 1);
        next.remove(QLatin1Char('['));
        const bool closed = !m.captured(2).isEmpty();
        const bool flag = closed || next.isEmpty() || next.startsWith(QStringLiteral("--")) ||
                          next == QStringLiteral("|") || next == QStringLiteral("]");
        options << (flag ? QCommandLineOption(m.captured(1))
                         : QCommandLineOption(m.captured(1), QString(), QStringLiteral("value")));
    }
    return options;
}

QString commandList() {
    QString text;
    for (const auto& [name, info] : commands()) {
        text += QStringLiteral("  ") + info.usage + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

CheckedArguments checkedArguments(const QString& command, const QString& usage,
                                  const QStringList& args) {
    QCommandLineParser parser;
    const QList<QCommandLineOption> options = optionsOfUsage(usage);
    parser.addOptions(options);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    // QCommandLineParser treats the first word as the program name, so one is put in front.
    if (!parser.parse(QStringList{QStringLiteral("zunctl")} + args)) {
        QTextStream(stderr) << "zunctl " << command << ": " << parser.errorText() << "\n"
                            << "usage: zunctl " << usage << "\n";
        return {CheckedArguments::Error, {}};
    }
    if (parser.isSet(help)) {
        QTextStream(stdout) << "usage: zunctl " << usage << "\n";
        return {CheckedArguments::Help, {}};
    }
    // Positional arguments come first, then each usage option in usage order, as "--name" for a
    // set flag or "--name value" per given value, so the command's option() and hasFlag() read a
    // uniform list.
    CheckedArguments checked{CheckedArguments::Run, parser.positionalArguments()};
    for (const QCommandLineOption& o : options) {
        const QString name = o.names().constFirst();
        const QString dashed = QStringLiteral("--") + name;
        if (o.valueName().isEmpty()) {
            if (parser.isSet(name)) {
                checked.args << dashed;
            }
            continue;
        }
        for (const QString& value : parser.values(name)) {
            checked.args << dashed << value;
        }
    }
    return checked;
}

}  // namespace zun::ctl

int main(int argc, char** argv) {
    using namespace zun::ctl;
    // Headless: screenshots render offscreen, everything else needs no display at all.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zunctl"));
    QApplication::setApplicationVersion(QStringLiteral(ZUN_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    // Options before the command belong to zunctl, everything after it to the command.
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("The operator's tool of the arithmetic race: the database, question "
                       "previews, screenshots and simulated races, without a window."));
    // Options after the command word stay positional, so they reach the command untouched instead
    // of being rejected here.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("command"),
                                 QStringLiteral("One of the commands below."),
                                 QStringLiteral("COMMAND [ARGS]"));
    const QString commandsText = QStringLiteral("\nCommands:\n") + commandList();
    if (!parser.parse(app.arguments())) {
        err << "zunctl: " << parser.errorText() << "\n\n" << parser.helpText() << commandsText;
        return 2;
    }
    if (parser.isSet(version)) {
        out << "zunctl " << ZUN_VERSION << "\n";
        return 0;
    }
    QStringList args = parser.positionalArguments();
    // The word "help" in command position works like --help.
    if (parser.isSet(help) || args.value(0) == QStringLiteral("help")) {
        out << parser.helpText() << commandsText;
        return 0;
    }
    const auto& all = commands();
    // With no command at all, the help text is printed without an "unknown command" line, but the
    // exit code is still 2.
    if (args.isEmpty() || !all.count(args.first())) {
        if (!args.isEmpty()) {
            err << "zunctl: unknown command \"" << args.first() << "\"\n\n";
        }
        err << parser.helpText() << commandsText;
        return 2;
    }
    const QString name = args.takeFirst();
    const CommandInfo& command = all.at(name);
    // These commands parse their own options, including -h, so no usage check runs.
    if (command.ownOptions) {
        return command.run(args);
    }
    const CheckedArguments checked = checkedArguments(name, command.usage, args);
    switch (checked.outcome) {
        case CheckedArguments::Help:
            return 0;
        case CheckedArguments::Error:
            return 2;
        case CheckedArguments::Run:
            break;
    }
    return command.run(checked.args);
}
