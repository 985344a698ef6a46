/*
 * Checks how a notification trigger works out when it fires. Calendar triggers pick the next local
 * time that matches the components they set. Interval triggers fire a fixed number of seconds
 * after they are added, and repeating ones continue on their own grid. A table of calendar cases
 * runs through firstFireDate as a parameterised suite. Other tests cover intervals, the refusal of
 * triggers that can never fire, round trips through JSON, and a time zone whose clocks go back so
 * that one local hour happens twice. The clock-change fixture swaps the TZ variable for its tests
 * and restores it afterwards.
 */
#include <gtest/gtest.h>

#include <time.h>

#include "platform/notifications/NotificationTrigger.h"
#include "support/TestSupport.h"

namespace {

// Builds a date and time with no zone given, so it is read in the process's local zone; minutes
// and seconds default to zero.
QDateTime at(int year, int month, int day, int hour, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// An invalid expected QDateTime means that no date after `after` ever matches the components.
struct CalendarCase {
    const char* name;
    DateComponents components;
    QDateTime after;
    QDateTime expected;
};

// 14 December 2026 is a Monday.
const CalendarCase kCalendarCases[] = {
    {"hour later today", {.hour = 18}, at(2026, 12, 14, 10), at(2026, 12, 14, 18)},
    {"hour passed today goes to tomorrow", {.hour = 9}, at(2026, 12, 14, 10), at(2026, 12, 15, 9)},
    {"exact match is not after itself", {.hour = 10}, at(2026, 12, 14, 10), at(2026, 12, 15, 10)},
    {"minute only fires every hour", {.minute = 30}, at(2026, 12, 14, 10, 31), at(2026, 12, 14, 11, 30)},
    {"weekday and time", {.weekday = 1, .hour = 8, .minute = 15}, at(2026, 12, 14, 10), at(2026, 12, 20, 8, 15)},
    {"day of month", {.day = 1, .hour = 12}, at(2026, 12, 14, 10), at(2027, 1, 1, 12)},
    {"leap day years ahead", {.month = 2, .day = 29}, at(2026, 12, 14, 10), at(2028, 2, 29, 0)},
    {"date in the past never comes", {.year = 2020, .month = 1, .day = 1}, at(2026, 12, 14, 10), QDateTime()},
};

// Each row of kCalendarCases becomes one instance of the test below.
class CalendarTriggerTest : public testing::TestWithParam<CalendarCase> {};

TEST_P(CalendarTriggerTest, FiresAtTheNextMatchingDate)
{
    const CalendarCase& c = GetParam();
    // The trigger never repeats, and the result must lie strictly after c.after: asking for 10:00
    // after 10:00 gives 10:00 on the next day.
    EXPECT_EQ(NotificationTrigger::calendar(c.components, false).firstFireDate(c.after), c.expected);
}

// Test names may only hold letters, digits and underscores, so every other character becomes '_';
// for example "hour later today" becomes "hour_later_today".
INSTANTIATE_TEST_SUITE_P(Cases, CalendarTriggerTest, testing::ValuesIn(kCalendarCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

}  // namespace

// 10:00 plus 3600 seconds gives 11:00, both as the first fire date and as the next trigger date;
// asking a one-shot trigger for a date after its fire gives an invalid date.
TEST(NotificationTrigger, TimeIntervalFiresThatLongAfterItIsAdded)
{
    const QDateTime added = at(2026, 12, 14, 10);
    const NotificationTrigger trigger = NotificationTrigger::timeInterval(3600, false);
    EXPECT_EQ(trigger.firstFireDate(added), at(2026, 12, 14, 11));
    EXPECT_EQ(trigger.nextTriggerDate(added), at(2026, 12, 14, 11));
    EXPECT_FALSE(trigger.fireDateAfter(at(2026, 12, 14, 11), at(2026, 12, 14, 11)).isValid()) << "one-shot does not repeat";
}

// A repeating interval stays on the grid set by its last fire, not on the time the application
// looks again.
TEST(NotificationTrigger, RepeatingIntervalKeepsItsRhythmAfterMissedDates)
{
    const NotificationTrigger trigger = NotificationTrigger::timeInterval(3600, true);
    const QDateTime lastFire = at(2026, 12, 14, 11);
    // When now equals the last fire, the next date is one interval later: 11:00 gives 12:00.
    EXPECT_EQ(trigger.fireDateAfter(lastFire, lastFire), at(2026, 12, 14, 12));
    // The application was closed for three and a half hours: the next date is the next on the grid.
    EXPECT_EQ(trigger.fireDateAfter(lastFire, at(2026, 12, 14, 14, 30)), at(2026, 12, 14, 15));
}

TEST(NotificationTrigger, RepeatingCalendarTriggerGoesOnToTheNextMatch)
{
    const NotificationTrigger trigger = NotificationTrigger::calendar({.hour = 9}, true);
    // The next match is strictly after the last fire, so a daily 09:00 moves to the next day.
    EXPECT_EQ(trigger.fireDateAfter(at(2026, 12, 14, 9), at(2026, 12, 14, 9)), at(2026, 12, 15, 9));
}

// Zero or negative intervals, repeating intervals under 60 seconds and calendar triggers with no
// components are all invalid, and an invalid trigger gives no fire date.
TEST(NotificationTrigger, RefusesTriggersThatCannotFire)
{
    EXPECT_FALSE(NotificationTrigger::timeInterval(0, false).isValid());
    EXPECT_FALSE(NotificationTrigger::timeInterval(-5, false).isValid());
    EXPECT_FALSE(NotificationTrigger::timeInterval(30, true).isValid()) << "repeating needs at least a minute";
    EXPECT_FALSE(NotificationTrigger::calendar({}, false).isValid());
    EXPECT_TRUE(NotificationTrigger::timeInterval(60, true).isValid());
    EXPECT_FALSE(NotificationTrigger::timeInterval(0, false).firstFireDate(at(2026, 12, 14, 10)).isValid());
}

TEST(NotificationTrigger, SurvivesItsStoredForm)
{
    NotificationTrigger calendar = NotificationTrigger::calendar({.weekday = 2, .hour = 7, .minute = 45}, true);
    // The scheduled date is set by hand so that the round trip can be checked to keep it; the
    // interval trigger below never has one set, and its copy must stay invalid.
    calendar.setScheduledFireDate(at(2026, 12, 21, 7, 45));
    const auto calendarBack = NotificationTrigger::fromJson(calendar.toJson());
    ASSERT_TRUE(calendarBack);
    EXPECT_EQ(calendarBack->kind(), NotificationTrigger::Kind::Calendar);
    EXPECT_TRUE(calendarBack->repeats());
    EXPECT_EQ(calendarBack->dateComponents(), calendar.dateComponents());
    EXPECT_EQ(calendarBack->scheduledFireDate(), calendar.scheduledFireDate());

    const auto intervalBack = NotificationTrigger::fromJson(NotificationTrigger::timeInterval(86400, false).toJson());
    ASSERT_TRUE(intervalBack);
    EXPECT_EQ(intervalBack->kind(), NotificationTrigger::Kind::TimeInterval);
    EXPECT_EQ(intervalBack->timeInterval(), 86400);
    EXPECT_FALSE(intervalBack->scheduledFireDate().isValid());

    // A kind that fromJson does not know gives an empty result rather than a trigger.
    EXPECT_FALSE(NotificationTrigger::fromJson(QJsonObject{{QStringLiteral("kind"), QStringLiteral("location")}}));
}

namespace {

/// Runs the test in a time zone whose clocks go back, and puts the process's zone back after.
class ClockChangeTriggerTest : public testing::Test {
protected:
    // Saves whether TZ was set as well as its value, so TearDown can unset it instead of leaving
    // it empty; tzset makes the C library read the new zone now.
    void SetUp() override
    {
        savedZone_ = qgetenv("TZ");
        hadZone_ = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    // Restores the zone before the next test, because TZ belongs to the whole process.
    void TearDown() override
    {
        if (hadZone_)
            qputenv("TZ", savedZone_);
        else
            qunsetenv("TZ");
        tzset();
    }

    // Fixed instants in UTC on the day the clocks change, so the expectations do not depend on the
    // zone.
    static QDateTime utc(int hour, int minute)
    {
        return QDateTime(QDate(2026, 10, 25), QTime(hour, minute), Qt::UTC);
    }

private:
    QByteArray savedZone_;
    bool hadZone_ = false;
};

}  // namespace

// On 25 October 2026 Berlin's clocks go back from 03:00 summer time to 02:00, so 02:00-03:00
// happens twice: 00:00-01:00 UTC, then 01:00-02:00 UTC.
TEST_F(ClockChangeTriggerTest, ATimeInTheRepeatedHourStillFiresDuringItsSecondPass)
{
    // 02:30 local time, which in Berlin happens at 00:30 UTC and again at 01:30 UTC.
    const DateComponents halfPastTwo{.year = 2026, .month = 10, .day = 25, .hour = 2, .minute = 30};
    const NotificationTrigger trigger = NotificationTrigger::calendar(halfPastTwo, false);
    struct Case {
        QDateTime addedAt;
        QDateTime fires;
    };
    // For example, added at 01:10 UTC (02:10 in winter time): the first 02:30 has passed, so the
    // trigger fires at 01:30 UTC.
    const Case cases[] = {
        {utc(0, 10), utc(0, 30)},  // before the first 02:30
        {utc(1, 10), utc(1, 30)},  // after the first 02:30, before the second
        {utc(1, 40), QDateTime()},  // both have passed
    };
    // Compares as UTC ISO text, so the same instant held in different zones compares equal and a
    // failure prints readably; an invalid date prints "never".
    const auto utcText = [](const QDateTime& date) { return date.isValid() ? date.toUTC().toString(Qt::ISODate).toStdString() : "never"; };
    for (const Case& c : cases)
        EXPECT_EQ(utcText(trigger.firstFireDate(c.addedAt.toLocalTime())), utcText(c.fires)) << "added at " << utcText(c.addedAt);
}
