#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ZUN"));
    QLabel placeholder(QStringLiteral("ZUN"));
    placeholder.show();
    return app.exec();
}
