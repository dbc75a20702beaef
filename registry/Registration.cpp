#include "registry/Registration.h"

#include "config/PasswordPolicy.h"
#include "store/Participants.h"
#include "store/Sql.h"

namespace zun::registry {
namespace {

const QString kCaptionSave = QStringLiteral("DAFTAR");
const QString kCaptionSaveFromGroup = QStringLiteral("REGISTRASI");
const QString kCaptionLeave = QStringLiteral("TUTUP");
const QString kCaptionLeaveFromGroup = QStringLiteral("KEMBALI");

const QString kTitleWarning = QStringLiteral("Peringatan");
const QString kTitleWarningUpper = QStringLiteral("PERINGATAN");

bool isBlank(const QString& s) {
    return s.trimmed().isEmpty();
}

}  // namespace

Registration::Registration(Connection& connection, Messages& messages, Random& random,
                           QObject* parent)
    : QObject(parent), connection_(connection), messages_(messages), random_(random) {
    load(RegistrationMode::FromEntry);
}

QStringList Registration::colourItems() {
    QStringList items;
    for (int i = 1; i <= 10; ++i) {
        items << QString::number(i);
    }
    return items;
}

QStringList Registration::categoryItems() {
    return {QStringLiteral("SD"), QStringLiteral("SMP"), QStringLiteral("SMA"),
            QStringLiteral("UMUM")};
}

QString Registration::nextFocus(const QString& element) {
    static const QStringList order = {
        QStringLiteral("txt_nama"), QStringLiteral("txt_user"),  QStringLiteral("txt_pass"),
        QStringLiteral("txt_kls"),  QStringLiteral("cmb_warna"), QStringLiteral("cmb_kategori"),
        QStringLiteral("Command1"),
    };
    const int i = order.indexOf(element);
    return (i >= 0 && i + 1 < order.size()) ? order.at(i + 1) : QString();
}

void Registration::load(RegistrationMode mode) {
    mode_ = mode;
    const bool fromEntry = mode == RegistrationMode::FromEntry;
    state_.Command1 = fromEntry ? kCaptionSave : kCaptionSaveFromGroup;
    state_.Command2 = fromEntry ? kCaptionLeave : kCaptionLeaveFromGroup;
    state_.cmb_kategori = QStringLiteral("SD");
    resetBoxes();
    duplicate_ = false;
    emit stateChanged();
}

void Registration::resetBoxes() {
    state_.txt_nama.clear();
    state_.txt_user.clear();
    state_.txt_pass.clear();
    state_.txt_kls.clear();
    // The initial colour text runs from -1 to 8 while the items run from 1 to 10; -1 and 0
    // are kept because existing circuits draw them (0 red, -1 the default colour).
    state_.cmb_warna = QString::number(random_.below(10) - 1);
    state_.focus = QStringLiteral("txt_nama");
}

void Registration::warn(const QString& text, const QString& title, const QString& focus) {
    messages_.show(text, title, MessageIcon::Critical);
    if (!focus.isEmpty()) {
        state_.focus = focus;
        emit stateChanged();
    }
}

bool Registration::cekduplikat(const QString& userId) {
    duplicate_ = store::participantIdTakenExactly(connection_.database(), userId);
    if (duplicate_) {
        warn(QStringLiteral("User ") + userId +
                 QStringLiteral("Sudah Ada yang Menggunakan Cari User Lainnya"),
             kTitleWarning, QStringLiteral("txt_user"));
    }
    return duplicate_;
}

bool Registration::reportTakenAsDatabaseCompares(const QSqlDatabase& db) {
    const auto existing = store::findParticipant(db, state_.txt_user);
    if (!existing) {
        return false;
    }
    warn(QStringLiteral("User ") + state_.txt_user + QStringLiteral(" Sudah Terdaftar Sebagai ") +
             existing->id +
             QStringLiteral(" (Huruf Besar dan Kecil Tidak Dibedakan). Cari User Lainnya"),
         kTitleWarning, QStringLiteral("txt_user"));
    return true;
}

bool Registration::valuesFit() {
    const struct {
        const QString& text;
        const char* element;
    } texts[] = {
        {state_.txt_user, "txt_user"},
        {state_.txt_nama, "txt_nama"},
        {state_.txt_kls, "txt_kls"},
        {state_.cmb_kategori, "cmb_kategori"},
    };
    for (const auto& t : texts) {
        if (t.text.size() > kMaxTextLength) {
            warn(QStringLiteral("Isian Terlalu Panjang, Maksimal %1 Huruf").arg(kMaxTextLength),
                 kTitleWarningUpper, QString::fromLatin1(t.element));
            return false;
        }
    }
    const int shortest = minimumPasswordLength(connection_.home());
    if (state_.txt_pass.size() < shortest) {
        warn(QStringLiteral("Password Terlalu Pendek, Minimal %1 Karakter").arg(shortest),
             kTitleWarningUpper, QStringLiteral("txt_pass"));
        return false;
    }
    if (!isBlank(state_.cmb_warna)) {
        bool whole = false;
        state_.cmb_warna.trimmed().toInt(&whole);
        if (!whole) {
            warn(QStringLiteral("Kode Warna Harus Berupa Bilangan Bulat"), kTitleWarningUpper,
                 QStringLiteral("cmb_warna"));
            return false;
        }
    }
    return true;
}

SaveOutcome Registration::simpan() {
    connection_.bukakoneksi();
    if (!connection_.isConnected()) {
        return SaveOutcome::NotConnected;
    }
    const QSqlDatabase db = connection_.database();
    try {
        cekduplikat(state_.txt_user);
    } catch (const store::DbError&) {
        return SaveOutcome::DatabaseError;
    }
    // A blank-only id or name would be an invisible entry in every list.
    if (isBlank(state_.txt_user) || state_.txt_pass.isEmpty() || isBlank(state_.txt_nama)) {
        messages_.show(QStringLiteral("Data Tidak Boleh Kosong"), kTitleWarningUpper,
                       MessageIcon::Critical);
        return SaveOutcome::Empty;
    }
    if (duplicate_) {
        return SaveOutcome::Duplicate;
    }

    store::Participant p;
    p.id = state_.txt_user;
    p.nama = state_.txt_nama;
    p.kelas = state_.txt_kls;
    p.kategori = state_.cmb_kategori;
    try {
        // The unique key compares ids without regard to letter case (and trailing blanks), so
        // an id the exact check let through may still be taken: say so rather than fail.
        if (reportTakenAsDatabaseCompares(db)) {
            return SaveOutcome::Duplicate;
        }
        if (!valuesFit()) {
            return SaveOutcome::Invalid;
        }
        if (!isBlank(state_.cmb_warna)) {
            p.warna = state_.cmb_warna.trimmed().toInt();
        }
        store::insertParticipant(db, p, state_.txt_pass);
    } catch (const store::DbError&) {
        // Another machine may have registered the id between the check and the insert.
        try {
            if (reportTakenAsDatabaseCompares(db)) {
                return SaveOutcome::Duplicate;
            }
        } catch (const store::DbError&) {
        }
        return SaveOutcome::DatabaseError;
    }

    messages_.show(QStringLiteral("Proses Registasi Pengguna Baru Berhasil"), QStringLiteral(""),
                   MessageIcon::Information);
    const QString password = state_.txt_pass;
    emit registered(p.id, password);
    if (mode_ == RegistrationMode::FromEntry) {
        emit closeToEntry();
    } else {
        resetBoxes();
        emit stateChanged();
    }
    return SaveOutcome::Saved;
}

void Registration::tutup() {
    if (state_.Command2 == kCaptionLeave) {
        emit closeToEntry();
    } else {
        emit closeToGroupPicking();
    }
}

}  // namespace zun::registry
