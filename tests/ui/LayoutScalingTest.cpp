/*
 * Checks the layout scaling helpers: resolutionFactors turns the display size at load into
 * factors, and ResizeTracker turns later window sizes into ratios. ScreenScaler applies factors to
 * every element's geometry, nested ones included, and optionally to fonts and the window itself.
 * clsResize scales geometry in proportion to the form's size while leaving fonts unchanged. The
 * font factor is the mean of fx and fy throughout.
 */
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>

#include "ui/LayoutScaling.h"
#include "ui/clsResize.h"

using namespace zun::ui;

TEST(LayoutScaling, theDisplayDecidesTheFactorsAtLoad) {
    struct Case {
        QSize display;
        double fx, fy, font;
    };
    // Factors are display over 800×600. For 1366×768, 1366/800 = 1.7075 and 768/600 = 1.28, and
    // the font factor is (1.7075 + 1.28) / 2 = 1.49375.
    const Case cases[] = {{{1024, 768}, 1.28, 1.28, 1.28},
                          {{800, 600}, 1.0, 1.0, 1.0},
                          {{1366, 768}, 1.7075, 1.28, 1.49375}};
    for (const Case& c : cases) {
        const ScaleFactors f = resolutionFactors(c.display);
        EXPECT_DOUBLE_EQ(f.fx, c.fx) << c.display.width();
        EXPECT_DOUBLE_EQ(f.fy, c.fy) << c.display.width();
        EXPECT_DOUBLE_EQ(f.font(), c.font) << c.display.width();
    }
    EXPECT_EQ(resolutionText({1366, 768}), "Current resolution is 1366  by 768");
}

TEST(LayoutScaling, theFirstSizeChangeOnlyMarksItselfAndLaterOnesGiveRatios) {
    ResizeTracker tracker;
    tracker.remember({1024, 768});
    // Right after remember, the same size gives no ratio. The next call, with 512 wide, gives
    // 512/1024 = 0.5 and a font factor of (0.5 + 1.0) / 2 = 0.75.
    EXPECT_FALSE(tracker.onResize({1024, 768}));
    const auto half = tracker.onResize({512, 768});
    ASSERT_TRUE(half);
    EXPECT_DOUBLE_EQ(half->fx, 0.5);
    EXPECT_DOUBLE_EQ(half->fy, 1.0);
    EXPECT_DOUBLE_EQ(half->font(), 0.75);
    // The tracker now measures from 512×768, so each ratio is taken against the last real size.
    EXPECT_EQ(tracker.previous(), QSize(512, 768));
    // A window shrunk to nothing gives no ratio.
    EXPECT_FALSE(tracker.onResize({0, 0}));
}

TEST(LayoutScaling, halvingTheWidthHalvesLeftAndWidthAndFontsTakeThreeQuarters) {
    QWidget screen;
    screen.setGeometry(0, 0, 800, 600);
    auto* label = new QLabel("SISA", &screen);
    label->setGeometry(100, 50, 200, 30);
    QFont f = label->font();
    f.setPointSizeF(12);
    label->setFont(f);
    auto* box = new QGroupBox(&screen);
    box->setGeometry(400, 100, 300, 200);
    auto* inner = new QLabel("0", box);
    inner->setGeometry(20, 40, 100, 20);
    auto* list = new QListWidget(&screen);
    list->setGeometry(0, 300, 200, 200);

    ScreenScaler scaler(&screen);
    // Factors of 0.5 and 1.0 halve x positions and widths and leave y and heights. The font takes
    // 0.75, so 12 pt becomes 9 pt.
    scaler.scale({0.5, 1.0}, true, false);
    EXPECT_EQ(label->geometry(), QRect(50, 50, 100, 30));
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.0);
    EXPECT_EQ(box->geometry(), QRect(200, 100, 150, 200));
    EXPECT_EQ(inner->geometry(), QRect(10, 40, 50, 20));  // elements inside a container too
    EXPECT_EQ(list->geometry(), QRect(0, 300, 100, 200));
}

TEST(LayoutScaling, scalingDownAndUpAgainReturnsEveryElementToItsPlace) {
    QWidget screen;
    screen.setGeometry(0, 0, 800, 600);
    auto* label = new QLabel("X", &screen);
    label->setGeometry(101, 33, 77, 19);
    const double font = label->font().pointSizeF();
    ScreenScaler scaler(&screen);
    for (int i = 0; i < 5; ++i) {
        // Each round shrinks and grows back by exact inverse factors. The odd starting numbers
        // catch any compounding of rounded values: 101 × 0.3 = 30.3 would round to 30, and 30 /
        // 0.3 gives 100, not 101.
        scaler.scale({0.5, 0.7}, false, false);
        scaler.scale({2.0, 1.0 / 0.7}, false, false);
        scaler.scale({0.3, 0.3}, true, false);
        scaler.scale({1.0 / 0.3, 1.0 / 0.3}, true, false);
    }
    EXPECT_EQ(label->geometry(), QRect(101, 33, 77, 19));
    EXPECT_NEAR(label->font().pointSizeF(), font, 1e-6);
}

TEST(LayoutScaling, theScreensOwnWindowMovesAndResizesByTheSameFactors) {
    QWidget screen;
    screen.setGeometry(10, 20, 800, 600);
    ScreenScaler scaler(&screen);
    // The window scales too: 10 × 1.28 = 12.8 becomes 13, 20 × 1.28 = 25.6 becomes 26, and 800×600
    // becomes 1024×768.
    scaler.scale({1.28, 1.28}, true, true);
    EXPECT_EQ(screen.geometry(), QRect(13, 26, 1024, 768));
}

TEST(LayoutScaling, clsResizeKeepsElementsInProportionButLeavesFonts) {
    QWidget form;
    form.resize(600, 400);
    auto* label = new QLabel("Mulai Main", &form);
    label->setGeometry(60, 40, 120, 20);
    const QFont before = label->font();
    clsResize resize;
    resize.FormInitialize(&form);
    form.resize(900, 200);
    resize.FormResize();
    // From 600×400 to 900×200 gives fx 1.5 and fy 0.5, so (60, 40, 120, 20) becomes (90, 20, 180,
    // 10).
    EXPECT_EQ(label->geometry(), QRect(90, 20, 180, 10));
    EXPECT_EQ(label->font(), before);
    // A window shrunk to nothing is ignored; the next real size scales from the last one.
    form.resize(0, 0);
    resize.FormResize();
    form.resize(600, 400);
    // Scaling from 900×200 back to 600×400 uses fx 2/3 and fy 2, which restores (60, 40, 120, 20).
    resize.FormResize();
    EXPECT_EQ(label->geometry(), QRect(60, 40, 120, 20));
}
