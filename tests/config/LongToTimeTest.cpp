/*
 * Tests Long2Time, which turns a signed second count into hours:minutes:seconds with at least two
 * digits each. Hours do not wrap at 24 (90000 gives 25:00:00), and each negative part carries its
 * own sign (-65 gives 00:-01:-05).
 */
#include <gtest/gtest.h>

#include "config/Long2Time.h"

namespace zun::config {
namespace {

TEST(Long2Time, formatsHoursMinutesSecondsWithTwoDigitsEach) {
    struct Case {
        int32_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},     {59, "00:00:59"},    {3661, "01:01:01"},   {3725, "01:02:05"},
        {90000, "25:00:00"}, {-65, "00:-01:-05"}, {-3600, "-01:00:00"}, {-7, "00:00:-07"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Long2Time(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
    }
}

TEST(Long2Time, survivesTheExtremesOfA32BitCount) {
    // 2147483647 s is 596523 h and 847 s, which is 14:07. INT32_MIN is one more second, 14:08, and
    // every part is negative.
    EXPECT_EQ(Long2Time(INT32_MAX), QStringLiteral("596523:14:07"));
    EXPECT_EQ(Long2Time(INT32_MIN), QStringLiteral("-596523:-14:-08"));
}

}  // namespace
}  // namespace zun::config
