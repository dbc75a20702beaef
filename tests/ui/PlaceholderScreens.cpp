#include "PlaceholderScreens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/EntryScreenHooks.h"

namespace zun::ui {
namespace {

Navigation::ScreenFactory placeholder(const QString& what) {
    // The factory captures the text by value, so it stays valid after placeholder returns. The
    // connection uses nav as its context object, so Qt drops it if the Navigation is destroyed
    // first.
    return [what](Navigation& nav) -> QWidget* {
        auto* w = new QWidget;
        w->setObjectName(QStringLiteral("placeholder"));
        w->setWindowTitle(what);
        auto* layout = new QVBoxLayout(w);
        layout->addWidget(new QLabel(QStringLiteral("%1 belum tersedia.").arg(what)));
        auto* back = new QPushButton(QStringLiteral("Kembali ke layar LOGIN"));
        layout->addWidget(back);
        QObject::connect(back, &QPushButton::clicked, &nav, [&nav] { nav.showEntry(); });
        return w;
    };
}

}  // namespace

void installPlaceholders(Navigation& navigation) {
    // The screens before a race are the program's own.
    navigation.setScreen(entry::Route::EntryScreen, makeEntryScreen);
    navigation.setScreen(entry::Route::ParticipantLogin, makeParticipantLogin);
    navigation.setScreen(entry::Route::WaitingRoom, makeWaitingRoom);
    const std::pair<entry::Route, const char*> others[] = {
        {entry::Route::AdminScreen, "Layar administrator"},
        {entry::Route::RaceScreen, "Layar race"},
        {entry::Route::Registration, "Layar pendaftaran peserta"},
    };
    for (const auto& [route, what] : others) {
        // Checking hasScreen first keeps a factory that a test set before this call, as
        // RegistrationNavigation does for Registration. The three screens above are replaced
        // without any check.
        if (!navigation.hasScreen(route)) {
            navigation.setScreen(route, placeholder(QString::fromUtf8(what)));
        }
    }
}

}  // namespace zun::ui
