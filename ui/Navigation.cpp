#include "ui/Navigation.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "config/ServerAnnouncement.h"
#include "entry/ParticipantLogin.h"
#include "entry/WaitingRoom.h"
#include "ui/EntryScreenWidget.h"
#include "ui/ParticipantLoginWidget.h"
#include "ui/WaitingRoomWidget.h"

namespace zun::ui {
namespace {

// Keeps a screen's logic alive exactly as long as its widget: made the widget's last child,
// it is deleted after the widget's own elements.
template <typename T>
class LogicHolder : public QObject {
  public:
    explicit LogicHolder(std::unique_ptr<T> logic) : logic_(std::move(logic)) {}

  private:
    std::unique_ptr<T> logic_;
};

template <typename T>
void keepWith(QWidget* widget, std::unique_ptr<T> logic) {
    (new LogicHolder<T>(std::move(logic)))->setParent(widget);
}

}  // namespace

Navigation::Navigation(Program program, Options options)
    : program_(std::move(program)), options_(std::move(options)) {
    if (!options_.quit) {
        options_.quit = [] { QCoreApplication::quit(); };
    }
}

Navigation::~Navigation() {
    switching_ = true;
    delete current_.data();
}

void Navigation::present(QWidget* screen, bool fullScreen) {
    switching_ = true;
    QWidget* old = current_;
    current_ = screen;
    screen->installEventFilter(this);
    if (program_.boxes) {
        program_.boxes->setParentWindow(screen);
    }
    if (fullScreen) {
        screen->showFullScreen();
    } else {
        screen->show();
    }
    if (old) {
        old->removeEventFilter(this);
        old->hide();
        old->deleteLater();
    }
    switching_ = false;
}

bool Navigation::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Close && watched == current_ && !switching_) {
        // The user closed the screen. Its own close handling runs after this filter and may
        // refuse; look once the event is done.
        QPointer<QWidget> closing = current_;
        QTimer::singleShot(0, this, [this, closing] {
            if (closing && closing == current_ && !closing->isVisible()) {
                quit();
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

QWidget* Navigation::placeholder(const QString& what) {
    // Stands in for a screen that is not part of this build yet.
    auto* w = new QWidget;
    w->setObjectName(QStringLiteral("placeholder"));
    w->setWindowTitle(what);
    auto* layout = new QVBoxLayout(w);
    layout->addWidget(new QLabel(QStringLiteral("%1 belum tersedia.").arg(what)));
    auto* back = new QPushButton(QStringLiteral("Kembali ke layar LOGIN"));
    layout->addWidget(back);
    connect(back, &QPushButton::clicked, this, [this] { showEntry(); });
    return w;
}

void Navigation::showEntry(const QString& userId, const QString& password) {
    Form2::Options options;
    options.databaseName = options_.databaseName;
    options.killZUN = options_.killZUN;
    auto logic = std::make_unique<Form2>(program_.messages, program_.conn, program_.app,
                                         program_.home, options);
    logic->load();
    if (!userId.isNull()) {
        logic->setUserId(userId);
        logic->setPassword(password);
    }
    auto* widget = new EntryScreenWidget(*logic);
    keepWith(widget, std::move(logic));
    widget->listenForServers(discoveryPort());
    connect(widget, &EntryScreenWidget::routed, this, [this, widget](Route route) {
        if (route == Route::ParticipantLogin) {
            showParticipantLogin(widget->logic().clientHandover());
        } else {
            go(route);
        }
    });
    present(widget);
}

void Navigation::showAdmin() {
    present(hooks_.adminScreen ? hooks_.adminScreen(*this)
                               : placeholder(QStringLiteral("Layar administrator")));
}

void Navigation::showParticipantLogin(std::optional<Form2::ClientHandover> handover) {
    auto logic =
        std::make_unique<FrmLogin>(program_.messages, program_.conn, program_.app, program_.home);
    logic->load();
    if (handover) {
        logic->fillFromEntry(handover->user, handover->password, handover->server);
    } else {
        logic->setUserName(program_.app.race.participantId);
    }
    auto* widget = new ParticipantLoginWidget(*logic);
    keepWith(widget, std::move(logic));
    connect(widget, &ParticipantLoginWidget::routed, this, [this](Route route) { go(route); });
    present(widget);
}

void Navigation::showWaitingRoom() {
    auto logic =
        std::make_unique<FrmWait>(program_.messages, program_.conn, program_.app, program_.clock);
    auto* widget = new WaitingRoomWidget(*logic, program_.boxes);
    keepWith(widget, std::move(logic));
    connect(widget, &WaitingRoomWidget::routed, this, [this](Route route) { go(route); });
    if (!options_.fullScreenWaitingRoom) {
        widget->resize(1024, 576);
    }
    present(widget, options_.fullScreenWaitingRoom);
}

void Navigation::showRace() {
    present(hooks_.raceScreen ? hooks_.raceScreen(*this)
                              : placeholder(QStringLiteral("Layar race")));
}

void Navigation::showRegistration() {
    present(hooks_.registration ? hooks_.registration(*this)
                                : placeholder(QStringLiteral("Layar pendaftaran peserta")));
}

void Navigation::afterRace() {
    const QString& role = program_.app.roleCode;
    if (role == QStringLiteral("tunggal") || role == QStringLiteral("server")) {
        showAdmin();
    } else {
        showEntry();
    }
}

void Navigation::go(Route route) {
    switch (route) {
        case Route::None:
            return;
        case Route::EntryScreen:
            showEntry();
            return;
        case Route::AdminScreen:
            showAdmin();
            return;
        case Route::ParticipantLogin:
            showParticipantLogin();
            return;
        case Route::Registration:
            showRegistration();
            return;
        case Route::WaitingRoom:
            showWaitingRoom();
            return;
        case Route::RaceScreen:
            showRace();
            return;
        case Route::Quit:
            quit();
            return;
    }
}

void Navigation::quit() {
    if (current_) {
        current_->removeEventFilter(this);
    }
    options_.quit();
}

}  // namespace zun::ui
