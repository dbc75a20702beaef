/*
 * Checks the typed values of a save as one pure function and returns a verdict: the warnings to
 * show, in order, and at most one refusal. The caller shows every warning and then stops on the
 * refusal or goes on to store the values. An id taken exactly is warned at once, but it is refused
 * as Duplicate only after the empty-field check passes. The message builders at the end are shared
 * with the screen logic, so the same wording appears wherever a taken id is told.
 */
#include "registry/RegistrationChecks.h"

#include "core/ColourCode.h"

namespace zun::registry {
namespace {

const QString kTitleWarning = QStringLiteral("Peringatan");
const QString kTitleWarningUpper = QStringLiteral("PERINGATAN");

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

RegistrationVerdict checkRegistration(const RegistrationState& typed, const IdTaken& taken,
                                      int shortestPassword) {
    RegistrationVerdict v;
    // Each refusing check returns through this at once, so the verdict holds at most one refusing
    // warning, possibly after the warning for an id taken exactly.
    const auto refuse = [&v](SaveOutcome outcome, QString text, QString title, QString focus) {
        v.warnings.push_back({std::move(text), std::move(title), std::move(focus)});
        v.refused = outcome;
        return v;
    };
    if (taken.exactly) {
        v.warnings.push_back(
            {takenExactly(typed.txt_user), kTitleWarning, QStringLiteral("txt_user")});
    }
    // A blank-only id or name would be an invisible entry in every list.
    if (isBlank(typed.txt_user) || typed.txt_pass.isEmpty() || isBlank(typed.txt_nama)) {
        // The password is tested with isEmpty, not isBlank, so a password made only of spaces
        // passes this check and faces only the length check below.
        return refuse(SaveOutcome::Empty, QStringLiteral("Data Tidak Boleh Kosong"),
                      kTitleWarningUpper, QString());
    }
    if (taken.exactly) {
        // No second warning is added, because the one for the exact match was pushed at the start.
        v.refused = SaveOutcome::Duplicate;
        return v;
    }
    // The unique key compares ids without regard to letter case (and trailing blanks), so an
    // id the exact check let through may still be taken: say so rather than fail.
    if (taken.asDatabaseCompares) {
        return refuse(SaveOutcome::Duplicate,
                      takenAsDatabaseCompares(typed.txt_user, *taken.asDatabaseCompares),
                      kTitleWarning, QStringLiteral("txt_user"));
    }
    const struct {
        const QString& text;
        const char* element;
    } texts[] = {
        {typed.txt_user, "txt_user"},
        {typed.txt_nama, "txt_nama"},
        {typed.txt_kls, "txt_kls"},
        {typed.cmb_kategori, "cmb_kategori"},
    };
    // The first text that is too long wins, in the listed order; size counts UTF-16 units. The
    // password and the colour are not in this list.
    for (const auto& t : texts) {
        if (t.text.size() > kMaxParticipantText) {
            return refuse(
                SaveOutcome::Invalid,
                QStringLiteral("Isian Terlalu Panjang, Maksimal %1 Huruf").arg(kMaxParticipantText),
                kTitleWarningUpper, QString::fromLatin1(t.element));
        }
    }
    // For example, with shortestPassword 6 the password "abcde" has size 5 and is refused, with
    // the focus on txt_pass.
    if (typed.txt_pass.size() < shortestPassword) {
        return refuse(
            SaveOutcome::Invalid,
            QStringLiteral("Password Terlalu Pendek, Minimal %1 Karakter").arg(shortestPassword),
            kTitleWarningUpper, QStringLiteral("txt_pass"));
    }
    // A blank colour passes, and the insert then leaves the colour unset; " 7 " trims to 7, while
    // "7a" fails toInt and is refused as not a whole number.
    if (!isBlank(typed.cmb_warna)) {
        bool whole = false;
        const int code = typed.cmb_warna.trimmed().toInt(&whole);
        if (!whole) {
            return refuse(SaveOutcome::Invalid,
                          QStringLiteral("Kode Warna Harus Berupa Bilangan Bulat"),
                          kTitleWarningUpper, QStringLiteral("cmb_warna"));
        }
        // Any other number would draw the grey of no colour, like nobody else's car.
        if (!isColourCode(code)) {
            return refuse(SaveOutcome::Invalid, colourCodeRange(), kTitleWarningUpper,
                          QStringLiteral("cmb_warna"));
        }
    }
    // When nothing is refused, v may still hold no warnings, and refused stays nullopt.
    return v;
}

QString colourCodeRange() {
    return QStringLiteral("Kode Warna Harus Antara 0 dan 9");
}

QString takenExactly(const QString& userId) {
    return QStringLiteral("User ") + userId +
           QStringLiteral("Sudah Ada yang Menggunakan Cari User Lainnya");
}

QString takenAsDatabaseCompares(const QString& userId, const QString& existingId) {
    return QStringLiteral("User ") + userId + QStringLiteral(" Sudah Terdaftar Sebagai ") +
           existingId +
           QStringLiteral(" (Huruf Besar dan Kecil Tidak Dibedakan). Cari User Lainnya");
}

}  // namespace zun::registry
