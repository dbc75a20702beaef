// The race screen's writes of its own record.
#include "race/RaceLogic.h"
#include "store/RaceOperations.h"

namespace zun::race {

namespace {

// The names of the fields a change sets: writes of the same fields supersede each other.
QString fieldsOf(const store::RaceRecordChanges& c) {
    QString f;
    const auto add = [&f](bool set, const char* name) {
        if (set) {
            f += QLatin1String(name) + QLatin1Char(',');
        }
    };
    add(c.status.has_value(), "status");
    add(c.keterangan.has_value(), "keterangan");
    add(c.skor.has_value(), "skor");
    add(c.benar.has_value(), "benar");
    add(c.salah.has_value(), "salah");
    add(c.totBypass.has_value(), "totbypass");
    add(c.totalsoal.has_value(), "totalsoal");
    add(c.sisaWkt.has_value(), "sisawkt");
    add(c.kecepatan.has_value(), "kecepatan");
    return f;
}

}  // namespace

store::RaceRecord* RaceLogic::knownRecord(const QString& raceCode) {
    auto& snapshot = rounds_.snapshot();
    if (!snapshot || !snapshot->record || raceCode != activeSession()) {
        return nullptr;
    }
    return &*snapshot->record;
}

void RaceLogic::writeOwnRecord(const store::RaceRecordChanges& changes, const QString& raceCode) {
    if (presence_.displaced()) {
        return;  // the record belongs to the participant's newer login
    }
    const store::RaceRecord* known = knownRecord(raceCode);
    if (known && changes.minus(*known).empty()) {
        return;  // the record already holds these values
    }
    // A newer write of the same fields replaces one not yet sent.
    const QString key = QStringLiteral("write:") + fieldsOf(changes);
    if (known) {
        const store::RaceRecordChanges needed = changes.minus(*known);
        db_.ask<int>(key, store::writeRecord(known->id, needed),
                     [this, raceCode, needed, id = known->id](const store::Answer<int>& a) {
                         if (!ok(a.outcome) || a.value == 0) {
                             // Not written (a record that ended keeps its Status and its ending):
                             // the kept copy stays as the database has it.
                             return;
                         }
                         // The kept copy stays current, so the next tick sends only what changed.
                         store::RaceRecord* now = knownRecord(raceCode);
                         if (now && now->id == id) {
                             needed.applyTo(*now);
                         }
                     });
        return;
    }
    db_.ask<int>(key, store::writeRecordOf(raceCode, app_.race.participantId, changes),
                 [this](const store::Answer<int>& a) { ok(a.outcome); });
}

void RaceLogic::writeStatus(const QString& status) {
    store::RaceRecordChanges c;
    c.status = status;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::writeEnding(const QString& text) {
    store::RaceRecordChanges c;
    c.keterangan = text;
    writeOwnRecord(c, activeSession());
}

void RaceLogic::endRecord(const QString& ending) {
    // Status and ending in one write: the record never shows "S" without its ending.
    store::RaceRecordChanges c;
    c.status = QStringLiteral("S");
    c.keterangan = ending;
    writeOwnRecord(c, activeSession());
}

}  // namespace zun::race
