/*
 * Assembles the administrator logic's dependencies for the desktop. The shared services are passed
 * straight through. The desktop-only actions become callables over Qt's dialogs and desktop
 * services: choosing a text file, opening a link, the two reports folders and letting a
 * participant rejoin. The rejoin callable captures messages and gateway by reference, so both must
 * outlive the returned deps.
 */
#include "ui/AdminWidget.h"
#include "ui/BrowserJoinWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "admin/ReportFolder.h"
#include "config/CertificatePin.h"
#include "config/ClassCode.h"
#include "config/ConnectionSettings.h"
#include "config/ServerAnnouncer.h"
#include "entry/Rejoin.h"
#include "questions/ModelCode.h"
#include "ui/ClassResultsDialog.h"
#include "ui/ClassServerSetup.h"
#include "ui/ParticipantListDialog.h"
#include "ui/ProgressDialog.h"
#include "ui/QuietRendering.h"

namespace zun::ui {

admin::AdminDeps desktopAdminDeps(Messages& messages, const Clock& clock, store::DbGateway& gateway,
                                  AppState& app, const QString& home,
                                  std::function<double()> random, QWidget* dialogParent) {
    // This is empty on a platform with no documents location; the first reports folder is then
    // left empty, and only the one under home remains.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString reports = QStringLiteral("Laporan ZUN");
    // Brace initialisation fills the members in declaration order, so these positions must match
    // the order of AdminDeps' fields.
    return admin::AdminDeps{
        messages,
        clock,
        gateway,
        app,
        home,
        std::move(random),
        [dialogParent](const QString& folder, const QString&) {
            // The dialog's own filter syntax for "Text Files(*.txt)|*.txt".
            return QFileDialog::getOpenFileName(dialogParent, QString(), folder,
                                                QStringLiteral("Text Files (*.txt)"));
        },
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        documents.isEmpty() ? QString() : QDir(documents).filePath(reports),
        QDir(home).filePath(reports),
        [&messages, &gateway](const QString& raceCode, const QString& participantId,
                              std::function<void()> released) {
            // The race code, participant id and released callback are forwarded unchanged; the
            // result of the rejoin is reported only through that callback.
            entry::letParticipantRejoin(gateway, messages, raceCode, participantId,
                                        std::move(released));
        }};
}

}  // namespace zun::ui
