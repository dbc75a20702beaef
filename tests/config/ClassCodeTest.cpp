#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "config/ClassCode.h"
#include "config/ConnectionSettings.h"

namespace zun::config {
namespace {

const QString kLookAlikes = QStringLiteral("0O1IL2Z5S8B6G");

TEST(ClassCode, newCodesAreShortFreeOfLookAlikesAndDiffer) {
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString code = newClassCode();
        ASSERT_EQ(code.size(), kClassCodeLength) << code.toStdString();
        for (const QChar c : code) {
            EXPECT_FALSE(kLookAlikes.contains(c)) << code.toStdString();
            EXPECT_TRUE(c.isUpper() || c.isDigit()) << code.toStdString();
        }
        // What a pupil types back from the teacher's screen is the stored password.
        EXPECT_EQ(pupilPasswordFromTyped(classCodeShown(code)), code);
        EXPECT_EQ(pupilPasswordFromTyped(classCodeShown(code).toLower()), code);
        seen.insert(code);
    }
    EXPECT_EQ(seen.size(), 200);
}

TEST(ClassCode, isShownInTwoGroupsAndTypedInAnyCaseWithOrWithoutTheDash) {
    EXPECT_EQ(classCodeShown(QStringLiteral("KMR7PX3DHA")), QStringLiteral("KMR7P-X3DHA"));
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {
        {"KMR7P-X3DHA", "KMR7PX3DHA"},
        {"kmr7p x3dha", "KMR7PX3DHA"},
        {"  kmr7px3dha\t", "KMR7PX3DHA"},
        {"K M R 7 P - X 3 D H A", "KMR7PX3DHA"},
        // Not the class code's shape: a password the teacher chose, kept as typed.
        {" rahasia-Kelas ", "rahasia-Kelas"},
        {"KMR7P-X3DH", "KMR7P-X3DH"},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pupilPasswordFromTyped(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored))
            << c.typed;
    }
    // A password of another shape is shown as it is.
    EXPECT_EQ(classCodeShown(QStringLiteral("rahasia-Kelas")), QStringLiteral("rahasia-Kelas"));
    EXPECT_EQ(classCodeShown(QStringLiteral("KMR0PX3DHA")), QStringLiteral("KMR0PX3DHA"));
}

TEST(ClassCode, theBuiltInAndAMissingPasswordAreReplaced) {
    EXPECT_TRUE(needsNewClassCode(QString()));
    EXPECT_TRUE(needsNewClassCode(QStringLiteral("peserta")));
    EXPECT_FALSE(needsNewClassCode(QStringLiteral("KMR7PX3DHA")));
    EXPECT_FALSE(needsNewClassCode(QStringLiteral("Peserta")));  // the server compares exactly
}

// A pupil's machine has no fallback: without "Password Peserta" it has no pupils' password,
// and the code typed is kept for the owner's eyes only.
TEST(ClassCode, isStoredAsThePupilsPasswordReadableByItsOwnerOnly) {
    QTemporaryDir home;
    createConfigIfMissing(home.path());
    EXPECT_TRUE(readConnectionSettings(home.path()).pupilPassword.isEmpty());
    EXPECT_EQ(readConnectionSettings(home.path()).pupilUser, QStringLiteral("zun_peserta"));
    EXPECT_TRUE(classCodeOf(home.path()).isEmpty());

    ASSERT_TRUE(storePupilPassword(home.path(), QStringLiteral("KMR7PX3DHA")));
    EXPECT_EQ(readConnectionSettings(home.path()).pupilPassword, QStringLiteral("KMR7PX3DHA"));
    EXPECT_EQ(readConnectionSettings(home.path()).server, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(classCodeOf(home.path()), QStringLiteral("KMR7P-X3DHA"));
    EXPECT_FALSE(QFile::permissions(configIniPath(home.path())) &
                 (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                  QFileDevice::WriteOther));
}

}  // namespace
}  // namespace zun::config
