#include <gtest/gtest.h>

#include <QApplication>

// The main() of tests that show widgets: a QApplication on the offscreen platform.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A server-role screen of a test (and every program a test starts) announces itself on
    // 127.0.0.1 only, never on the networks of the machine.
    qputenv("ZUN_ANNOUNCE_TO", "127.0.0.1");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
