#include <gtest/gtest.h>

#include <unistd.h>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "entry/OtherCopies.h"

namespace zun::entry {
namespace {

TEST(OtherCopies, endsTheRunningCopiesOfAnExecutableButNotThisProcess) {
    // A private copy of a program that waits on its input, so no other process shares it.
    QTemporaryDir dir;
    const QString exe = dir.filePath(QStringLiteral("zun-copy-under-test"));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/cat"), exe));
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::ExeOwner);
    QProcess a;
    QProcess b;
    a.start(exe, {});
    b.start(exe, {});
    ASSERT_TRUE(a.waitForStarted());
    ASSERT_TRUE(b.waitForStarted());

    EXPECT_EQ(endCopiesOf(exe, static_cast<pid_t>(b.processId())), 1);
    EXPECT_TRUE(a.waitForFinished(10000));
    EXPECT_EQ(a.exitStatus(), QProcess::CrashExit);  // ended by a signal
    EXPECT_EQ(b.state(), QProcess::Running);

    EXPECT_EQ(endCopiesOf(exe, getpid()), 1);
    EXPECT_TRUE(b.waitForFinished(10000));
    EXPECT_EQ(endCopiesOf(dir.filePath(QStringLiteral("missing")), getpid()), 0);
}

}  // namespace
}  // namespace zun::entry
