/*
 * Tests checkRegistration, the check that decides whether typed registration values may be stored,
 * without any database. The helper typed builds a RegistrationState, and the table-driven test
 * pairs it with an IdTaken describing what the database already holds. It then compares the
 * refusal and the focus of every warning, in order, against the table. A second test pins the
 * exact wording when the id exists only under different letter case.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "registry/RegistrationChecks.h"

namespace zun::registry {
namespace {

// Class "5A" and category "SD" are fixed, and the colour defaults to "3", so only the id,
// password, name or colour that a row varies can decide its outcome.
RegistrationState typed(const QString& user, const QString& pass, const QString& nama,
                        const QString& warna = QStringLiteral("3")) {
    RegistrationState s;
    s.txt_user = user;
    s.txt_pass = pass;
    s.txt_nama = nama;
    s.txt_kls = QStringLiteral("5A");
    s.cmb_kategori = QStringLiteral("SD");
    s.cmb_warna = warna;
    return s;
}

// Each row: the values, what the database holds, the outcome, and the elements that get the
// focus after each message ("-" for a message that leaves it).
TEST(RegistrationChecks, refuseInTheOrderTheSaveButtonChecks) {
    // One character over kMaxParticipantText must be refused, while longest, exactly at the limit,
    // must pass, so the boundary is checked from both sides.
    const QString longText(kMaxParticipantText + 1, QLatin1Char('x'));
    const QString longest(kMaxParticipantText, QLatin1Char('x'));
    struct Case {
        const char* what;
        RegistrationState values;
        bool takenExactly;
        const char* takenAs;  // the id the database holds as equal; null for none
        std::optional<SaveOutcome> refused;
        QStringList focus;
    };
    // Warnings accumulate instead of stopping at the first one. In the "taken and name empty" row
    // the duplicate warning (focus txt_user) comes before the empty-data one, and the reported
    // refusal is Empty rather than Duplicate.
    const Case cases[] = {
        {"fit to store", typed("ani", "rahasia", "Ani"), false, nullptr, std::nullopt, {}},
        {"longest texts fit", typed(longest, "rahasia", longest), false, nullptr, std::nullopt, {}},
        {"blank colour is no colour",
         typed("ani", "rahasia", "Ani", " "),
         false,
         nullptr,
         std::nullopt,
         {}},
        {"blank id", typed("  ", "rahasia", "Ani"), false, nullptr, SaveOutcome::Empty, {"-"}},
        {"empty password", typed("ani", "", "Ani"), false, nullptr, SaveOutcome::Empty, {"-"}},
        {"blank name", typed("ani", "rahasia", " "), false, nullptr, SaveOutcome::Empty, {"-"}},
        {"taken exactly",
         typed("ani", "rahasia", "Ani"),
         true,
         nullptr,
         SaveOutcome::Duplicate,
         {"txt_user"}},
        {"taken and name empty: both told",
         typed("ani", "rahasia", ""),
         true,
         nullptr,
         SaveOutcome::Empty,
         {"txt_user", "-"}},
        {"taken as the database compares",
         typed("ANI", "rahasia", "Ani"),
         false,
         "ani",
         SaveOutcome::Duplicate,
         {"txt_user"}},
        {"id too long",
         typed(longText, "rahasia", "Ani"),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"txt_user"}},
        {"name too long",
         typed("ani", "rahasia", longText),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"txt_nama"}},
        {"password too short",
         typed("ani", "abc", "Ani"),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"txt_pass"}},
        {"colour no whole number",
         typed("ani", "rahasia", "Ani", "3.5"),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"cmb_warna"}},
        {"colour code past the ten",
         typed("ani", "rahasia", "Ani", "10"),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"cmb_warna"}},
        {"colour code below the ten",
         typed("ani", "rahasia", "Ani", "-1"),
         false,
         nullptr,
         SaveOutcome::Invalid,
         {"cmb_warna"}},
    };
    for (const Case& c : cases) {
        // The first member says the id exists exactly. The second, left empty unless a row gives
        // takenAs, holds the id the database treats as equal under its own comparison.
        IdTaken taken{c.takenExactly, std::nullopt};
        if (c.takenAs != nullptr) {
            taken.asDatabaseCompares = QString::fromLatin1(c.takenAs);
        }
        // The last argument is the minimum password length, so "abc" (three characters) is refused
        // and "rahasia" passes.
        const RegistrationVerdict v = checkRegistration(c.values, taken, 4);
        EXPECT_EQ(v.refused, c.refused) << c.what;
        QStringList focus;
        for (const RegistrationWarning& w : v.warnings) {
            // A warning with no focus is recorded as "-", so it lines up with the table's marker
            // for messages that leave the focus alone.
            focus << (w.focus.isEmpty() ? QStringLiteral("-") : w.focus);
        }
        EXPECT_EQ(focus, c.focus) << c.what;
    }
}

// The database holds "ani" as equal to the typed "ANI", so the single warning names both spellings
// and says letter case is not told apart.
TEST(RegistrationChecks, sayWhichIdTheDatabaseHoldsAsEqual) {
    const RegistrationVerdict v =
        checkRegistration(typed("ANI", "rahasia", "Ani"), {false, QStringLiteral("ani")}, 4);
    // ASSERT stops the test here, so front() is never reached on an empty list.
    ASSERT_EQ(v.warnings.size(), 1u);
    EXPECT_EQ(v.warnings.front().text,
              "User ANI Sudah Terdaftar Sebagai ani (Huruf Besar dan Kecil Tidak Dibedakan). "
              "Cari User Lainnya");
}

}  // namespace
}  // namespace zun::registry
