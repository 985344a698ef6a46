#pragma once
#include <QString>

/// The one rule by which every gauge shows a statistic of the measurement (its maximum, minimum
/// or average). The statistics start at maximum 0, minimum 120 and average 0 and take real
/// values with the first reading counted, so a maximum of 0 means that none has been counted
/// yet: every statistic then shows kNoValueText rather than its starting value. Any thread.
namespace GaugeStatistic {

inline constexpr auto kNoValueText = "--";

/// Whether a reading has been counted since the measurement started.
inline bool counted(qint64 maximum)
{
    return maximum > 0;
}

/// The text of the statistic `value` of a measurement whose maximum is `maximum`.
inline QString text(qint64 value, qint64 maximum)
{
    return counted(maximum) ? QString::number(value) : QString::fromLatin1(kNoValueText);
}

}  // namespace GaugeStatistic
