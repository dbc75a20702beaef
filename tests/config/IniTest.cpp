/*
 * Tests bacaini and tulisini, which read and write one key of a section in an INI file. A missing
 * file, section or key reads as empty text, and reading leaves the disk untouched. A write leaves
 * the file readable and writable by its owner only, including a file that existed with looser
 * permissions. A write keeps other sections, comments and CRLF lines. Values are cut to a fixed
 * length, and a line break inside a value cannot create a new key.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "config/Ini.h"

namespace zun::config {
namespace {

TEST(Ini, missingFileSectionOrKeyReadsAsEmptyText) {
    QTemporaryDir dir;
    const QString path = dir.filePath("none.ini");
    EXPECT_EQ(bacaini("Koneksi", "Port", path), "");
    // Reading a file that does not exist must not create it.
    EXPECT_FALSE(QFile::exists(path));  // reading never creates the file

    ASSERT_TRUE(tulisini("Koneksi", "Port", "3306", path));
    EXPECT_EQ(bacaini("Koneksi", "Port", path), "3306");
    EXPECT_EQ(bacaini("Koneksi", "IPserver", path), "");
    EXPECT_EQ(bacaini("Other", "Port", path), "");
}

TEST(Ini, aWrittenFileIsReadableByItsOwnerOnlyWhetherNewOrOld) {
    QTemporaryDir dir;
    const QString fresh = dir.filePath("temp.ini");
    ASSERT_TRUE(tulisini("Data", "user", "budi", fresh));
    // Only the read and write bits of owner, group and others are compared, so execute bits do not
    // affect the result.
    const auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                        QFileDevice::WriteOther;
    EXPECT_EQ(QFile::permissions(fresh) & (ownerOnly | others), ownerOnly);

    // A file an earlier version left readable by everybody is tightened at the next write.
    const QString old = dir.filePath("config.ini");
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Koneksi]\nPassword=rahasia\n");
    f.close();
    // Group and others can read this file before the write.
    ASSERT_TRUE(
        QFile::setPermissions(old, ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    ASSERT_TRUE(tulisini("Koneksi", "Port", "3306", old));
    EXPECT_EQ(QFile::permissions(old) & (ownerOnly | others), ownerOnly);
    // Tightening the permissions keeps the content: the Password written before is still there.
    EXPECT_EQ(bacaini("Koneksi", "Password", old), "rahasia");
}

TEST(Ini, keysWithBlanksAndOtherLinesSurviveAWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("config.ini");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(
        "; kept comment\r\n[Koneksi]\r\nNAMA "
        "DATABASE=lama\r\nIPserver=10.0.0.5\r\n[Lain]\r\nx=1\r\n");
    f.close();

    ASSERT_TRUE(tulisini("Koneksi", "NAMA DATABASE", "baru", path));
    // Section and key are found whatever their letter case, and the blank inside "NAMA DATABASE"
    // is part of the key.
    EXPECT_EQ(bacaini("koneksi", "nama database", path), "baru");  // names ignore letter case
    EXPECT_EQ(bacaini("Koneksi", "IPserver", path), "10.0.0.5");
    EXPECT_EQ(bacaini("Lain", "x", path), "1");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("; kept comment"));
}

TEST(Ini, longValuesAreCutToTheReceiveBufferAndLineBreaksCannotAddKeys) {
    QTemporaryDir dir;
    const QString path = dir.filePath("t.ini");
    ASSERT_TRUE(tulisini("Data", "user", QString(400, 'a'), path));
    // A 400-character value reads back as 254 characters.
    EXPECT_EQ(bacaini("Data", "user", path).size(), 254);

    // The value holds CRLF and a section header. Koneksi/Port then reads as empty, so the break
    // did not start a new section or key.
    ASSERT_TRUE(tulisini("Data", "pass", "x\r\n[Koneksi]\r\nPort=1", path));
    EXPECT_EQ(bacaini("Koneksi", "Port", path), "");
}

}  // namespace
}  // namespace zun::config
