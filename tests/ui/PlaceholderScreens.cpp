#include "PlaceholderScreens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zun::ui {
namespace {

Navigation::ScreenFactory placeholder(const QString& what) {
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
    Navigation::ScreenHooks& hooks = navigation.hooks();
    if (!hooks.adminScreen) {
        hooks.adminScreen = placeholder(QStringLiteral("Layar administrator"));
    }
    if (!hooks.raceScreen) {
        hooks.raceScreen = placeholder(QStringLiteral("Layar race"));
    }
    if (!hooks.registration) {
        hooks.registration = placeholder(QStringLiteral("Layar pendaftaran peserta"));
    }
}

}  // namespace zun::ui
