#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "core/Messages.h"

class QWidget;

namespace zun::ui {

// Message service for a program driven by a script: every box is written to standard output
// as one line ("box<TAB>title<TAB>text") instead of waiting for a click, and questions and
// input boxes take the answers the script queued (Yes / the default text when none is queued).
class AutomationMessages : public Messages {
  public:
    void show(const QString& text, const QString& title, MessageIcon icon) override;
    bool askYesNo(const QString& text, const QString& title, MessageIcon icon) override;
    std::optional<QString> inputBox(const QString& prompt, const QString& title,
                                    const QString& defaultText) override;

    void queueYesNo(bool yes) { yesNo_.push_back(yes); }
    void queueInput(const QString& text) { inputs_.push_back(text); }

  private:
    std::deque<bool> yesNo_;
    std::deque<QString> inputs_;
};

// The test hook of the desktop program (zun --automation): reads one command per line from
// standard input and answers each with one line starting "ok" or "error". Widgets are found
// by object name among the visible windows. Waiting commands poll the widget tree on a timer,
// so the program keeps running its own timers while a script waits. With two windows on
// show (the teacher's race view beside the administrator's screen) a NAME is looked up in
// the active window first; "WINDOW.NAME" (for example Form1.Command1) picks the window.
//
//   wait NAME [MS]            until a visible widget NAME exists
//   waittext NAME REGEX [MS]  until NAME's text matches REGEX
//   waitchange NAME [MS]      until NAME's text differs from what it shows now
//   gone NAME [MS]            until no visible widget NAME is left
//   get NAME                  "ok TEXT"
//   set NAME TEXT             clears a line edit / editable combo box and types TEXT
//   pick NAME TEXT            selects (adds to the selection) the list item TEXT and clicks it,
//                             once it is on show (up to 10 s)
//   dblrow NAME N             double clicks row N of a table or list view
//   select NAME TEXT          chooses a combo box item by its text
//   key NAME KEY              Return, Enter, Down, Up, Tab, Escape, Backspace
//   click NAME                clicks a button or check box (a plain widget gets a mouse click)
//   dblclick NAME             double click
//   enabled NAME              "ok yes" or "ok no"
//   close NAME                closes the window holding NAME, as its close button would
//   yes | no                  answer of the next question box
//   input TEXT                answer of the next input box
//   quit                      ends the program
//
// key, click, dblclick and dblrow answer before they act, so that a modal dialog they open
// can be driven by the next commands.
class AutomationDriver : public QObject {
    Q_OBJECT
  public:
    explicit AutomationDriver(AutomationMessages& messages, QObject* parent = nullptr);

    // Runs one command line; used by the standard-input reader and by tests.
    void runLine(const QString& line);

  signals:
    void replied(const QString& line);

  private:
    void readInput();
    void reply(const QString& line);
    void waitFor(const QString& name, const QString& pattern, int timeoutMs);
    // Without doneWhen: until no visible widget of that name is left.
    void waitUntil(const QString& name, int timeoutMs, std::function<bool(QWidget*)> doneWhen);

    AutomationMessages& messages_;
    std::unique_ptr<QSocketNotifier> notifier_;
    QByteArray pending_;
    QStringList queue_;  // commands that arrived while a wait was running
    bool waiting_ = false;
};

// The visible widget with this object name, or nullptr; an open modal dialog comes first.
QWidget* findVisibleWidget(const QString& objectName);

// The text a widget shows (labels, line edits, combo boxes, buttons; item views: rows joined
// by "\n", cells by "\t").
QString widgetText(const QWidget* w);

// Writes one line to standard output and flushes it.
void writeOutputLine(const QString& line);

}  // namespace zun::ui
