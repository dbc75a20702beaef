#pragma once

#include <QRectF>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "core/Messages.h"
#include "race/ClassViewLogic.h"

class QPainter;
class QPushButton;

namespace zun::ui {

// The class view on the projector: the circuit with every car tagged with its number and
// initials (tags never overlap), the standings beside it, the remaining time large and the
// session's state; once the race is over, the podium of the first three and the full final
// ranking. Laid out for 1920 x 1080 and scaled to any size. Renders the logic's state,
// runs its two timers and offers saving the picture.
class ClassView : public QWidget {
    Q_OBJECT
  public:
    ClassView(race::ClassViewLogic& logic, Messages& messages, QWidget* parent = nullptr);

    static constexpr double kDesignWidth = 1920;
    static constexpr double kDesignHeight = 1080;

    // Starts and stops the timers that call the logic's ticks.
    void startTimers();
    void stopTimers();
    QTimer& standingsTimer() { return standingsTimer_; }
    QTimer& sessionTimer() { return sessionTimer_; }

    // The class results of the session (documents built elsewhere): when set, the podium
    // offers "Hasil Kelas", which calls it with the race code.
    void setClassResults(std::function<void(const QString& raceCode)> classResults);

    // Saves the view without its buttons as a PNG picture; false, after a message, when the
    // file could not be written.
    bool savePicture(const QString& path);
    // The suggested file for the picture: folder + "kelas-" + race code + ".png".
    QString pictureName(const QString& folder) const;

    // Where the car tags stood at the last paint, in widget pixels, and whether some tag
    // found no free place.
    const std::vector<QRectF>& tagRects() const { return tagRects_; }
    bool tagsCrowded() const { return tagsCrowded_; }
    // The circuit's drawing at the last paint, in widget pixels (empty on the podium).
    QRectF circuitRect() const { return fieldRect_; }
    // The standings page on show and the number of pages (1 when all rows fit).
    int standingsPage() const { return page_; }
    int standingsPages() const { return pages_; }

    QPushButton* saveButton() const { return save_; }
    QPushButton* resultsButton() const { return results_; }
    QPushButton* closeButton() const { return close_; }

  signals:
    // "Tutup" or Escape: the window holding the view should close.
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void render();
    void placeButtons();
    double scale() const;
    void paintHeader(QPainter& p, const QRectF& area);
    void paintCircuit(QPainter& p, const QRectF& area);
    void paintStandings(QPainter& p, const QRectF& area, bool final);
    void paintPodium(QPainter& p, const QRectF& area);
    void chooseAndSave();

    race::ClassViewLogic& logic_;
    Messages& messages_;
    QTimer standingsTimer_;
    QTimer sessionTimer_;
    std::function<void(const QString&)> classResults_;
    QPushButton* save_ = nullptr;
    QPushButton* results_ = nullptr;
    QPushButton* close_ = nullptr;

    std::vector<QRectF> tagRects_;
    bool tagsCrowded_ = false;
    QRectF fieldRect_;
    int page_ = 0;
    int pages_ = 1;
};

}  // namespace zun::ui
