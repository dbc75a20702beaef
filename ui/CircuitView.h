#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QWidget>
#include <vector>

namespace zun::ui {

// One car to draw: where it stands in circuit units, its colour, the participant's name,
// the line width it is drawn with (pixels at the picture's design size) and whether it is
// the car of the participant at this screen.
struct CircuitCar {
    QPointF at;
    QColor colour;
    QString name;
    int lineWidth = 10;
    bool own = false;
    bool finished = false;  // stands in the finishers' area, in the order given
};

// The circuit picture: the track as an open line through its points in stored order, then
// the cars in the order given (later cars on top). Renders what it is given and nothing
// else; the circuit space (3000 x 2000 units) is fitted into the widget.
class CircuitView : public QWidget {
    Q_OBJECT
  public:
    explicit CircuitView(QWidget* parent = nullptr);

    // Width of the picture the line widths are meant for; wider pictures draw thicker lines.
    static constexpr int kDesignWidth = 480;

    void setTrack(std::vector<QPointF> points, int lineWidth);
    void setCars(std::vector<CircuitCar> cars);
    // Clears the picture: no track and no cars.
    void clearPicture();

    const std::vector<QPointF>& track() const { return track_; }
    const std::vector<CircuitCar>& cars() const { return cars_; }

    QSize sizeHint() const override { return {kDesignWidth, kDesignWidth * 2 / 3}; }

    // Where the name tags stood at the last paint, in widget pixels; whether some found no
    // free place; and the circuit's drawing they are kept inside.
    const std::vector<QRectF>& tagRects() const { return tagRects_; }
    bool tagsCrowded() const { return tagsCrowded_; }
    QRectF circuitRect() const { return circuitRect_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<QPointF> track_;
    int trackLineWidth_ = 10;
    std::vector<CircuitCar> cars_;
    std::vector<QRectF> tagRects_;
    bool tagsCrowded_ = false;
    QRectF circuitRect_;
};

}  // namespace zun::ui
