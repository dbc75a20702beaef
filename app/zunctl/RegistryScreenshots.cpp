// zunctl screenshot register|participants|group: the participant screens, filled with
// sample participants (no database needed).
#include <QListWidget>
#include <QTableView>
#include <QTextStream>

#include "Command.h"
#include "Screenshots.h"
#include "config/Connection.h"
#include "core/Random.h"
#include "store/DbGateway.h"
#include "ui/GroupPickingDialog.h"
#include "ui/ParticipantListDialog.h"
#include "ui/RegistrationForm.h"

namespace zun::ctl {
namespace {

// A preview asks nothing and shows nothing.
class SilentMessages : public Messages {
  public:
    // Every message is dropped, every yes/no question answers No, and every input box returns no
    // text, so no preview ever waits on a dialog.
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

// Seven fixed rows, all in class 6A and category SD; the ids mix dots, underscores and a slash so
// the list shows varied ids, and warna ranges from 0 to 10.
QList<store::Participant> sampleParticipants() {
    const struct {
        const char* id;
        const char* nama;
        int warna;
    } rows[] = {
        {"ani01", "Ani Lestari", 3},
        {"budi.s", "Budi Santoso", 0},
        {"citra", "Citra Dewi Anggraini", 5},
        {"dodo", "Dodo Prasetyo", 9},
        {"eka_p", "Eka Putri", 1},
        {"kls6/farhan", "Farhan Hidayat", 10},
        {"gita", "Gita Maharani", 4},
    };
    QList<store::Participant> out;
    for (const auto& r : rows) {
        store::Participant p;
        p.id = QString::fromUtf8(r.id);
        p.nama = QString::fromUtf8(r.nama);
        p.warna = r.warna;
        p.kelas = QStringLiteral("6A");
        p.kategori = QStringLiteral("SD");
        out << p;
    }
    return out;
}

// Member order matters: the connection is built from messages, and the gateway from the
// connection, so each needs the one above it already constructed.
struct Preview {
    SilentMessages messages;
    // An empty home folder; the previews never open this connection.
    config::Connection connection{messages, QString()};
    std::unique_ptr<store::DbGateway> gateway = store::DbGateway::synchronous(connection);
    // Fixed seed, so each run of a preview draws from the same sequence.
    SeededRandom random{4};
};

// Any --mode other than "group", or no --mode at all, builds the form as opened from the entry
// screen.
QImage renderRegister(const QStringList& args) {
    Preview pv;
    const bool fromGroup = option(args, QStringLiteral("--mode")) == QStringLiteral("group");
    ui::RegistrationForm form({*pv.gateway, pv.messages,
                               fromGroup ? registry::RegistrationMode::FromGroupPicking
                                         : registry::RegistrationMode::FromEntry,
                               &pv.random});
    // With --empty the form is grabbed just as it was built, with no sample input.
    if (!hasFlag(args, QStringLiteral("--empty"))) {
        registry::Registration& logic = form.logic();
        logic.setText(QStringLiteral("txt_nama"), QStringLiteral("Ani Lestari"));
        logic.setText(QStringLiteral("txt_user"), QStringLiteral("ani01"));
        logic.setText(QStringLiteral("txt_pass"), QStringLiteral("rahasia"));
        logic.setText(QStringLiteral("txt_kls"), QStringLiteral("SDN 3 Sukamaju"));
        logic.setText(QStringLiteral("cmb_warna"), QStringLiteral("3"));
        // The texts are set on the logic directly, not typed into the form, so the form is told
        // once afterwards that its logic's state changed.
        emit form.logic().stateChanged();
    }
    return renderWidget(form);
}

// Manage mode is on unless --pupils is given.
QImage renderParticipants(const QStringList& args) {
    Preview pv;
    ui::ParticipantListDialog dialog(*pv.gateway, pv.messages);
    // As reached from the entry screen's registration, on the pupils' account.
    dialog.logic().setManage(!hasFlag(args, QStringLiteral("--pupils")));
    dialog.logic().setRows(sampleParticipants());
    // Row 2 is the third sample participant, Citra Dewi Anggraini.
    dialog.logic().setCurrentRow(2);
    // Rows and current row were set on the logic alone; this signal lets the dialog show them.
    emit dialog.logic().stateChanged();
    return renderWidget(dialog);
}

QImage renderGroup(const QStringList&) {
    Preview pv;
    QStringList lstgrup;
    // lstgrup starts empty and must outlive the dialog, which is built with a reference to it.
    ui::GroupPickingDialog dialog(*pv.gateway, pv.messages, lstgrup, nullptr, &pv.random);
    dialog.logic().setParticipants(sampleParticipants());
    // Rows 0, 2 and 5 are Ani, Citra and Farhan.
    dialog.logic().setSelectedRows({0, 2, 5});
    dialog.logic().klikList1();
    return renderWidget(dialog);
}

// Each registrar runs at static initialisation and adds its name to the shared screenshot map.
const ScreenshotRegistrar regRegister(QStringLiteral("register"),
                                      QStringLiteral("[--mode entry|group] [--empty]"),
                                      renderRegister);
const ScreenshotRegistrar regParticipants(QStringLiteral("participants"),
                                          QStringLiteral("[--pupils]"), renderParticipants);
// The group screen takes no options, so its usage text is empty.
const ScreenshotRegistrar regGroup(QStringLiteral("group"), QString(), renderGroup);

}  // namespace
}  // namespace zun::ctl
