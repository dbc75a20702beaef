#include <gtest/gtest.h>

#include <QCoreApplication>

// The main() of tests of screen logic, storage and whole programs: an event loop and Qt's
// application services, but no window system.
int main(int argc, char** argv) {
    // A server-role screen of a test (and every program a test starts) announces itself on
    // 127.0.0.1 only, never on the networks of the machine.
    qputenv("ZUN_ANNOUNCE_TO", "127.0.0.1");
    ::testing::InitGoogleTest(&argc, argv);
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
