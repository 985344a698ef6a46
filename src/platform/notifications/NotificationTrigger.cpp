/*
 * Stores when a local notification fires, as an interval or as calendar fields, and computes its
 * fire dates. firstFireDate gives the first date for a new trigger and fireDateAfter gives the
 * next one after a repeat fires; both return an invalid date when nothing follows. Calendar
 * triggers scan forward day by day in local time. They also yield both instants of a wall-clock
 * time that repeats when clocks go back. toJson/fromJson keep the kind, fields, repeat flag and
 * the scheduled fire date.
 */
#include "platform/notifications/NotificationTrigger.h"

#include <cmath>
#include <vector>

namespace {

// Far enough ahead to reach the next 29 February from any date.
constexpr int kCalendarSearchDays = 366 * 8 + 2;

// A missing field or a non-number counts as unset.
std::optional<int> intField(const QJsonObject& object, const char* name)
{
    const QJsonValue value = object.value(QLatin1String(name));
    return value.isDouble() ? std::optional<int>(value.toInt()) : std::nullopt;
}

// Unset fields are left out so that fromJson reads them back as unset.
void putField(QJsonObject& object, const char* name, const std::optional<int>& value)
{
    if (value)
        object.insert(QLatin1String(name), *value);
}

// The values one time field may take: its own value when set, every value when a finer field
// is set, otherwise 0.
std::vector<int> candidates(const std::optional<int>& field, bool finerFieldSet, int count)
{
    // Example for {minute 30}: hours are all 0–23 because minute is finer and set, minutes are
    // {30}, and seconds are {0}.
    if (field)
        return {*field};
    if (!finerFieldSet)
        return {0};
    std::vector<int> all(count);
    for (int i = 0; i < count; ++i)
        all[i] = i;
    return all;
}

// A wall-clock time in the hour that repeats when clocks go back happens twice, and a local
// QDateTime names only one of the two (which one depends on the C library). Answers every
// instant at which the wall-clock time of `candidate` happens on its date, earliest first.
std::vector<QDateTime> occurrencesOf(const QDateTime& candidate)
{
    // Both instants are searched for up to 3 h on either side of the candidate, so a clock change
    // bigger than that would be missed.
    constexpr int kLongestClockChangeSecs = 3 * 3600;
    const auto sameWallTime = [&](const QDateTime& other) {
        return other.date() == candidate.date() && other.time() == candidate.time();
    };
    std::vector<QDateTime> all;
    // This shift is positive only when the UTC offset was higher 3 h before, i.e. clocks went back
    // recently. Example: +2 h to +1 h at 03:00 makes 02:30 at +1 h step back one hour to 02:30 at
    // +2 h.
    const int earlierShift = candidate.addSecs(-kLongestClockChangeSecs).offsetFromUtc() - candidate.offsetFromUtc();
    if (const QDateTime earlier = candidate.addSecs(-earlierShift); earlierShift > 0 && sameWallTime(earlier))
        all.push_back(earlier);
    all.push_back(candidate);
    // This shift is positive only when the offset drops within the next 3 h, finding the later
    // 02:30 when the candidate named the first.
    const int laterShift = candidate.offsetFromUtc() - candidate.addSecs(kLongestClockChangeSecs).offsetFromUtc();
    if (const QDateTime later = candidate.addSecs(laterShift); laterShift > 0 && sameWallTime(later))
        all.push_back(later);
    return all;
}

}  // namespace

bool DateComponents::isEmpty() const
{
    // isValid() refuses a calendar trigger for which this is true.
    return !year && !month && !day && !weekday && !hour && !minute && !second;
}

bool DateComponents::matchesDate(const QDate& date) const
{
    // QDate counts Monday as 1 and Sunday as 7; these fields count Sunday as 1.
    const int sundayFirstWeekday = date.dayOfWeek() % 7 + 1;
    return (!year || *year == date.year()) && (!month || *month == date.month()) && (!day || *day == date.day())
           && (!weekday || *weekday == sundayFirstWeekday);
}

QJsonObject DateComponents::toJson() const
{
    QJsonObject object;
    putField(object, "year", year);
    putField(object, "month", month);
    putField(object, "day", day);
    putField(object, "weekday", weekday);
    putField(object, "hour", hour);
    putField(object, "minute", minute);
    putField(object, "second", second);
    return object;
}

DateComponents DateComponents::fromJson(const QJsonObject& object)
{
    DateComponents components;
    components.year = intField(object, "year");
    components.month = intField(object, "month");
    components.day = intField(object, "day");
    components.weekday = intField(object, "weekday");
    components.hour = intField(object, "hour");
    components.minute = intField(object, "minute");
    components.second = intField(object, "second");
    return components;
}

NotificationTrigger NotificationTrigger::timeInterval(double seconds, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind_ = Kind::TimeInterval;
    trigger.interval_ = seconds;
    trigger.repeats_ = repeats;
    return trigger;
}

NotificationTrigger NotificationTrigger::calendar(const DateComponents& components, bool repeats)
{
    NotificationTrigger trigger;
    trigger.kind_ = Kind::Calendar;
    trigger.components_ = components;
    trigger.repeats_ = repeats;
    return trigger;
}

bool NotificationTrigger::isValid() const
{
    if (kind_ == Kind::Calendar)
        return !components_.isEmpty();
    // NaN and infinity are refused, as are 0 and negatives; a repeating interval must be at least
    // 60 s, which also keeps the step in fireDateAfter from being zero.
    return std::isfinite(interval_) && interval_ > 0 && (!repeats_ || interval_ >= 60);
}

QDateTime NotificationTrigger::firstFireDate(const QDateTime& addedAt) const
{
    if (!isValid())
        return {};
    if (kind_ == Kind::TimeInterval)
        return addedAt.addMSecs(qint64(std::llround(interval_ * 1000.0)));
    // The first match comes strictly after addedAt; for example, an empty calendar trigger is
    // invalid and returns an invalid date above.
    return nextCalendarMatchAfter(addedAt);
}

QDateTime NotificationTrigger::fireDateAfter(const QDateTime& lastFire, const QDateTime& now) const
{
    if (!repeats_ || !isValid())
        return {};
    // Counting from the later of the two means missed matches are skipped rather than fired one by
    // one.
    const QDateTime after = std::max(lastFire, now);
    if (kind_ == Kind::Calendar)
        return nextCalendarMatchAfter(after);
    // Keep the rhythm of the first fire date: the next multiple of the interval after `now`.
    const qint64 stepMs = qint64(std::llround(interval_ * 1000.0));
    const qint64 behindMs = lastFire.msecsTo(now);
    // Example: lastFire 10:00, step 60 s, now 10:02:30 → behind 150 000 ms, 3 steps, 10:03:00.
    // With now at exactly 10:02:00 it is still 3 steps, so the result is strictly after now. When
    // now is before lastFire it is one step on.
    const qint64 steps = behindMs < 0 ? 1 : behindMs / stepMs + 1;
    return lastFire.addMSecs(steps * stepMs);
}

QDateTime NotificationTrigger::nextTriggerDate(const QDateTime& now) const
{
    // A trigger from the pending list keeps its stored date; a new one is counted from now.
    return scheduled_.isValid() ? scheduled_ : firstFireDate(now);
}

QDateTime NotificationTrigger::nextCalendarMatchAfter(const QDateTime& after) const
{
    // The fields are local wall-clock values, so matching happens on the local date and time.
    const QDateTime local = after.toLocalTime();
    const auto hours = candidates(components_.hour, components_.minute || components_.second, 24);
    const auto minutes = candidates(components_.minute, bool(components_.second), 60);
    const auto seconds = candidates(components_.second, false, 60);
    // Days are tried in order from after's own date, and within a day times rise, so the first hit
    // is the earliest match.
    for (int offset = 0; offset < kCalendarSearchDays; ++offset) {
        const QDate date = local.date().addDays(offset);
        if (!components_.matchesDate(date))
            continue;
        for (int h : hours)
            for (int m : minutes)
                for (int s : seconds) {
                    const QDateTime candidate(date, QTime(h, m, s));
                    // An out-of-range field such as hour 24 or minute 60 makes the candidate
                    // invalid and it is skipped.
                    if (!candidate.isValid())
                        continue;
                    for (const QDateTime& occurrence : occurrencesOf(candidate))
                        if (occurrence > local)
                            return occurrence;
                }
    }
    // No match within the search window, e.g. {month 2, day 30} or a year already past: the
    // trigger never fires.
    return {};
}

QJsonObject NotificationTrigger::toJson() const
{
    QJsonObject object;
    object.insert(QStringLiteral("kind"), kind_ == Kind::Calendar ? QStringLiteral("calendar") : QStringLiteral("timeInterval"));
    object.insert(QStringLiteral("repeats"), repeats_);
    if (kind_ == Kind::Calendar)
        object.insert(QStringLiteral("dateComponents"), components_.toJson());
    else
        object.insert(QStringLiteral("timeInterval"), interval_);
    // Only triggers the centre has scheduled carry this; it is stored as milliseconds since the
    // epoch.
    if (scheduled_.isValid())
        object.insert(QStringLiteral("scheduledFireDate"), scheduled_.toMSecsSinceEpoch());
    return object;
}

std::optional<NotificationTrigger> NotificationTrigger::fromJson(const QJsonObject& object)
{
    const QString kind = object.value(QStringLiteral("kind")).toString();
    // A missing "repeats" reads as false.
    const bool repeats = object.value(QStringLiteral("repeats")).toBool();
    NotificationTrigger trigger;
    // The kind must come with its own field of the right type; anything else is unreadable.
    // Validity is not checked here.
    if (kind == QLatin1String("calendar") && object.value(QStringLiteral("dateComponents")).isObject())
        trigger = calendar(DateComponents::fromJson(object.value(QStringLiteral("dateComponents")).toObject()), repeats);
    else if (kind == QLatin1String("timeInterval") && object.value(QStringLiteral("timeInterval")).isDouble())
        trigger = timeInterval(object.value(QStringLiteral("timeInterval")).toDouble(), repeats);
    else
        return std::nullopt;
    const QJsonValue scheduled = object.value(QStringLiteral("scheduledFireDate"));
    if (scheduled.isDouble())
        trigger.scheduled_ = QDateTime::fromMSecsSinceEpoch(qint64(scheduled.toDouble()));
    return trigger;
}
