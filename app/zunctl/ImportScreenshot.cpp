// zunctl screenshot import: the preview of a class list file before it is imported, with a
// repeated id and a bad colour code reported by line (no database needed).
#include <QTemporaryDir>

#include "Screenshots.h"
#include "config/Connection.h"
#include "registry/ClassListImport.h"
#include "ui/ClassListImportDialog.h"

namespace zun::ctl {
namespace {

class SilentMessages : public Messages {
  public:
    void show(const QString&, const QString&, MessageIcon) override {}
    bool askYesNo(const QString&, const QString&, MessageIcon) override { return false; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
};

QImage renderImport(const QStringList&) {
    QTemporaryDir home;
    SilentMessages messages;
    config::Connection connection(messages, home.path());  // never opened
    const auto gateway = store::DbGateway::synchronous(connection);
    registry::ClassListImport logic(*gateway, messages, [] { return QStringLiteral("K7P2QMZX"); });
    const QString file = QStringLiteral(
        "id;nama;kelas;warna;password\n"
        "ani;Ani Lestari;5A;1;\n"
        "budi;Budi Santoso;5A;2;budi-5a\n"
        "citra;Citra Dewi;5A;;\n"
        "dodo;Dodo Prasetyo;5A;biru;\n"
        "eko;Eko Wibowo;5A;5;\n"
        "ANI;Ani Rahma;5A;6;\n"
        "fajar;Fajar Nugroho;5A;;\n"
        "gita;Gita Lestari;5A;7;123\n");
    logic.setPreview(registry::parseClassList(file, [] { return QStringLiteral("K7P2QMZX"); }),
                     QStringLiteral("kelas-5a.csv"));
    ui::ClassListImportDialog dialog(logic, messages);
    dialog.resize(720, 520);
    return renderWidget(dialog);
}

const ScreenshotRegistrar regImport(QStringLiteral("import"), QString(), renderImport);

}  // namespace
}  // namespace zun::ctl
