#include <gtest/gtest.h>

#include "entry/LoginChecks.h"

namespace zun::entry {
namespace {

// "OK" asks the server only with a session, a package index and a connection, and tells the
// first that is missing.
TEST(LoginChecks, okIsRefusedBeforeTheServerIsAskedForTheFirstMissingChoice) {
    struct Case {
        const char* session;
        const char* index;
        bool connected;
        const char* refusal;  // null: the server is asked
    };
    const Case cases[] = {
        {"G-0001", "1", true, nullptr},
        {"", "1", true, "Babak Kualifikasi Belum Terisi"},
        {"", "", false, "Babak Kualifikasi Belum Terisi"},
        {"G-0001", "", false, "Indek Paket Soal Belum Terisi"},
        {"G-0001", "1", false, "Belum Tersambung Ke Server"},
    };
    for (const Case& c : cases) {
        const auto r = loginPrecheck(QString::fromLatin1(c.session), QString::fromLatin1(c.index),
                                     c.connected);
        ASSERT_EQ(r.has_value(), c.refusal != nullptr) << c.session << "|" << c.index;
        if (r) {
            EXPECT_EQ(r->text, QString::fromLatin1(c.refusal));
        }
    }
}

// Only a record waiting to race ("M") lets the participant in; statuses compare exactly.
TEST(LoginChecks, theRecordStatusDecidesWhetherTheParticipantMayRace) {
    struct Case {
        const char* status;
        const char* refusal;  // null: may race
        MessageIcon icon;
    };
    const Case cases[] = {
        {"M", nullptr, MessageIcon::None},
        {"S", "Maaf!!! Anda sudah menyelesaikan ujian pada paket ini.", MessageIcon::None},
        {"Race", "Anda tidak diijinkan karena user ini sedang login", MessageIcon::Critical},
        {"m", "Maaf!!! Anda belum diijinkan ujian hubungi Admin", MessageIcon::None},
        {"", "Maaf!!! Anda belum diijinkan ujian hubungi Admin", MessageIcon::None},
        {"Finish", "Maaf!!! Anda belum diijinkan ujian hubungi Admin", MessageIcon::None},
    };
    for (const Case& c : cases) {
        const auto r = refusalForStatus(QString::fromLatin1(c.status));
        ASSERT_EQ(r.has_value(), c.refusal != nullptr) << c.status;
        if (r) {
            EXPECT_EQ(r->text, QString::fromLatin1(c.refusal)) << c.status;
            EXPECT_EQ(r->title, QStringLiteral("Informasi")) << c.status;
            EXPECT_EQ(r->icon, c.icon) << c.status;
        }
    }
}

}  // namespace
}  // namespace zun::entry
