#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "gauge/DashboardGeometry.h"
#include "gauge/clsDashboard_Segments.h"

namespace zun::gauge {

// The speed dial: a half circle of coloured bands with their limits printed at the band
// ends, a title above, a footer and the value below, and a needle at NeedleValue.
//
// Every property change is stored, marked as changed for persistence and redrawn. The
// drawing is laid out for a reference size (naturalSize()) and scaled uniformly to the
// widget, so a larger gauge shows a larger dial.
class ucDashboard : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Title READ Title WRITE setTitle)
    Q_PROPERTY(QString Footer READ Footer WRITE setFooter)
    Q_PROPERTY(int DisplayAs READ DisplayAs WRITE setDisplayAs)
    Q_PROPERTY(bool DisplayValue READ DisplayValue WRITE setDisplayValue)
    Q_PROPERTY(int CurrencyAs READ CurrencyAs WRITE setCurrencyAs)
    Q_PROPERTY(double NeedleValue READ NeedleValue WRITE setNeedleValue)
    Q_PROPERTY(uint NeedleColour READ NeedleColour WRITE setNeedleColour)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor)

  public:
    // Receives the gauge's error messages (see gaugeErrorMessage).
    using ErrorSink = std::function<void(const QString& message)>;

    // A new gauge shows the demonstration bands until its owner configures it.
    explicit ucDashboard(QWidget* parent = nullptr);
    ~ucDashboard() override;

    // Puts the gauge's current picture on the clipboard, replacing what was there.
    void EditCopy();

    QString Title() const { return title_; }
    void setTitle(const QString& value);
    QString Footer() const { return footer_; }
    void setFooter(const QString& value);
    int DisplayAs() const { return displayAs_; }
    void setDisplayAs(int value);
    bool DisplayValue() const { return displayValue_; }
    void setDisplayValue(bool value);
    int CurrencyAs() const { return currencyAs_; }
    void setCurrencyAs(int value);
    double NeedleValue() const { return needleValue_; }
    void setNeedleValue(double value);
    RgbValue NeedleColour() const { return needleColour_; }
    void setNeedleColour(RgbValue value);
    RgbValue BackColor() const { return backColor_; }
    void setBackColor(RgbValue value);

    // Removes all segments; does not redraw.
    void Clear_Segments();
    // Adds a segment from fSegmentFrom to fSegmentTo in tSegmentColour and replots.
    void Segments(double fSegmentFrom, double fSegmentTo, RgbValue tSegmentColour);
    // Computes the scale and the band angles and redraws.
    void Plot();
    // Two demonstration bands: 0-1000 blue and 1000-2500 red.
    void Display_Demo();

    const clsDashboard_Segments& segmentList() const { return segments_; }
    // The scale of the last Plot, or nothing when the dial is not drawn.
    std::optional<DialScale> scale() const { return scale_; }

    // The eight persisted properties under their persisted names ("Title", "Footer",
    // "DisplayAs", "DisplayValue", "CurrencyAs", "NeedleValue", "NeedleColour", "BackColor").
    QVariantMap persistedProperties() const;
    // Sets the persisted properties found in bag; missing names take their defaults.
    void restore(const QVariantMap& bag);
    // Whether a property changed since the last persistedProperties()/restore().
    bool isChangedForPersistence() const { return changed_; }

    // Where errors go; the default writes them to the log.
    void setErrorSink(ErrorSink sink);

    // The size the dial is laid out for; the drawing scales with the widget from it.
    static QSize naturalSize() { return {270, 216}; }
    QSize sizeHint() const override { return naturalSize(); }

    // The picture as it is now drawn.
    QImage picture();

  signals:
    // A property changed; name is its persisted name.
    void propertyChanged(const QString& name);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct PrintedText {
        QString text;
        QPointF position;  // x per alignment, y the top of the line
        TextAlign align = TextAlign::Left;
        const QFont* font = nullptr;
    };
    struct Scene {
        double scale = 1.0;
        std::vector<std::pair<std::vector<QPointF>, RgbValue>> bands;
        std::vector<PrintedText> texts;
        std::vector<QPointF> needle;
        QPointF centre;
    };

    void changed(const char* name);
    void Main();
    void report(int number, const QString& place, const QString& description);

    clsDashboard_Segments segments_;
    QString title_;
    QString footer_;
    int displayAs_ = 0;
    bool displayValue_ = true;
    int currencyAs_ = 0;
    double needleValue_ = 0;
    RgbValue needleColour_ = 0;
    RgbValue backColor_ = rgbValue(255, 255, 255);

    std::optional<DialScale> scale_;
    bool changed_ = false;
    ErrorSink errorSink_;
    QFont titleFont_;
    QFont labelFont_;
    QFont valueFont_;
    Scene scene_;
};

}  // namespace zun::gauge
