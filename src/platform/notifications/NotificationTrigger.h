#pragma once
#include <QDate>
#include <QDateTime>
#include <QJsonObject>

#include <optional>

/// Calendar fields a calendar trigger matches; an unset field matches any value. Weekday runs
/// 1 (Sunday) to 7 (Saturday). Local time.
struct DateComponents {
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> weekday;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;

    bool isEmpty() const;
    /// True when the date's year, month, day and weekday match the set fields.
    bool matchesDate(const QDate& date) const;
    QJsonObject toJson() const;
    static DateComponents fromJson(const QJsonObject& object);
    bool operator==(const DateComponents&) const = default;
};

/// When a local notification fires: after a time interval (once, or every interval), or at the
/// next date whose calendar fields match (once, or at every match).
///
/// A calendar trigger's unset time fields below the finest set one count as 0, the others
/// match any value: {hour 9} fires at 09:00:00 each day, {minute 30} at half past every hour.
///
/// A trigger taken from the pending list carries the date the notification centre scheduled it
/// for (scheduledFireDate); a trigger not yet added answers dates counted from the given time.
/// Re-adding a trigger schedules it anew from the moment it is added.
/// A plain value; any thread.
class NotificationTrigger {
public:
    enum class Kind { TimeInterval, Calendar };

    /// `seconds` must be above 0, and at least 60 when repeating (isValid() says so).
    static NotificationTrigger timeInterval(double seconds, bool repeats);
    static NotificationTrigger calendar(const DateComponents& components, bool repeats);

    Kind kind() const { return kind_; }
    bool repeats() const { return repeats_; }
    double timeInterval() const { return interval_; }
    DateComponents dateComponents() const { return components_; }

    /// False for an interval that is not above 0 (or below 60 s when repeating) and for a
    /// calendar trigger without any field.
    bool isValid() const;

    /// The first fire date of this trigger if it were added at `addedAt`; invalid when it
    /// would never fire.
    QDateTime firstFireDate(const QDateTime& addedAt) const;
    /// For a repeating trigger, the first fire date after `now` following `lastFire`; invalid
    /// when it does not repeat.
    QDateTime fireDateAfter(const QDateTime& lastFire, const QDateTime& now) const;
    /// The scheduled date when this trigger came from the pending list, else firstFireDate(now).
    QDateTime nextTriggerDate(const QDateTime& now) const;

    QDateTime scheduledFireDate() const { return scheduled_; }
    void setScheduledFireDate(const QDateTime& date) { scheduled_ = date; }

    QJsonObject toJson() const;
    /// The trigger stored by toJson(), or nothing for an unknown kind or a missing field.
    static std::optional<NotificationTrigger> fromJson(const QJsonObject& object);

private:
    QDateTime nextCalendarMatchAfter(const QDateTime& after) const;

    Kind kind_ = Kind::TimeInterval;
    bool repeats_ = false;
    double interval_ = 0;
    DateComponents components_;
    QDateTime scheduled_;
};
