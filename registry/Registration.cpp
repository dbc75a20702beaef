/*
 * Drives the registration screen: it keeps the typed texts in state_, and on save it chains
 * gateway requests. First it reads the id check, then it runs checkRegistration, then it inserts,
 * and after a refused insert it reads the participant back. Each answer arrives in a callback.
 * pending_ holds the one save in flight, and whichever callback ends the chain finishes it with
 * its SaveOutcome. stateChanged tells the widget to render again after the boxes are emptied or
 * the focus moves.
 */
#include "registry/Registration.h"

#include "config/PasswordPolicy.h"
#include "core/ColourCode.h"
#include "store/RegistryOperations.h"

namespace zun::registry {
namespace {

const QString kCaptionSave = QStringLiteral("DAFTAR");
const QString kCaptionSaveFromGroup = QStringLiteral("REGISTRASI");
const QString kCaptionLeave = QStringLiteral("TUTUP");
const QString kCaptionLeaveFromGroup = QStringLiteral("KEMBALI");

const QString kTitleWarning = QStringLiteral("Peringatan");

}  // namespace

Registration::Registration(store::DbGateway& gateway, Messages& messages, Random& random,
                           QObject* parent)
    : QObject(parent), db_(gateway), messages_(messages), random_(random) {
    db_.forDialog();  // its screen is a modal dialog
    // Loading here means the captions, category and colour already hold values before any caller
    // chooses a mode.
    load(RegistrationMode::FromEntry);
}

Registration::~Registration() = default;

QStringList Registration::colourItems() {
    QStringList items;
    // Both bounds are included, so the items cover every code from kFirstColourCode to
    // kLastColourCode.
    for (int i = kFirstColourCode; i <= kLastColourCode; ++i) {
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
    // Command1 is last in the order and unknown names give -1, so both yield an empty string; for
    // example "txt_kls" is index 3 and moves to "cmb_warna".
    const int i = order.indexOf(element);
    return (i >= 0 && i + 1 < order.size()) ? order.at(i + 1) : QString();
}

bool Registration::setText(const QString& element, const QString& text) {
    // Command1, Command2 and focus are left out of this map, so the widget cannot change the
    // captions or the focus through setText.
    QString* const field = element == u"txt_nama"       ? &state_.txt_nama
                           : element == u"txt_user"     ? &state_.txt_user
                           : element == u"txt_pass"     ? &state_.txt_pass
                           : element == u"txt_kls"      ? &state_.txt_kls
                           : element == u"cmb_warna"    ? &state_.cmb_warna
                           : element == u"cmb_kategori" ? &state_.cmb_kategori
                                                        : nullptr;
    if (field == nullptr) {
        return false;
    }
    *field = text;
    return true;
}

void Registration::load(RegistrationMode mode) {
    mode_ = mode;
    const bool fromEntry = mode == RegistrationMode::FromEntry;
    // tutup later reads Command2 to pick where to go, so these captions also carry the mode.
    state_.Command1 = fromEntry ? kCaptionSave : kCaptionSaveFromGroup;
    state_.Command2 = fromEntry ? kCaptionLeave : kCaptionLeaveFromGroup;
    // resetBoxes leaves the category alone, so after a save in group-picking mode the chosen
    // category carries over to the next participant.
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
    // One of the ten codes that name a colour, as the items list them.
    state_.cmb_warna = QString::number(kFirstColourCode + random_.below(10));
    state_.focus = QStringLiteral("txt_nama");
}

void Registration::warn(const QString& text, const QString& title, const QString& focus) {
    messages_.show(text, title, MessageIcon::Critical);
    // The message is always shown, but the focus moves and the widget renders again only when a
    // focus name is given.
    if (!focus.isEmpty()) {
        state_.focus = focus;
        emit stateChanged();
    }
}

void Registration::warnDuplicate(const QString& userId) {
    warn(takenExactly(userId), kTitleWarning, QStringLiteral("txt_user"));
}

bool Registration::cekduplikat(const QString& userId) {
    // A failed answer leaves duplicate_ as it was; if the answer comes during ask, the value
    // returned is already the new one.
    db_.ask<bool>(QString(), store::idTakenExactly(userId),
                  [this, userId](const store::Answer<bool>& a) {
                      if (!a.outcome.done()) {
                          return;
                      }
                      duplicate_ = a.value;
                      if (duplicate_) {
                          warnDuplicate(userId);
                      }
                  });
    return duplicate_;
}

SaveOutcome Registration::simpan() {
    if (!pending_.start()) {
        // When start refuses, nothing is asked and the earlier save keeps its own outcome.
        return SaveOutcome::Pending;  // the save asked before is still on its way
    }
    // The values as pressed are the ones checked and written.
    const RegistrationState typed = state_;
    db_.ask<Taken>(QString(), store::checkNewId(typed.txt_user),
                   [this, typed](const store::Answer<Taken>& a) {
                       const SaveOutcome outcome = afterChecks(a, typed);
                       // Pending here means the insert has started; the insert's callbacks finish
                       // pending_ instead.
                       if (outcome != SaveOutcome::Pending) {
                           pending_.finish(outcome);
                       }
                   });
    return pending_.returned(SaveOutcome::Pending);
}

SaveOutcome Registration::failed(const store::Outcome& outcome) {
    // Only a lost connection shows a message here; any other failure returns DatabaseError without
    // telling the user.
    if (outcome.connectionLost()) {
        tellOpenFailure(messages_, db_.gateway().home(), db_.gateway().account(),
                        outcome.openFailure);
        return SaveOutcome::NotConnected;
    }
    return SaveOutcome::DatabaseError;
}

SaveOutcome Registration::afterChecks(const store::Answer<Taken>& answer,
                                      const RegistrationState& typed) {
    if (!answer.outcome.done()) {
        return failed(answer.outcome);
    }
    // duplicate_ follows the exact check, even when the save then stops on another check.
    duplicate_ = answer.value.exactly;
    IdTaken taken{answer.value.exactly, std::nullopt};
    if (answer.value.existing) {
        // The existing id can differ from the typed one in letter case or trailing blanks, and it
        // is kept to be quoted in the message.
        taken.asDatabaseCompares = answer.value.existing->id;
    }
    const RegistrationVerdict verdict =
        checkRegistration(typed, taken, config::minimumPasswordLength(db_.gateway().home()));
    for (const RegistrationWarning& w : verdict.warnings) {
        // All warnings are shown in order before any refusal returns; for example, an id taken
        // exactly with an empty password shows two messages and ends as Empty.
        warn(w.text, w.title, w.focus);
    }
    if (verdict.refused) {
        return *verdict.refused;
    }
    insert(typed);
    return SaveOutcome::Pending;
}

// The values come from the copy made at the press, not from state_, which may have changed while
// the check was on its way.
void Registration::insert(const RegistrationState& typed) {
    store::Participant p;
    p.id = typed.txt_user;
    p.nama = typed.txt_nama;
    p.kelas = typed.txt_kls;
    p.kategori = typed.cmb_kategori;
    // A blank colour leaves p.warna unset; otherwise checkRegistration has already proved that the
    // trimmed text is a whole number.
    if (!typed.cmb_warna.trimmed().isEmpty()) {
        p.warna = typed.cmb_warna.trimmed().toInt();
    }
    db_.ask<store::Done>(QString(), store::registerParticipant(p, typed.txt_pass),
                         [this, typed](const store::Answer<store::Done>& a) {
                             // A refusal is tested before done(), so a rejected row is looked up
                             // rather than reported as a plain failure.
                             if (a.outcome.refused()) {
                                 afterRefusedInsert(typed);
                             } else if (!a.outcome.done()) {
                                 pending_.finish(failed(a.outcome));
                             } else {
                                 saved(typed);
                             }
                         });
}

void Registration::afterRefusedInsert(const RegistrationState& typed) {
    // Another machine may have registered the id between the check and the insert.
    db_.ask<std::optional<store::Participant>>(
        QString(), store::readParticipant(typed.txt_user),
        [this, typed](const store::Answer<std::optional<store::Participant>>& a) {
            // Only a row found under that id becomes Duplicate with the stored id quoted; a failed
            // read or a missing row becomes DatabaseError without a message.
            if (a.outcome.done() && a.value) {
                warn(takenAsDatabaseCompares(typed.txt_user, a.value->id), kTitleWarning,
                     QStringLiteral("txt_user"));
                pending_.finish(SaveOutcome::Duplicate);
                return;
            }
            pending_.finish(SaveOutcome::DatabaseError);
        });
}

void Registration::saved(const RegistrationState& typed) {
    messages_.show(QStringLiteral("Proses Registrasi Pengguna Baru Berhasil"), QStringLiteral(""),
                   MessageIcon::Information);
    pending_.finish(SaveOutcome::Saved);
    // The signal carries the values from the press, so the entry screen gets what was stored even
    // if the boxes changed while it waited.
    emit registered(typed.txt_user, typed.txt_pass);
    if (mode_ == RegistrationMode::FromEntry) {
        emit closeToEntry();
    } else {
        // In group-picking mode the screen stays open for the next participant, and the mode,
        // captions and category are kept.
        resetBoxes();
        emit stateChanged();
    }
}

void Registration::tutup() {
    // The choice follows the caption that load set together with mode_; any caption other than
    // kCaptionLeave goes back to group picking.
    if (state_.Command2 == kCaptionLeave) {
        emit closeToEntry();
    } else {
        emit closeToGroupPicking();
    }
}

}  // namespace zun::registry
