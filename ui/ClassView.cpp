/*
 * Hosts the projector view of a class race. The widget owns the two timers that drive the
 * ClassViewLogic ticks and redraws whenever the logic emits stateChanged. render only sets the
 * results button's visibility, re-places the buttons and schedules a repaint. The three buttons
 * sit in the top right corner at a size scaled from the 1920 x 1080 design, and they only save a
 * PNG, call the class results callback or emit closeRequested.
 */
#include "ui/ClassView.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "config/Long2Time.h"
#include "race/CircuitGeometry.h"
#include "race/LabelPlacement.h"
#include "race/Podium.h"
#include "ui/ClassViewLook.h"
#include "ui/FinishAreaPainting.h"
#include "ui/ObjectNames.h"

namespace zun::ui {

ClassView::ClassView(race::ClassViewLogic& logic, Messages& messages, QWidget* parent)
    : QWidget(parent), logic_(logic), messages_(messages) {
    setObjectName(QStringLiteral("frmKelas"));
    setWindowTitle(QStringLiteral("Tampilan Kelas"));
    // Qt does not erase the background before each paint of this widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    save_ = new QPushButton(QStringLiteral("Simpan Gambar"), this);
    results_ = new QPushButton(QStringLiteral("Hasil Kelas"), this);
    results_->hide();
    close_ = new QPushButton(QStringLiteral("Tutup"), this);
    // The screen's own names of its elements, kept as their object names.
    nameObjects({{save_, "cmdsimpangambar"}, {results_, "cmdhasilkelas"}, {close_, "cmdtutup"}});
    // The buttons never take focus, so the view keeps the keyboard and Escape reaches
    // keyPressEvent.
    for (QPushButton* b : {save_, results_, close_}) {
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(save_, &QPushButton::clicked, this, &ClassView::chooseAndSave);
    connect(results_, &QPushButton::clicked, this, [this] {
        if (classResults_) {
            classResults_(logic_.state().raceCode);
        }
    });
    connect(close_, &QPushButton::clicked, this, &ClassView::closeRequested);
    // Only a top-level view closes itself; when the view sits inside another window, that window
    // has to act on the signal.
    connect(this, &ClassView::closeRequested, this, [this] {
        if (isWindow()) {
            close();
        }
    });

    standingsTimer_.setInterval(race::kClassStandingsIntervalMs);
    sessionTimer_.setInterval(race::kClassSessionIntervalMs);
    connect(&standingsTimer_, &QTimer::timeout, &logic_, &race::ClassViewLogic::tickStandings);
    connect(&sessionTimer_, &QTimer::timeout, &logic_, &race::ClassViewLogic::tickSession);
    connect(&logic_, &race::ClassViewLogic::stateChanged, this, &ClassView::render);
    resize(1280, 720);
    render();
}

void ClassView::startTimers() {
    standingsTimer_.start();
    sessionTimer_.start();
}

void ClassView::stopTimers() {
    standingsTimer_.stop();
    sessionTimer_.stop();
}

void ClassView::setClassResults(std::function<void(const QString&)> classResults) {
    classResults_ = std::move(classResults);
    render();
}

void ClassView::render() {
    // The results button shows only when a callback is set and the state has a podium.
    results_->setVisible(classResults_ && logic_.state().podium);
    placeButtons();
    update();
}

double ClassView::scale() const {
    // The smaller of the width and height ratios to the design size, floored at 0.01. A 1280 x 720
    // window gives min(0.667, 0.667), about 0.667.
    return std::max(0.01, std::min(width() / kDesignWidth, height() / kDesignHeight));
}

void ClassView::resizeEvent(QResizeEvent*) {
    placeButtons();
}

// Lays the visible buttons right to left starting with close_. Each is as wide as its text plus 36
// design pixels and 46 tall, with 12 between them, so a hidden results button leaves no gap.
void ClassView::placeButtons() {
    const double s = scale();
    const QFont f = sized(font(), 20 * s, true);
    double right = width() - kMargin * s;
    for (QPushButton* b : {close_, results_, save_}) {
        if (!b->isVisibleTo(this)) {
            continue;
        }
        b->setFont(f);
        const double w = QFontMetricsF(f).horizontalAdvance(b->text()) + 36 * s;
        const double h = 46 * s;
        b->setGeometry(static_cast<int>(right - w), static_cast<int>(16 * s), static_cast<int>(w),
                       static_cast<int>(h));
        right -= w + 12 * s;
    }
}

void ClassView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

QString ClassView::pictureName(const QString& folder) const {
    QString code = logic_.state().raceCode;
    // Anything but letters, digits, underscore and hyphen becomes an underscore, so "A/1 B" gives
    // "kelas-A_1_B.png", and an empty code gives "kelas-lomba.png".
    code.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("_"));
    return QDir(folder).filePath(QStringLiteral("kelas-") +
                                 (code.isEmpty() ? QStringLiteral("lomba") : code) +
                                 QStringLiteral(".png"));
}

bool ClassView::savePicture(const QString& path) {
    // The buttons are hidden only for the grab. The results button is restored to its earlier
    // visibility because it is not always shown.
    const bool resultsShown = results_->isVisible();
    for (QPushButton* b : {save_, results_, close_}) {
        b->hide();
    }
    const QImage picture = grab().toImage();
    save_->show();
    close_->show();
    results_->setVisible(resultsShown);
    // Creates the target folder first, since the suggested folder may not exist yet; the result of
    // mkpath is not checked, and a failed save reports instead.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (picture.isNull() || !picture.save(path, "PNG")) {
        messages_.show(QStringLiteral("Gambar Tidak Dapat Disimpan: ") + path,
                       QStringLiteral("Informasi"), MessageIcon::Critical);
        return false;
    }
    return true;
}

void ClassView::chooseAndSave() {
    // Suggests a "Laporan ZUN" folder under the user's documents folder, or under home when no
    // documents folder is known.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents.isEmpty() ? QDir::homePath() : documents)
                               .filePath(QStringLiteral("Laporan ZUN"));
    const QString path =
        QFileDialog::getSaveFileName(this, QStringLiteral("Simpan Gambar"), pictureName(folder),
                                     QStringLiteral("Gambar PNG (*.png)"));
    if (!path.isEmpty()) {
        savePicture(path);
    }
}

}  // namespace zun::ui
