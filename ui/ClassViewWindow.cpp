#include "ui/ClassViewWindow.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

#include "ui/BrowserJoinWidget.h"

namespace zun::ui {

ClassViewWindow::ClassViewWindow(Messages& messages, const Clock& clock, const QString& home,
                                 const QString& raceCode, QWidget* parent)
    : QWidget(parent),
      logic_(std::make_unique<race::ClassViewLogic>(store::DbGateway::threaded(home), clock,
                                                    raceCode)) {
    setObjectName(QStringLiteral("frmKelasWindow"));
    setWindowTitle(QStringLiteral("Tampilan Kelas"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new ClassView(*logic_, messages, this);
    layout->addWidget(view_, 1);
    // Under the picture, for a projector: how pupils without the program join.
    auto* join = new BrowserJoinWidget(home, 165, this);
    join->setStyleSheet(
        QStringLiteral("#browserJoin { background: white; } QLabel { font-size: "
                       "20px; padding: 6px; }"));
    join->setAutoFillBackground(true);
    layout->addWidget(join, 0, Qt::AlignRight);
    connect(view_, &ClassView::closeRequested, this, &QWidget::close);
    view_->setFocus();
    resize(1280, 720);
}

ClassViewWindow::~ClassViewWindow() {
    // The view and its timers go before the logic and its gateway.
    delete view_;
    view_ = nullptr;
    logic_.reset();
}

namespace {

// The screen the window is shown on: the one of the window that asked for it, else the one
// under the pointer, else the primary one.
QScreen* screenFor(const QWidget* near) {
    if (near != nullptr && near->screen() != nullptr) {
        return near->screen();
    }
    if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) {
        return under;
    }
    return QGuiApplication::primaryScreen();
}

// Full screen on that screen: the window first takes the screen's whole area, so it fills it
// even where the window manager does not honour the full-screen state.
void showFullScreenOn(QWidget* window, QScreen* screen) {
    if (screen != nullptr) {
        window->setGeometry(screen->geometry());
    }
    window->showFullScreen();
}

}  // namespace

ClassViewWindow* openClassView(Messages& messages, const Clock& clock, const QString& home,
                               const QString& raceCode, const QWidget* near) {
    static QPointer<ClassViewWindow> open;
    if (open) {
        showFullScreenOn(open, open->screen() != nullptr ? open->screen() : screenFor(near));
        open->raise();
        open->activateWindow();
        return open;
    }
    auto* window = new ClassViewWindow(messages, clock, home, raceCode);
    open = window;
    window->view().startTimers();
    // The first reads at once rather than a tick later.
    window->logic().tickSession();
    window->logic().tickStandings();
    showFullScreenOn(window, screenFor(near));
    return window;
}

}  // namespace zun::ui
