#pragma once

#include <QRectF>
#include <QWidget>

#include "admin/Progress.h"

class QPainter;

namespace zun::ui {

// One kind's small chart inside rect: its caption with the overall share and speed, the
// right share per race (blue line, 0 to 100 %) and the questions per minute (grey bars,
// scaled to the highest) over the pupil's raceCount races, oldest on the left.
void paintKindChart(QPainter& painter, const QRectF& rect, const admin::KindSeries& series,
                    int raceCount);

// The pupil's kinds as small charts, `columns` to a row, each chart cellSize big, from the
// top left of area. Returns the height used.
double paintKindCharts(QPainter& painter, const QRectF& area, const QList<admin::KindSeries>& kinds,
                       int raceCount, int columns);

// The small charts of a pupil, in as many columns as the width holds.
class ProgressChartsView : public QWidget {
  public:
    explicit ProgressChartsView(QWidget* parent = nullptr);
    void setProgress(const admin::PupilProgress& progress);
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    admin::PupilProgress progress_;
};

}  // namespace zun::ui
