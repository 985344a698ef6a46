/*
 * Tests the throttle that lets a level through at most once per interval and answers the seconds
 * to credit for it. The credit is the measured time since the previous accepted level. It is one
 * interval for the first level or after a restart, and at most twice the interval. The last test
 * feeds levels at a display pace of 24 per second and checks that the credits sum to the measured
 * time.
 */
#include <gtest/gtest.h>

#include "engine/recorder/DoseFeedThrottle.h"

namespace {

TEST(DoseFeedThrottle, AcceptsALevelOnlyWhenMoreThanTheIntervalHasPassed)
{
    DoseFeedThrottle throttle(0.5f);
    struct Step {
        qint64 nowMs;
        bool accepted;
    };
    // The interval is 500 ms. 1200 and 1500 are within 500 ms of 1000, and 1501 is 501 ms after
    // it. 1900 is 399 ms after 1501 and 2100 is 599 ms after it, so refused levels do not move the
    // reference point.
    const Step steps[] = {{1000, true}, {1200, false}, {1500, false}, {1501, true}, {1900, false}, {2100, true}};
    for (const Step& step : steps)
        EXPECT_EQ(throttle.accept(step.nowMs).has_value(), step.accepted) << step.nowMs;
}

TEST(DoseFeedThrottle, CreditsTheMeasuredTimeSinceTheLastAcceptedLevel)
{
    DoseFeedThrottle throttle(0.5f);
    EXPECT_FLOAT_EQ(*throttle.accept(0), 0.5f);  // nothing before: one interval
    // 542 ms after 0 credits 0.542; 1250 - 542 = 708 ms credits 0.708.
    EXPECT_FLOAT_EQ(*throttle.accept(542), 0.542f);
    EXPECT_FLOAT_EQ(*throttle.accept(1250), 0.708f);
}

TEST(DoseFeedThrottle, CapsTheCreditAtTwiceTheIntervalAfterAPause)
{
    DoseFeedThrottle throttle(0.8f);
    throttle.accept(0);
    // A 60 s gap is capped at 2 × 0.8 = 1.6 s.
    EXPECT_FLOAT_EQ(*throttle.accept(60000), 1.6f);
}

TEST(DoseFeedThrottle, CreditsOneIntervalAfterARestart)
{
    DoseFeedThrottle throttle(0.5f);
    throttle.accept(0);
    throttle.restart();
    EXPECT_FLOAT_EQ(*throttle.accept(100), 0.5f);
}

TEST(DoseFeedThrottle, CreditedTimeAtTheDisplayTickPaceAddsUpToTheTimeMeasured)
{
    // Levels arrive every 1/24 s; with a 0.5 s interval every 13th is accepted (13/24 s apart),
    // so a fixed 0.5 s credit would count about 8 % too little.
    DoseFeedThrottle throttle(0.5f);
    double credited = 0;
    qint64 firstAcceptedMs = -1;
    qint64 lastAcceptedMs = -1;
    for (int tick = 0; tick < 24 * 60; ++tick) {
        // Integer milliseconds truncate; for example, tick 13 lands at 541 ms.
        const qint64 nowMs = tick * 1000 / 24;
        if (const auto credit = throttle.accept(nowMs)) {
            credited += *credit;
            if (firstAcceptedMs < 0)
                firstAcceptedMs = nowMs;
            lastAcceptedMs = nowMs;
        }
    }
    // The first accepted level is credited one interval with no measured time before it, hence the
    // added 0.5.
    const double measuredSeconds = (lastAcceptedMs - firstAcceptedMs) / 1000.0 + 0.5;
    EXPECT_NEAR(credited, measuredSeconds, 1e-3);
}

}  // namespace
