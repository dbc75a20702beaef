// The desktop program: the entry screen first, then wherever the user's role leads.
//
//   zun                 the program
//   zun --automation    driven by a script on standard input (see ui/Automation.h), for the
//                       end-to-end tests: message boxes become output lines
//   zun --help, zun --version
#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <memory>

#include "TerminationSignals.h"
#include "config/Connection.h"
#include "config/Home.h"
#include "core/AppState.h"
#include "core/Clock.h"
#include "entry/OtherCopies.h"
#include "ui/Automation.h"
#include "ui/BoxMessages.h"
#include "ui/ClassServerSetup.h"
#include "ui/DialogLanguage.h"
#include "ui/Navigation.h"

namespace {

struct CommandLine {
    QCommandLineParser parser;
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help and ends.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version and ends.")};
    QCommandLineOption automation{
        QStringLiteral("automation"),
        QStringLiteral("Reads widget commands on standard input and writes message boxes as "
                       "lines (for end-to-end tests).")};

    CommandLine() {
        parser.setApplicationDescription(
            QStringLiteral("Arithmetic speed contests played as a car race."));
        // Qt's own options are single-dash words ("-platform offscreen"); ours may be too.
        parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        parser.addOption(help);
        parser.addOption(version);
        parser.addOption(automation);
        // Qt's own options, accepted here so that the application object can take them.
        for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                                 "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                                 "geometry", "style", "stylesheet", "session", "qmljsdebugger"}) {
            QCommandLineOption o(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
        for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
            QCommandLineOption o(QString::fromLatin1(name));
            o.setFlags(QCommandLineOption::HiddenFromHelp);
            parser.addOption(o);
        }
    }
};

// Where the program keeps its files and what it reads from the environment, after the
// options of --help (and so in the manual page made from it).
const char* const kFilesAndEnvironment =
    "\n"
    "Files:\n"
    "  config.ini           the race database: section Koneksi, keys \"NAMA DATABASE\",\n"
    "                       \"IPserver\", \"Port\", the teacher's account \"User\" and\n"
    "                       \"Password\", the pupils' account \"User Peserta\" and \"Password\n"
    "                       Peserta\", a read replica \"Replika\" (host:port); written with\n"
    "                       defaults at the first start\n"
    "  temp.ini             the remembered login\n"
    "  settingpaket.txt     the race settings of the teacher's screen\n"
    "  paket/modelsoal.txt  the question models\n"
    "  jawaban.journal      answers given and not yet stored on the server\n"
    "\n"
    "Environment:\n"
    "  ZUN_HOME             the home folder, which holds these files (default\n"
    "                       $XDG_DATA_HOME/zun, else ~/.local/share/zun)\n"
    "  ZUN_DISCOVERY_PORT   the UDP port a teacher's program announces its server on and\n"
    "                       pupils' programs listen on (default 47815)\n"
    "  ZUN_ANNOUNCE_TO      the one address announcements go to (default: the broadcast\n"
    "                       address of every network of the machine)\n"
    "  QT_QPA_PLATFORM      Qt's window system (offscreen: draw without a display)\n";

}  // namespace

int main(int argc, char** argv) {
    // Checked before the application object exists: help, version and a mistyped option need
    // no display and must not touch the home folder.
    CommandLine cmd;
    QStringList arguments{QStringLiteral("zun")};
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const bool parsed = cmd.parser.parse(arguments);
    if (!parsed || !cmd.parser.positionalArguments().isEmpty()) {
        QCoreApplication core(argc, argv);
        const QString error = parsed ? QStringLiteral("unexpected argument \"%1\"")
                                           .arg(cmd.parser.positionalArguments().constFirst())
                                     : cmd.parser.errorText();
        QTextStream(stderr) << "zun: " << error << "\n\n" << cmd.parser.helpText();
        return 2;
    }
    if (cmd.parser.isSet(cmd.help) || cmd.parser.isSet(cmd.version)) {
        QCoreApplication core(argc, argv);
        QTextStream out(stdout);
        if (cmd.parser.isSet(cmd.version)) {
            out << "zun " << ZUN_VERSION << "\n";
        } else {
            out << cmd.parser.helpText() << kFilesAndEnvironment;
        }
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(zun::applicationTitle());
    QApplication::setApplicationVersion(QStringLiteral(ZUN_VERSION));
    zun::ui::installDialogLanguage(QLocale::system(), &app);
    // The navigation decides when the program ends: on the teacher's machine the last window
    // closing (a message box, the race view) must not stop the session clock.
    QApplication::setQuitOnLastWindowClosed(false);
    const bool automation = cmd.parser.isSet(cmd.automation);

    zun::ui::BoxMessages boxMessages;
    zun::ui::AutomationMessages scriptMessages;
    zun::Messages& messages = automation ? static_cast<zun::Messages&>(scriptMessages)
                                         : static_cast<zun::Messages&>(boxMessages);
    std::unique_ptr<zun::ui::AutomationDriver> driver;
    if (automation) {
        driver = std::make_unique<zun::ui::AutomationDriver>(scriptMessages);
    }

    const QString home = zun::config::homeFolder();
    zun::config::Connection conn(messages, home);
    // A machine's first start, before any screen may write to config.ini; the teacher may make
    // it the class's server at once (a pupil's machine answers No).
    if (conn.createConfigWhenMissing() && !automation) {
        zun::ui::offerClassServerSetup(messages);
    }
    zun::AppState state;
    zun::SystemClock clock;

    // Every statement of the race screen, the waiting room and the administrator's screens
    // (the session clock among them) runs on its worker thread.
    const auto gateway = zun::store::DbGateway::threaded(home);

    zun::ui::Navigation::Options options;
    options.killZUN = [] { zun::entry::endOtherCopiesOfThisProgram(); };
    zun::ui::Navigation navigation(zun::ui::Program{messages, conn, state, clock, home, *gateway,
                                                    automation ? nullptr : &boxMessages},
                                   options);
    zun::ui::installScreens(navigation);
    // A termination signal closes the windows first (the race screen stores its record's
    // closing status as when its window is closed), on every screen, "Kontrol Paket" included.
    zun::TerminationSignals termination([&navigation] { navigation.terminate(); });
    navigation.showEntry();
    return app.exec();
}
