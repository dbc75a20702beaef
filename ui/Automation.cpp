/*
 * Drives the desktop program from a script over standard input and output. The driver's socket
 * notifier wakes readInput, which cuts incoming bytes into lines and hands each to runLine.
 * runLine finds the NAME with findVisibleWidget, acts on it and answers through reply, which
 * writes one line to standard output and emits replied. Waiting commands set waiting_ and start a
 * 50 ms polling timer in waitUntil; lines that arrive meanwhile stay in queue_ and run once the
 * wait has answered. AutomationMessages turns every box into a "box" line and pops answers that
 * earlier yes, no and input commands queued.
 */
#include "ui/Automation.h"

#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace zun::ui {
namespace {

// Keeps a reply on one output line: carriage returns are dropped and each line feed becomes a
// backslash followed by n, so text "a\r\nb" is written as a, backslash, n, b.
QString oneLine(QString s) {
    s.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return s;
}

// Matches the key name case-insensitively, so "escape" and "ESCAPE" both give Qt::Key_Escape; an
// unknown name gives 0, which runLine answers with an unknown key error.
int keyCode(const QString& name) {
    static const std::pair<const char*, int> keys[] = {{"Return", Qt::Key_Return},
                                                       {"Enter", Qt::Key_Enter},
                                                       {"Down", Qt::Key_Down},
                                                       {"Up", Qt::Key_Up},
                                                       {"Tab", Qt::Key_Tab},
                                                       {"Escape", Qt::Key_Escape},
                                                       {"Backspace", Qt::Key_Backspace}};
    for (const auto& [n, code] : keys) {
        if (name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0) {
            return code;
        }
    }
    return 0;
}

// Press and release are delivered synchronously and carry no text, so the widget handles the key
// itself; Backspace deletes instead of inserting a character.
void sendKey(QWidget* w, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// Types text as key presses, so key filters and "edited" signals see what a user would do.
void typeText(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        // The key code is the upper-case character's code point, which is how Qt numbers letter
        // keys (Qt::Key_A for 'a'); the event text keeps the character as typed, and that is what
        // a line edit inserts.
        const int key = ch.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QApplication::sendEvent(w, &release);
    }
}

// Clicks the centre of the widget: for a 100x40 widget the events land at (50, 20) in widget
// coordinates, with the matching screen point as the global position.
void sendClick(QWidget* w, bool twice) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    const QPointF global = w->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
    // A double click follows the first click with a double-click event and another release, the
    // order Qt delivers for two quick real clicks.
    if (twice) {
        QMouseEvent dbl(QEvent::MouseButtonDblClick, at, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(w, &dbl);
        QApplication::sendEvent(w, &release);
    }
}

}  // namespace

// Flushes after every line, since a script reading a pipe would otherwise wait on an answer left
// in the buffer.
void writeOutputLine(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

// Returns at once, so nothing waits for a click; the icon is ignored, and a null title is written
// as applicationTitle().
void AutomationMessages::show(const QString& text, const QString& title, MessageIcon) {
    writeOutputLine(QStringLiteral("box\t") + oneLine(title.isNull() ? applicationTitle() : title) +
                    QLatin1Char('\t') + oneLine(text));
}

// Answers are used first in, first out: after "yes" then "no", the first question gets true and
// the second false. With nothing queued the answer is Yes.
bool AutomationMessages::askYesNo(const QString& text, const QString& title, MessageIcon icon) {
    show(text, title, icon);
    if (yesNo_.empty()) {
        return true;
    }
    const bool yes = yesNo_.front();
    yesNo_.pop_front();
    return yes;
}

// With nothing queued the default text comes back, as if OK were pressed at once; a queued empty
// answer is returned as empty. This path never returns std::nullopt.
std::optional<QString> AutomationMessages::inputBox(const QString& prompt, const QString& title,
                                                    const QString& defaultText) {
    show(prompt, title, MessageIcon::None);
    if (inputs_.empty()) {
        return defaultText;
    }
    const QString answer = inputs_.front();
    inputs_.pop_front();
    return answer;
}

QWidget* findVisibleWidget(const QString& name) {
    // "WINDOW.NAME" names an element of one window, where two windows on show hold elements
    // of the same name.
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    // No dot, or a dot in the first position, leaves window empty and the whole text as the name:
    // "Form1.Command1" gives window Form1 and name Command1, while ".x" is looked up as ".x".
    const QString window = dot > 0 ? name.left(dot) : QString();
    const QString objectName = dot > 0 ? name.mid(dot + 1) : name;
    // A modal dialog is searched first: while it is open it is where the user works; then
    // the active window.
    QList<QWidget*> tops = QApplication::topLevelWidgets();
    if (QWidget* active = QApplication::activeWindow()) {
        tops.removeAll(active);
        tops.prepend(active);
    }
    // Prepended after the active window, so the modal dialog comes first; when it is also the
    // active window, removeAll takes out the earlier copy and it is listed once.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        tops.removeAll(modal);
        tops.prepend(modal);
    }
    for (QWidget* top : tops) {
        if (!top->isVisible() || (!window.isEmpty() && top->objectName() != window)) {
            continue;
        }
        // A top-level window can itself be the named widget; otherwise its first visible
        // descendant of that name wins, and descendants hidden with a hidden parent are skipped.
        if (top->objectName() == objectName) {
            return top;
        }
        const auto children = top->findChildren<QWidget*>(objectName);
        for (QWidget* w : children) {
            if (w->isVisible()) {
                return w;
            }
        }
    }
    return nullptr;
}

// Tried from most specific to least; an item view is read cell by cell through its model's display
// data, and any other widget yields its window title.
QString widgetText(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    // A model with two rows of cells a, b and c, d gives "a\tb\nc\td"; only top-level rows are
    // read.
    if (auto* view = qobject_cast<const QAbstractItemView*>(w); view && view->model()) {
        const QAbstractItemModel* m = view->model();
        QStringList lines;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < m->columnCount(); ++c) {
                cells << m->index(r, c).data().toString();
            }
            lines << cells.join(QLatin1Char('\t'));
        }
        return lines.join(QLatin1Char('\n'));
    }
    return w->windowTitle();
}

AutomationDriver::AutomationDriver(AutomationMessages& messages, QObject* parent)
    : QObject(parent), messages_(messages) {
    // Standard input is watched by the event loop, so readInput runs only when bytes are ready and
    // the interface never blocks waiting for a script.
    notifier_ = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &AutomationDriver::readInput);
}

void AutomationDriver::readInput() {
    char buffer[4096];
    // One read per activation takes at most 4096 bytes; anything left over makes the notifier fire
    // again.
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    // Zero means end of input and a negative count a read error; either way the notifier is turned
    // off so it stops firing.
    if (n <= 0) {
        notifier_->setEnabled(false);  // the script closed its end: nothing more will come
        return;
    }
    pending_.append(buffer, static_cast<qsizetype>(n));
    qsizetype at;
    // Only complete lines are cut off: "get a\nget" queues "get a" and keeps "get" in pending_
    // until its newline arrives. trimmed also drops a trailing carriage return.
    while ((at = pending_.indexOf('\n')) >= 0) {
        queue_ << QString::fromUtf8(pending_.left(at)).trimmed();
        pending_.remove(0, at + 1);
    }
    // Lines run in order until one starts a wait; the rest stay queued, and the wait's check runs
    // them after it has answered.
    while (!waiting_ && !queue_.isEmpty()) {
        runLine(queue_.takeFirst());
    }
}

// Every answer goes both to standard output and to the replied signal, so a listener in the same
// process sees the same line.
void AutomationDriver::reply(const QString& line) {
    writeOutputLine(line);
    emit replied(line);
}

void AutomationDriver::runLine(const QString& line) {
    if (line.isEmpty()) {
        return;
    }
    // Words are split at single spaces: "set city New York" gives command "set", name "city" and
    // rest "New York"; two spaces in a row give an empty name.
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const QString name = line.section(QLatin1Char(' '), 1, 1);
    const QString rest = line.section(QLatin1Char(' '), 2);
    // yes, no and input only queue an answer; a later command opens the box that takes it, so the
    // answer must be sent before the action that asks.
    if (command == QStringLiteral("yes") || command == QStringLiteral("no")) {
        messages_.queueYesNo(command == QStringLiteral("yes"));
        return reply(QStringLiteral("ok"));
    }
    if (command == QStringLiteral("input")) {
        // input takes everything after the first space, so the answer can hold spaces; "input"
        // alone queues an empty answer.
        messages_.queueInput(line.section(QLatin1Char(' '), 1));
        return reply(QStringLiteral("ok"));
    }
    if (command == QStringLiteral("quit")) {
        reply(QStringLiteral("ok"));
        // The reply is written before exit is requested, so the script still sees ok; the event
        // loop ends once control returns to it.
        QCoreApplication::exit(0);
        return;
    }
    if (command == QStringLiteral("wait")) {
        // MS defaults to 30000; text that is not a number becomes 0 through toInt, and the first
        // check then also ends the wait.
        return waitFor(name, QString(), rest.isEmpty() ? 30000 : rest.toInt());
    }
    if (command == QStringLiteral("waitchange")) {
        // The text is taken before the wait starts; a widget missing now counts as empty text, so
        // once it shows any non-empty text, the wait ends.
        QWidget* now = findVisibleWidget(name);
        const QString before = now ? widgetText(now) : QString();
        return waitUntil(name, rest.isEmpty() ? 30000 : rest.toInt(),
                         [before](QWidget* w) { return widgetText(w) != before; });
    }
    if (command == QStringLiteral("gone")) {
        // An empty std::function makes waitUntil wait for the widget to be absent.
        return waitUntil(name, rest.isEmpty() ? 30000 : rest.toInt(), {});
    }
    if (command == QStringLiteral("waittext")) {
        // The pattern is a single word, cut at the next space: "waittext status ^Done 5000" waits
        // up to 5 s for the text to match ^Done.
        const QString pattern = rest.section(QLatin1Char(' '), 0, 0);
        const QString ms = rest.section(QLatin1Char(' '), 1, 1);
        return waitFor(name, pattern, ms.isEmpty() ? 30000 : ms.toInt());
    }
    // From here every command needs the widget on show right now; a missing one fails at once,
    // without waiting.
    QWidget* w = findVisibleWidget(name);
    if (!w) {
        return reply(QStringLiteral("error no visible widget ") + name);
    }
    if (command == QStringLiteral("get")) {
        return reply(QStringLiteral("ok ") + oneLine(widgetText(w)));
    }
    if (command == QStringLiteral("enabled")) {
        return reply(QStringLiteral("ok ") +
                     (w->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no")));
    }
    if (command == QStringLiteral("close")) {
        // Answers first: what the closing leads to may open a box.
        reply(QStringLiteral("ok"));
        // QPointer guards the deferred close: if the window is destroyed before the zero-delay
        // timer fires, the lambda does nothing.
        QPointer<QWidget> window = w->window();
        QTimer::singleShot(0, this, [window] {
            if (window) {
                window->close();
            }
        });
        return;
    }
    if (command == QStringLiteral("set")) {
        auto* c = qobject_cast<QComboBox*>(w);
        // An editable combo box is typed into through its line edit; a non-editable one has none
        // and gets setCurrentText, which only moves to an existing item.
        auto* e = c ? c->lineEdit() : qobject_cast<QLineEdit*>(w);
        if (e) {
            // Select-all then Backspace clears the old text through key handling, so validators,
            // completers and textEdited react as they do to a user.
            e->setFocus();
            e->selectAll();
            sendKey(e, Qt::Key_Backspace);
            typeText(e, rest);
        } else if (c) {
            c->setCurrentText(rest);
        } else {
            return reply(QStringLiteral("error not editable ") + name);
        }
        return reply(QStringLiteral("ok"));
    }
    if (command == QStringLiteral("select")) {
        auto* c = qobject_cast<QComboBox*>(w);
        // findText looks for the exact text; a widget that is not a combo box also ends with index
        // -1 and the same error.
        const int index = c ? c->findText(rest) : -1;
        if (index < 0) {
            return reply(QStringLiteral("error no item ") + rest);
        }
        // setCurrentIndex signals only when the index changes; the activated signals below fire
        // even for the item already chosen.
        c->setCurrentIndex(index);
        // As a user's choice: screens may listen to the "activated" signals only.
        emit c->activated(index);
        emit c->textActivated(c->itemText(index));
        return reply(QStringLiteral("ok"));
    }
    if (command == QStringLiteral("pick")) {
        auto* list = qobject_cast<QListWidget*>(w);
        // Any widget that is not a QListWidget gets the same error as a missing item.
        if (!list) {
            return reply(QStringLiteral("error no item ") + rest);
        }
        // A list filled from the database shows its items once the answer came: the item is
        // picked as soon as it is on show, as a user would.
        return waitUntil(name, 10000, [rest](QWidget* shown) {
            auto* l = qobject_cast<QListWidget*>(shown);
            // With several equal items, the first one found is used.
            const auto items = l ? l->findItems(rest, Qt::MatchExactly) : QList<QListWidgetItem*>();
            if (items.isEmpty()) {
                return false;
            }
            items.first()->setSelected(true);
            emit l->itemClicked(items.first());
            return true;
        });
    }
    if (command == QStringLiteral("dblrow")) {
        auto* view = qobject_cast<QAbstractItemView*>(w);
        // N counts rows from zero; text that is not a number becomes 0 through toInt and so picks
        // the first row.
        const int row = rest.toInt();
        // Only top-level rows count: with 3 rows, N may be 0 to 2.
        if (!view || !view->model() || row < 0 || row >= view->model()->rowCount()) {
            return reply(QStringLiteral("error no row ") + rest);
        }
        const QModelIndex index = view->model()->index(row, 0);
        // The row becomes current in column 0 right away; the double click is emitted later, and
        // the view, as the timer's context, drops it if the view is destroyed first.
        view->setCurrentIndex(index);
        reply(QStringLiteral("ok"));
        QTimer::singleShot(0, view, [view, index] { emit view->doubleClicked(index); });
        return;
    }
    if (command == QStringLiteral("key")) {
        const int key = keyCode(rest);
        if (!key) {
            return reply(QStringLiteral("error unknown key ") + rest);
        }
        // Answered first and carried out from the event loop: the key may open a modal
        // dialog, and the script must be able to talk to it.
        reply(QStringLiteral("ok"));
        // Focus is set inside the deferred call, after the reply; with w as the context the call
        // is dropped if the widget is gone by then.
        QTimer::singleShot(0, w, [w, key] {
            w->setFocus();
            sendKey(w, key);
        });
        return;
    }
    if (command == QStringLiteral("click") || command == QStringLiteral("dblclick")) {
        reply(QStringLiteral("ok"));
        const bool twice = command == QStringLiteral("dblclick");
        QTimer::singleShot(0, w, [w, twice] {
            // A single click on a button goes through click(), which emits pressed, released and
            // clicked and toggles a checkable button; a double click, or any other widget, gets
            // synthetic mouse events.
            if (auto* b = qobject_cast<QAbstractButton*>(w); b && !twice) {
                b->click();
            } else {
                sendClick(w, twice);
            }
        });
        return;
    }
    // Also reached when the widget was found: an unknown command naming a missing widget reports
    // the missing widget instead.
    reply(QStringLiteral("error unknown command ") + command);
}

// An empty pattern waits only for the widget to be on show; otherwise the text is searched
// unanchored, so "Done" matches "All Done". A pattern that does not compile never matches and so
// ends in a timeout.
void AutomationDriver::waitFor(const QString& name, const QString& pattern, int timeoutMs) {
    const QRegularExpression re(pattern);
    waitUntil(name, timeoutMs, [pattern, re](QWidget* w) {
        return pattern.isEmpty() || re.match(widgetText(w)).hasMatch();
    });
}

void AutomationDriver::waitUntil(const QString& name, int timeoutMs,
                                 std::function<bool(QWidget*)> doneWhen) {
    // readInput and the check below call runLine only while waiting_ is false, so queued lines
    // wait behind this one.
    waiting_ = true;
    auto* timer = new QTimer(this);
    // The clock is shared with the lambda, which is copied into the connection, so it lives as
    // long as the check.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    auto check = [this, timer, clock, name, doneWhen, timeoutMs] {
        QWidget* w = findVisibleWidget(name);
        // Without a condition the wait is for the widget to leave the screen.
        const bool done = doneWhen ? w && doneWhen(w) : w == nullptr;
        // The first check comes 50 ms after the start, never at once; a 30000 ms wait polls about
        // 600 times before it answers "error timeout NAME".
        if (!done && clock->elapsed() < timeoutMs) {
            return;
        }
        timer->stop();
        // deleteLater rather than delete, because this runs inside the timer's own timeout signal;
        // deleting the timer also drops the connection and its captured state.
        timer->deleteLater();
        waiting_ = false;
        // For gone, w is null, so the reply is "ok " with nothing after it.
        reply(done ? (QStringLiteral("ok ") + (w ? oneLine(widgetText(w)) : QString()))
                   : (QStringLiteral("error timeout ") + name));
        // Queued lines resume here in order; one that starts another wait stops the loop again.
        while (!waiting_ && !queue_.isEmpty()) {
            runLine(queue_.takeFirst());
        }
    };
    connect(timer, &QTimer::timeout, this, check);
    timer->start(50);
}

}  // namespace zun::ui
