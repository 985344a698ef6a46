/*
 * Tests the reading statistics of a calibrated level. Each takeReading turns the current value
 * into peak, max, avg and min, or into nothing while no level has arrived since a restart. restart
 * and restartAtZero reset the statistics and differ in what they show while waiting. The cases
 * cover the maximum, the wait after a restart, the start and limits of the minimum, the running
 * mean, clamping, the dictionary form, and polling from two threads while a third changes the
 * value.
 */
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <vector>

#include "engine/recorder/ReadingStatistics.h"

namespace {

// Each value is set and then read once, so each counts exactly once. value() throws if a reading
// is withheld.
std::vector<Readings> takeReadings(ReadingStatistics& statistics, const std::vector<int>& values)
{
    std::vector<Readings> readings;
    for (int value : values) {
        statistics.setCalibratedValue(value);
        readings.push_back(statistics.takeReading().value());
    }
    return readings;
}

TEST(ReadingStatistics, EveryReadingCanRaiseTheMaximumSoItIsNeverBelowTheCurrentReading)
{
    ReadingStatistics statistics;
    statistics.restartAtZero();
    const auto readings = takeReadings(statistics, {70, 80, 60, 90});
    // The third reading, 60, leaves the maximum at 80.
    const int expectedMaximum[] = {70, 80, 80, 90};
    for (size_t k = 0; k < readings.size(); ++k) {
        EXPECT_EQ(readings[k].max, expectedMaximum[k]) << "reading " << k;
        EXPECT_GE(readings[k].max, readings[k].peak) << "reading " << k;
    }
}

TEST(ReadingStatistics, NothingIsCountedUntilALevelArrivesAfterARestart)
{
    struct Case {
        const char* restart;
        bool newMeasurement;
        int shownPeak;  // what the readings show while waiting for the level
    };
    // While waiting, restartAtZero shows peak 0, but restart keeps showing the last level, 75; max
    // and avg read 0 either way.
    for (const Case c : {Case{"a new measurement", true, 0}, Case{"a change of weighting", false, 75}}) {
        ReadingStatistics statistics;
        statistics.setCalibratedValue(75);
        ASSERT_TRUE(statistics.takeReading());
        if (c.newMeasurement)
            statistics.restartAtZero();
        else
            statistics.restart();

        // Polls made before a new level arrives answer nothing and are not counted, so they cannot
        // pull the average down.
        for (int poll = 0; poll < 3; ++poll)
            EXPECT_FALSE(statistics.takeReading()) << c.restart;
        EXPECT_EQ(statistics.readingCount(), 0) << c.restart;
        const Readings waiting = statistics.currentReadings();
        EXPECT_EQ(waiting.peak, c.shownPeak) << c.restart;
        EXPECT_EQ(waiting.max, 0) << c.restart;
        EXPECT_EQ(waiting.avg, 0) << c.restart;

        // The first level after the restart sets all four values; 70 is below the minimum's start
        // value, so min takes it too.
        statistics.setCalibratedValue(70);
        const std::optional<Readings> first = statistics.takeReading();
        ASSERT_TRUE(first) << c.restart;
        EXPECT_EQ(first->peak, 70) << c.restart;
        EXPECT_EQ(first->max, 70) << c.restart;
        EXPECT_EQ(first->avg, 70) << c.restart;
        EXPECT_EQ(first->min, 70) << c.restart;
        // After that, polls count again without a new level being set.
        EXPECT_TRUE(statistics.takeReading()) << "the level stays current: " << c.restart;
    }
}

TEST(ReadingStatistics, MinimumStartsAt130WhenMadeAnd120AfterARestart)
{
    ReadingStatistics statistics;
    // A new object's minimum starts at 130, so 125 lowers it. After restart the minimum starts at
    // 120, and 125 lies above the 120 limit and is ignored.
    EXPECT_EQ(takeReadings(statistics, {125}).back().min, 125);
    statistics.restart();
    EXPECT_EQ(takeReadings(statistics, {125}).back().min, 120);
}

TEST(ReadingStatistics, MinimumIgnoresReadingsOfFiveOrLessAndReadingsAbove120)
{
    ReadingStatistics statistics;
    statistics.restart();
    // 121 and 130 are above 120 and 5 and 0 are at most 5, so all four are ignored. 6 is the first
    // counted level, and 50 and 40 are higher than it.
    const auto readings = takeReadings(statistics, {121, 130, 5, 0, 6, 50, 40});
    const int expectedMinimum[] = {120, 120, 120, 120, 6, 6, 6};
    for (size_t k = 0; k < readings.size(); ++k)
        EXPECT_EQ(readings[k].min, expectedMinimum[k]) << "reading " << k;
}

TEST(ReadingStatistics, AverageIsTheRunningMeanAndAZeroMeanTakesTheNextReading)
{
    struct Case {
        std::vector<int> values;
        int expectedAverage;
    };
    // (100 + 0) / 2 = 50 and 100 / 4 = 25 show that zeros count once the mean is above zero.
    const Case cases[] = {
        {{60, 70, 80}, 70},
        {{0, 0, 60}, 60},     // a zero mean jumps to the new reading
        {{61, 62}, 61},       // 61.5 truncates toward zero
        {{100, 0}, 50},
        {{100, 0, 0, 0}, 25},
    };
    for (const Case& c : cases) {
        ReadingStatistics statistics;
        statistics.restart();
        EXPECT_EQ(takeReadings(statistics, c.values).back().avg, c.expectedAverage);
    }
}

TEST(ReadingStatistics, AverageOfASteadyLevelIsThatLevelAtEveryReading)
{
    // A running update in floating point drifted just below such levels (64 dB gave 63 for
    // most of its first 200 readings), and the truncated mean then read a decibel low.
    for (int level : {64, 83, 97, 110, 111}) {
        ReadingStatistics statistics;
        statistics.restart();
        const auto readings = takeReadings(statistics, std::vector<int>(500, level));
        for (size_t k = 0; k < readings.size(); ++k)
            ASSERT_EQ(readings[k].avg, level) << "level " << level << ", reading " << k;
        EXPECT_EQ(statistics.currentReadings().avg, level);
    }
    // Two zeros leave the mean at 0, so the first 64 replaces it. If the zeros still counted, 64 ×
    // 300 / 302 ≈ 63.6 would truncate to 63.
    ReadingStatistics startedSilent;
    startedSilent.restart();
    std::vector<int> values(2, 0);
    values.insert(values.end(), 300, 64);
    EXPECT_EQ(takeReadings(startedSilent, values).back().avg, 64);
}

TEST(ReadingStatistics, CurrentReadingIsClampedTo0Through130AndKeptClamped)
{
    struct Case {
        int value;
        int expected;
    };
    // 150 reads as 130 and -20 as 0. calibratedValue() also answers the clamped value, not the one
    // that was set.
    for (const Case c : {Case{150, 130}, Case{-20, 0}, Case{65, 65}}) {
        ReadingStatistics statistics;
        statistics.setCalibratedValue(c.value);
        EXPECT_EQ(statistics.takeReading().value().peak, c.expected);
        EXPECT_EQ(statistics.calibratedValue(), c.expected);
    }
}

TEST(ReadingStatistics, ReadingsDictionaryHoldsTheFourWholeDecibelValues)
{
    // The aggregate order is peak, max, avg, min, as the key checks show.
    const QVariantMap dictionary = Readings{71, 80, 65, 40}.toVariantMap();
    EXPECT_EQ(dictionary.size(), 4);
    EXPECT_EQ(dictionary.value("peak").toInt(), 71);
    EXPECT_EQ(dictionary.value("max").toInt(), 80);
    EXPECT_EQ(dictionary.value("avg").toInt(), 65);
    EXPECT_EQ(dictionary.value("min").toInt(), 40);
}

TEST(ReadingStatistics, EveryPollFromTwoReaderThreadsCountsWhileTheValueChanges)
{
    ReadingStatistics statistics;
    statistics.restart();
    statistics.setCalibratedValue(40);
    constexpr int kPollsPerReader = 200000;
    std::atomic<bool> stop{false};

    // The writer cycles 40 through 90 and wraps, so any peak a reader sees outside that range did
    // not come from a set value.
    QThread* writer = QThread::create([&] {
        for (int value = 40; !stop.load(); value = value == 90 ? 40 : value + 1)
            statistics.setCalibratedValue(value);
    });
    auto poll = [&] {
        for (int k = 0; k < kPollsPerReader; ++k) {
            const Readings r = statistics.takeReading().value();
            // A failing ASSERT returns only from this lambda, so it ends that reader's polls, and
            // the count check below then fails too.
            ASSERT_GE(r.peak, 40);
            ASSERT_LE(r.peak, 90);
        }
    };
    QThread* secondReader = QThread::create(poll);
    writer->start();
    secondReader->start();
    // The main thread is the first reader, polling at the same time as secondReader.
    poll();
    secondReader->wait();
    // stop is set only after both readers are done, so the value keeps changing during every poll.
    stop = true;
    writer->wait();
    delete writer;
    delete secondReader;

    // 2 × 200000 = 400000: every poll from both threads counted, none lost between them.
    EXPECT_EQ(statistics.readingCount(), 2 * kPollsPerReader);
    const Readings last = statistics.takeReading().value();
    EXPECT_GE(last.avg, 40);
    EXPECT_LE(last.avg, 90);
    EXPECT_LE(last.max, 90);
    EXPECT_GE(last.min, 40);
}

}  // namespace
