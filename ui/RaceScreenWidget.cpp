/*
 * Builds the 800 x 600 race screen from labels, cards, an answer box, a circuit view, a dial and a
 * standings list, then keeps it in step with race::RaceLogic. The logic's stateChanged, load() and
 * every tick end in render(), which copies logic_.state() into the widgets and then starts or
 * stops the QTimers to match state().timers. Typing, Enter, Down, the "X" button and closing the
 * window go back into the logic. Every timer timeout passes through tick(), which refuses to run
 * inside another tick or while a message box is open. aturresolusi scales the screen once for the
 * display, aturresize follows later resizes, and fontScale_ keeps the product of the font factors
 * so the font sizes set later in renderQuestion match the scaled screen.
 */
#include "ui/RaceScreenWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "core/Messages.h"
#include "gauge/PixelFont.h"
#include "gauge/ucDashboard.h"
#include "race/RaceRules.h"
#include "ui/CircuitView.h"
#include "ui/RaceScreenNames.h"
#include "ui/SpeedGauge.h"

namespace zun::ui {

namespace {

using gauge::pixelFont;

// The label is a child of parent, so Qt deletes it with the parent; its object name is what
// element() and findChild look it up by.
QLabel* label(QWidget* parent, const QString& name, QRect geometry, const QFont& font,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setFont(font);
    l->setAlignment(align);
    return l;
}

// Returns a named frame whose geometry is relative to its parent; the labels of one group are
// placed inside it.
QFrame* card(QWidget* parent, const QString& name, QRect geometry) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(geometry);
    return f;
}

}  // namespace

RaceScreenWidget::RaceScreenWidget(race::RaceLogic& logic, QWidget* parent)
    : QWidget(parent), logic_(logic) {
    setObjectName(raceObjectName(RaceElement::window));
    setWindowTitle(applicationTitle());
    build();
    scaler_ = std::make_unique<ScreenScaler>(this);
    // One QTimer per entry of kRaceTimers, created stopped with that entry's interval; only
    // syncTimers starts them, from render().
    for (const race::RaceTimerSpec& spec : race::kRaceTimers) {
        auto* t = new QTimer(this);
        t->setObjectName(QString::fromLatin1(spec.name));
        t->setInterval(spec.intervalMs);
        // The timer kind is captured by value, so each timeout ticks its own timer.
        connect(t, &QTimer::timeout, this, [this, which = spec.timer] { tick(which); });
        // Indexed by the enum value, so each spec's timer value must be below kRaceTimers.size().
        timers_[static_cast<size_t>(spec.timer)] = t;
    }
    // Any change the logic announces is redrawn, including changes made outside a tick.
    connect(&logic_, &race::RaceLogic::stateChanged, this, &RaceScreenWidget::render);
}

RaceScreenWidget::~RaceScreenWidget() {
    // The logic may outlive this part of the screen (it goes with the screen's last child).
    disconnect(&logic_, nullptr, this, nullptr);
}

// All geometries here are in the 800 x 600 design coordinates; scaling to the display happens
// later, in aturresolusi.
void RaceScreenWidget::build() {
    setStyleSheet(QString::fromLatin1(kRaceScreenStyle));
    setGeometry(0, 0, kDesignWidth, kDesignHeight);
    // A dynamic property that a style-sheet selector can match, so captions are styled apart from
    // values.
    const auto caption = [](QLabel* l) {
        l->setProperty("caption", true);
        return l;
    };

    // Identity and the "X" button.
    header_ = card(this, QStringLiteral("header"), {0, 0, 800, 60});
    colour_ = label(header_, raceObjectName(RaceElement::colour), {14, 14, 32, 32}, pixelFont(12));
    nameLabel_ =
        label(header_, raceObjectName(RaceElement::name), {56, 5, 300, 28}, pixelFont(20, true));
    participantIdLabel_ = label(header_, raceObjectName(RaceElement::participantId),
                                {56, 34, 150, 20}, pixelFont(13));
    classLabel_ =
        label(header_, raceObjectName(RaceElement::className), {206, 34, 150, 20}, pixelFont(13));
    caption(label(header_, QStringLiteral("captionPaket"), {380, 7, 130, 16}, pixelFont(11, true),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("PAKET")));
    packageLabel_ = label(header_, raceObjectName(RaceElement::packageCode), {380, 23, 150, 30},
                          pixelFont(20, true));
    caption(label(header_, QStringLiteral("captionLama"), {540, 7, 110, 16}, pixelFont(11, true),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("LAMA")));
    lengthLabel_ =
        label(header_, raceObjectName(RaceElement::length), {540, 23, 110, 30}, pixelFont(18));
    connection_ = label(header_, QStringLiteral("connection"), {630, 8, 106, 44},
                        pixelFont(11, true), Qt::AlignRight | Qt::AlignVCenter);
    connection_->setWordWrap(true);
    closeButton_ = new QPushButton(QStringLiteral("X"), header_);
    closeButton_->setObjectName(raceObjectName(RaceElement::closeButton));
    closeButton_->setGeometry(746, 10, 40, 40);
    closeButton_->setFont(pixelFont(20, true));
    // Clicking "X" leaves keyboard focus in the answer box.
    closeButton_->setFocusPolicy(Qt::NoFocus);
    connect(closeButton_, &QPushButton::clicked, this, [this] {
        // The logic closes the race and says where to go; the navigation replaces this
        // screen. Its timers are off from here on.
        logic_.pressX();
        // If pressX leaves the race open, the timers keep running as the state says.
        if (logic_.state().phase == race::RacePhase::Closed) {
            // closing_ makes syncTimers stop every timer whatever the state asks, and keeps
            // closeEvent from calling logic_.close() a second time.
            closing_ = true;
            syncTimers(logic_.state().timers);
        }
    });

    // The question and the answer box.
    QFrame* question = card(this, QStringLiteral("questionCard"), {10, 70, 590, 110});
    const QFont questionFont = pixelFont(30, true);
    firstOperand_ = label(question, raceObjectName(RaceElement::firstOperand), {8, 14, 152, 52},
                          questionFont, Qt::AlignRight | Qt::AlignVCenter);
    operator_ = label(question, raceObjectName(RaceElement::operatorText), {160, 14, 46, 52},
                      questionFont, Qt::AlignCenter);
    secondOperand_ = label(question, raceObjectName(RaceElement::secondOperand), {206, 14, 138, 52},
                           questionFont);
    equalsSign_ =
        label(question, raceObjectName(RaceElement::equalsSign), {344, 14, 66, 52}, questionFont);
    answerBox_ = new QLineEdit(question);
    answerBox_->setObjectName(raceObjectName(RaceElement::answerBox));
    answerBox_->setGeometry(412, 14, 166, 52);
    answerBox_->setFont(pixelFont(28, true));
    // The filter sees Enter and Down before the line edit handles them.
    answerBox_->installEventFilter(this);
    // textEdited fires only on the user's edits, not on the setText in renderQuestion, so writing
    // the logic's answer back does not echo into the logic.
    connect(answerBox_, &QLineEdit::textEdited, this,
            [this](const QString& t) { logic_.setAnswerText(t); });
    afterAnswer_ = label(question, raceObjectName(RaceElement::afterAnswer), {412, 68, 172, 38},
                         pixelFont(17), Qt::AlignLeft | Qt::AlignTop);
    afterAnswer_->setWordWrap(true);
    // Shares the question card with the question row; renderQuestion shows either this note or the
    // row.
    watchNote_ = label(question, QStringLiteral("watchNote"), {16, 10, 558, 90}, pixelFont(17),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QStringLiteral("<b>Memantau Lomba</b><br>Soal dan jawaban ada di komputer "
                                      "peserta; layar ini hanya menampilkan jalannya lomba."));
    watchNote_->setWordWrap(true);
    watchNote_->hide();

    // Remaining and elapsed time.
    QFrame* time = card(this, QStringLiteral("timeCard"), {610, 70, 180, 110});
    caption(label(time, QStringLiteral("captionSisa"), {14, 8, 152, 16}, pixelFont(12, true),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("SISA")));
    remainingLabel_ =
        label(time, raceObjectName(RaceElement::remaining), {14, 24, 152, 38}, pixelFont(28, true));
    caption(label(time, QStringLiteral("captionTerpakai"), {14, 64, 152, 16}, pixelFont(12, true),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("TERPAKAI")));
    elapsedLabel_ =
        label(time, raceObjectName(RaceElement::elapsed), {14, 80, 152, 24}, pixelFont(20));

    // The circuit with everybody's car.
    circuitView_ = new CircuitView(this);
    circuitView_->setObjectName(raceObjectName(RaceElement::circuit));
    circuitView_->setGeometry(10, 190, 510, 340);

    // The three counts and the speed.
    const auto tile = [&](const QString& name, QRect geometry, const QString& title,
                          const QString& valueName, int valuePixels) {
        QFrame* f = card(this, name, geometry);
        caption(label(f, name + QStringLiteral("Caption"), {10, 4, geometry.width() - 20, 16},
                      pixelFont(11, true), Qt::AlignLeft | Qt::AlignVCenter, title));
        return label(f, valueName, {10, 20, geometry.width() - 20, 30},
                     pixelFont(valuePixels, true));
    };
    correctLabel_ = tile(QStringLiteral("tileBenar"), {10, 538, 100, 54}, QStringLiteral("BENAR"),
                         raceObjectName(RaceElement::correct), 24);
    wrongLabel_ = tile(QStringLiteral("tileSalah"), {116, 538, 100, 54}, QStringLiteral("SALAH"),
                       raceObjectName(RaceElement::wrong), 24);
    skippedLabel_ = tile(QStringLiteral("tileSkip"), {222, 538, 100, 54}, QStringLiteral("BYPASS"),
                         raceObjectName(RaceElement::skipped), 24);
    speedLabel_ = tile(QStringLiteral("tileKec"), {328, 538, 192, 54}, QStringLiteral("KECEPATAN"),
                       raceObjectName(RaceElement::speed), 17);

    // The speed dial, the position and the standings.
    gauge_ = new gauge::ucDashboard(this);
    gauge_->setObjectName(raceObjectName(RaceElement::gauge));
    gauge_->setGeometry(530, 190, 260, 200);
    QFrame* position = card(this, QStringLiteral("positionCard"), {530, 396, 260, 50});
    caption(label(position, QStringLiteral("captionPosisi"), {10, 3, 240, 16}, pixelFont(12, true),
                  Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Posisi saat ini")));
    positionLabel_ = label(position, raceObjectName(RaceElement::position), {10, 19, 240, 28},
                           pixelFont(18, true));
    standingsList_ = new QListWidget(this);
    standingsList_->setObjectName(raceObjectName(RaceElement::standings));
    standingsList_->setGeometry(530, 452, 260, 140);
    standingsList_->setFont(pixelFont(16));
    standingsList_->setFocusPolicy(Qt::NoFocus);
    // Without selection, the highlighted own line is the only one that stands out.
    standingsList_->setSelectionMode(QAbstractItemView::NoSelection);
    standingsList_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Valid for every timer listed in kRaceTimers, since the constructor fills one slot for each.
QTimer* RaceScreenWidget::timer(race::RaceTimer which) const {
    return timers_[static_cast<size_t>(which)];
}

// Searches all descendants; returns null if no QLabel has that name, for example for the answer
// box.
QLabel* RaceScreenWidget::element(const QString& name) const {
    return findChild<QLabel*>(name);
}

// Scaling comes first so the first render draws at the final size; render() after load starts the
// timers the freshly loaded state asks for.
void RaceScreenWidget::load(std::optional<QSize> display) {
    aturresolusi(display);
    logic_.load();
    render();
}

void RaceScreenWidget::aturresolusi(std::optional<QSize> display) {
    // Falls back to the primary screen before the window is shown on one, and to the design size
    // if there is no screen at all.
    const QScreen* on = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QSize size = display ? *display : on != nullptr ? on->geometry().size() : designSize();
    const ScaleFactors f = resolutionFactors(size);
    scaler_->scale(f, true, true);
    // Factors multiply: a display factor of 1.5 followed by a resize factor of 0.8 leaves
    // fontScale_ at 1.2.
    fontScale_ *= f.font();
    // Taken after scale(), so the tracker holds the scaled size, not the design size.
    resizeTracker_.remember(this->size());
    // Shown in the first operand label until the first question arrives; renderQuestion then
    // clears it.
    resolutionNotice_ = resolutionText(size);
}

void RaceScreenWidget::aturresize() {
    const std::optional<ScaleFactors> f = resizeTracker_.onResize(size());
    // No factors means the new size needs no rescaling.
    if (!f) {
        return;
    }
    // The window already has its new size: only the elements follow it.
    scaler_->scale(*f, true, false);
    fontScale_ *= f->font();
}

void RaceScreenWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    aturresize();
    // Part widths depend on the scaled fonts and the card width, so the row is recomputed after
    // every resize.
    layoutQuestionRow();
}

void RaceScreenWidget::closeEvent(QCloseEvent* event) {
    // Timers stop before logic_.close(), so no tick runs during or after the close.
    for (QTimer* t : timers_) {
        t->stop();
    }
    // After "X" has already closed the race, closing_ or the Closed phase keeps the logic from
    // being closed twice; closing_ is never reset, so the timers stay off.
    if (!closing_ && logic_.state().phase != race::RacePhase::Closed) {
        closing_ = true;
        logic_.close();
    }
    event->accept();
}

bool RaceScreenWidget::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the answer box are handled; every other event goes on to QWidget.
    if (watched == answerBox_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The current text is pushed before Enter, so the answer submitted is exactly what the
            // box shows.
            logic_.setAnswerText(answerBox_->text());
            logic_.answerKeyDown(race::kKeyEnter);
            // Consumed, so the line edit never handles the key itself.
            return true;
        }
        if (key == Qt::Key_Down) {
            logic_.answerKeyDown(race::kKeyDown);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void RaceScreenWidget::tick(race::RaceTimer which) {
    // A message box opened by a tick runs its own event loop: no other tick may start inside
    // it, and none while the box is open.
    if (inTick_ || logic_.messageOpen() || QApplication::activeModalWidget() != nullptr) {
        return;
    }
    inTick_ = true;
    race::tick(logic_, which);
    // inTick_ is cleared before render(), so render and anything it triggers are not taken for a
    // running tick.
    inTick_ = false;
    render();
}

// Each spec names, through the member pointer runs, the flag in RaceTimers that says whether its
// timer should run.
void RaceScreenWidget::syncTimers(const race::RaceTimers& timers) {
    for (const race::RaceTimerSpec& spec : race::kRaceTimers) {
        QTimer* t = timers_[static_cast<size_t>(spec.timer)];
        const bool run = !closing_ && timers.*spec.runs;
        // Only a stopped timer is started, because QTimer::start on a running timer restarts its
        // interval, which would delay the tick on every render.
        if (run && !t->isActive()) {
            t->start();
        } else if (!run && t->isActive()) {
            t->stop();
        }
    }
}

void RaceScreenWidget::render() {
    const race::RaceScreenState& s = logic_.state();
    nameLabel_->setText(s.name);
    participantIdLabel_->setText(s.participantId);
    classLabel_->setText(s.className);
    packageLabel_->setText(s.packageCode);
    lengthLabel_->setText(s.lengthText);
    if (s.colour) {
        const QColor c = toQColor(*s.colour);
        // The radius is half the smaller side minus 1, 15px at the design size of 32 x 32, giving
        // a circle; it is recomputed each render so it follows scaling.
        colour_->setStyleSheet(QStringLiteral("background: %1; border: 2px solid white; "
                                              "border-radius: %2px;")
                                   .arg(c.name())
                                   .arg(std::min(colour_->width(), colour_->height()) / 2 - 1));
    } else {
        colour_->setStyleSheet(QString());
    }
    // With the connection down and 3 answers waiting this reads "Disconnected (3)", with none
    // waiting just "Disconnected", and with the connection up it is empty.
    connection_->setText(
        s.connectionDown
            ? QStringLiteral("Disconnected") +
                  (s.answersWaiting > 0 ? QStringLiteral(" (%1)").arg(s.answersWaiting) : QString())
            : QString());
    remainingLabel_->setText(s.remainingText);
    elapsedLabel_->setText(s.elapsedText);
    correctLabel_->setText(s.correctText);
    wrongLabel_->setText(s.wrongText);
    skippedLabel_->setText(s.skippedText);
    speedLabel_->setText(s.speedText);
    positionLabel_->setText(s.positionText);
    renderQuestion(s);
    renderStandings(s);
    renderCircuit(s);
    renderGauge(s);
    renderPauseMessage(s);
    // Last, so the timers follow the state just drawn.
    syncTimers(s.timers);
}

void RaceScreenWidget::renderPauseMessage(const race::RaceScreenState& s) {
    // An empty message ends the pause: any open box is closed and the dismissal is forgotten, so
    // the next pause shows a new box.
    if (s.pauseMessage.isEmpty()) {
        if (QMessageBox* box = pauseBox_) {
            pauseBox_.clear();  // a new pause gets a new box, whenever this one goes
            box->close();
        }
        pauseDismissed_ = false;
        return;
    }
    // Without pauseDismissed_, each render during the same pause would reopen the box the
    // participant closed.
    if (pauseBox_ || pauseDismissed_) {
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Informasi"),
                                s.pauseMessage, QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("pauseMessage"));
    // Non-modal, so activeModalWidget stays null and the ticks go on; the resume, through render,
    // closes the box.
    box->setWindowModality(Qt::NonModal);
    // As large as the question itself, so the whole class reads it at a glance.
    QFont big = firstOperand_->font();
    big.setBold(true);
    box->setFont(big);
    for (QAbstractButton* b : box->buttons()) {
        b->setFont(big);
    }
    // At a window width of 800 the text is at least 440px wide; the padding is 0.6 of the question
    // font's pixel size.
    box->setStyleSheet(QStringLiteral("QLabel#qt_msgbox_label { min-width: %1px; padding: %2px; }")
                           .arg(static_cast<int>(width() * 0.55))
                           .arg(static_cast<int>(big.pixelSize() * 0.6)));
    // Deleted when closed; pauseBox_ is a QPointer, so it turns null then and stops blocking a new
    // box.
    box->setAttribute(Qt::WA_DeleteOnClose);
    // finished fires however the box closes; dismissal is recorded only while the pause still
    // stands, because when render closes it the message is already empty.
    connect(box, &QMessageBox::finished, this, [this] {
        if (!logic_.state().pauseMessage.isEmpty()) {
            pauseDismissed_ = true;
        }
    });
    pauseBox_ = box;
    box->show();
}

void RaceScreenWidget::renderQuestion(const race::RaceScreenState& s) {
    // The teacher's view watches: no question and no answer box to type into.
    watchNote_->setVisible(s.watching);
    for (QWidget* w : std::initializer_list<QWidget*>{firstOperand_, operator_, secondOperand_,
                                                      equalsSign_, answerBox_, afterAnswer_}) {
        w->setVisible(!s.watching);
    }
    // Nor counts, speed or position of its own.
    for (QWidget* w :
         std::initializer_list<QWidget*>{correctLabel_->parentWidget(), wrongLabel_->parentWidget(),
                                         skippedLabel_->parentWidget(), speedLabel_->parentWidget(),
                                         positionLabel_->parentWidget(), gauge_}) {
        w->setVisible(!s.watching);
    }
    if (s.watching) {
        // The check makes the stretch happen once: afterwards the list's top equals the dial's. At
        // the design size the list moves from y 452 to 190 and its height grows from 140 to 591 +
        // 1 - 190 = 402.
        if (standingsList_->y() > gauge_->y()) {
            // The standings take the room of what is hidden beside the circuit.
            standingsList_->setGeometry(standingsList_->x(), gauge_->y(), standingsList_->width(),
                                        standingsList_->geometry().bottom() + 1 - gauge_->y());
        }
        return;
    }
    // Once any question arrives the notice is gone for good, even if the operand later becomes
    // empty.
    if (!s.firstOperand.isEmpty()) {
        resolutionNotice_.clear();
    }
    firstOperand_->setText(s.firstOperand.isEmpty() ? resolutionNotice_ : s.firstOperand);
    operator_->setText(s.operatorText);
    secondOperand_->setText(s.secondOperand);
    equalsSign_->setText(s.equalsSign);
    QFont small = afterAnswer_->font();
    if (s.afterAnswerSmall) {
        // At fontScale_ 1.5 the small case is 15pt, and the other case is 17 * 1.5 + 0.5 = 26, so
        // 26px; the max keeps the size at least 1.
        small.setPointSizeF(10 * fontScale_);
    } else {
        small.setPixelSize(std::max(1, static_cast<int>(17 * fontScale_ + 0.5)));
    }
    // Setting an equal font is skipped, so an unchanged render does not relayout the label.
    if (small != afterAnswer_->font()) {
        afterAnswer_->setFont(small);
    }
    afterAnswer_->setText(s.afterAnswer);
    // Only on a change, because setText would move the cursor while the participant types.
    if (answerBox_->text() != s.answerText) {
        answerBox_->setText(s.answerText);
    }
    answerBox_->setEnabled(s.answerEnabled);
    layoutQuestionRow();
    // Focus is taken back only when typing is possible and the screen is shown.
    if (s.answerEnabled && isVisible() && !answerBox_->hasFocus()) {
        answerBox_->setFocus();
    }
}

// The question reads as one line ending at the answer box: each part of the question is as
// wide as its text, and the parts stand right next to the box.
void RaceScreenWidget::layoutQuestionRow() {
    const QWidget* questionCard = firstOperand_->parentWidget();
    // sx maps the design offsets to the card's current width: a 885px card gives 1.5, a left edge
    // of 12 and a padding of 7.
    const double sx = questionCard->width() / 590.0;
    const int left = static_cast<int>(8 * sx);
    const int right = answerBox_->x() - static_cast<int>(10 * sx);
    const int pad = static_cast<int>(5 * sx);
    QLabel* const parts[] = {firstOperand_, operator_, secondOperand_, equalsSign_};
    int widths[4] = {};
    int total = 0;
    for (int i = 0; i < 4; ++i) {
        const QString text = parts[i]->text();
        // An empty part gets width 0 and collapses, so the remaining parts close up.
        widths[i] =
            text.isEmpty() ? 0 : QFontMetrics(parts[i]->font()).horizontalAdvance(text) + 2 * pad;
        total += widths[i];
    }
    // Parts are right-aligned against the box: with right 400 and a total of 200 the row starts at
    // 200; with a total of 500 it starts at left and the later parts are clipped.
    int x = std::max(left, right - total);
    for (int i = 0; i < 4; ++i) {
        // A part never extends past right; once the room is used up, the remaining parts get width
        // 0.
        const int w = std::max(0, std::min(widths[i], right - x));
        parts[i]->setAlignment(Qt::AlignCenter);
        // Only x and width change; y and height keep what scaling gave them.
        parts[i]->setGeometry(x, parts[i]->y(), w, parts[i]->height());
        x += w;
    }
}

void RaceScreenWidget::renderStandings(const race::RaceScreenState& s) {
    // An unchanged list is not rebuilt, so its scroll position and items stay as they are.
    if (s.standings == shownStandings_) {
        return;
    }
    shownStandings_ = s.standings;
    standingsList_->clear();
    QListWidgetItem* own = nullptr;
    for (const race::StandingsLine& line : s.standings) {
        auto* item = new QListWidgetItem(race::standingsText(line), standingsList_);
        // The participant's own line stands out.
        if (line.own) {
            QFont f = standingsList_->font();
            f.setBold(true);
            item->setFont(f);
            item->setBackground(QColor(255, 236, 140));
            own = item;
        }
    }
    if (own != nullptr) {
        // Keeps the participant's own line in view after each rebuild.
        standingsList_->scrollToItem(own);
    }
}

// The track and cars are converted and handed to the view on every render, without a check for
// changes.
void RaceScreenWidget::renderCircuit(const race::RaceScreenState& s) {
    std::vector<QPointF> track;
    track.reserve(s.track.size());
    for (const race::CircuitPoint& p : s.track) {
        track.emplace_back(p.x, p.y);
    }
    std::vector<CircuitCar> cars;
    cars.reserve(s.cars.size());
    for (const race::CarMark& c : s.cars) {
        cars.push_back(
            {QPointF(c.at.x, c.at.y), toQColor(c.colour), c.nama, c.lineWidth, c.own, c.finished});
    }
    circuitView_->setTrack(std::move(track), s.trackLineWidth);
    circuitView_->setCars(std::move(cars));
}

void RaceScreenWidget::renderGauge(const race::RaceScreenState& s) {
    // Nothing is fed until the state marks the gauge as fed.
    if (!s.gauge.fed) {
        return;
    }
    // gaugeFed_ makes the first feed happen whatever the needle value; after that the dial is fed
    // only when the needle moves.
    if (gaugeFed_ && s.gauge.needle == fedNeedle_) {
        return;
    }
    feedGauge(*gauge_, s.gauge);
    gaugeFed_ = true;
    fedNeedle_ = s.gauge.needle;
}

}  // namespace zun::ui
