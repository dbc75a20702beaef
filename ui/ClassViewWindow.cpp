#include "ui/ClassViewWindow.h"

#include <QPointer>
#include <QVBoxLayout>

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
    layout->addWidget(view_);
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

ClassViewWindow* openClassView(Messages& messages, const Clock& clock, const QString& home,
                               const QString& raceCode) {
    static QPointer<ClassViewWindow> open;
    if (open) {
        open->showFullScreen();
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
    window->showFullScreen();
    return window;
}

}  // namespace zun::ui
