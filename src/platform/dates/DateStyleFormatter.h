#pragma once
#include <QDateTime>
#include <QString>

/// Dates and times in the locale's styles (ICU), as the phone platform's date formatter gives
/// them: e.g. medium date "Jan 5, 2024", medium time "3:04:05 PM" in English (US).
/// Any thread; each thread keeps the formatters it made.
namespace DateStyleFormatter {

enum class Style { None, Short, Medium, Long, Full };

/// `dateTime` (local time) with the given date and time styles in the system locale, or in
/// `localeName` (e.g. "en_US", "de_DE") when given. Empty when both styles are None.
QString format(const QDateTime& dateTime, Style dateStyle, Style timeStyle, const QString& localeName = {});

}  // namespace DateStyleFormatter
