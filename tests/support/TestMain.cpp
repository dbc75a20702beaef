#include <gtest/gtest.h>

#include <QApplication>

// Every test executable runs with a QApplication on the offscreen platform, so logic tests
// and widget tests share one main.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
