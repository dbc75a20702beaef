#pragma once

#include <QImage>
#include <QStringList>
#include <functional>
#include <map>

class QWidget;

namespace zun::ctl {

// Renders one screen for "zunctl screenshot NAME": gets the arguments after the name and
// returns the picture, or a null image after telling stderr why it could not.
using ScreenshotFn = std::function<QImage(const QStringList& args)>;

struct ScreenshotInfo {
    ScreenshotFn render;
    QString usage;  // the options after the name, shown by "zunctl help"
};

std::map<QString, ScreenshotInfo>& screenshots();

// Each screen file registers itself with a static ScreenshotRegistrar, so adding a screen
// to "zunctl screenshot" means adding one file.
struct ScreenshotRegistrar {
    ScreenshotRegistrar(const QString& name, const QString& usage, ScreenshotFn fn) {
        screenshots()[name] = ScreenshotInfo{std::move(fn), usage};
    }
};

// The widget as it would appear on screen: shown offscreen, events processed, grabbed.
QImage renderWidget(QWidget& widget);

}  // namespace zun::ctl
