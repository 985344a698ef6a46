/*
 * Formats a QDateTime with ICU's date and time styles for a locale, and falls back to ISO 8601
 * text when ICU has no formatter. format() resolves the locale name and asks a per-thread cache
 * for an ICU DateFormat keyed on the locale and both styles. The formatter writes the instant into
 * a UTF-16 buffer, which becomes the returned QString. The cache is thread_local, so formatters
 * are never shared between threads.
 */
#include "platform/dates/DateStyleFormatter.h"

#include <QLocale>
#include <QLoggingCategory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcDateStyle, "sonarium.platform.dates")

namespace {

// Maps each Style to the ICU style of the same name; None becomes kNone, which leaves that half
// out of the output.
icu::DateFormat::EStyle icuStyle(DateStyleFormatter::Style style)
{
    switch (style) {
    case DateStyleFormatter::Style::None: return icu::DateFormat::kNone;
    case DateStyleFormatter::Style::Short: return icu::DateFormat::kShort;
    case DateStyleFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case DateStyleFormatter::Style::Long: return icu::DateFormat::kLong;
    case DateStyleFormatter::Style::Full: return icu::DateFormat::kFull;
    }
    // Reached only by a value outside the enum's five names.
    return icu::DateFormat::kNone;
}

}  // namespace

namespace {
/// This thread's formatter for a locale and pair of styles, made on first use: making one
/// loads the locale's patterns, which costs far more than formatting (readings are formatted
/// several times a second). Null when ICU has none.
icu::DateFormat* dateStyleFormatterFor(const QString& localeName, DateStyleFormatter::Style dateStyle,
                                       DateStyleFormatter::Style timeStyle)
{
    struct Entry {
        QString localeName;
        DateStyleFormatter::Style dateStyle;
        DateStyleFormatter::Style timeStyle;
        std::unique_ptr<icu::DateFormat> formatter;
    };
    constexpr size_t kKeptFormatters = 16;
    thread_local std::vector<Entry> formatters;
    for (const Entry& entry : formatters) {
        if (entry.dateStyle == dateStyle && entry.timeStyle == timeStyle && entry.localeName == localeName)
            return entry.formatter.get();
    }
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
    if (!formatter)
        return nullptr;
    // The whole cache is dropped at 16 entries, not one entry, so a pointer from an earlier call
    // stays valid only until a later call adds a new entry; format() uses its pointer at once.
    if (formatters.size() >= kKeptFormatters)
        formatters.clear();
    formatters.push_back({localeName, dateStyle, timeStyle, std::move(formatter)});
    return formatters.back().formatter.get();
}
}  // namespace

QString DateStyleFormatter::format(const QDateTime& dateTime, Style dateStyle, Style timeStyle,
                                   const QString& localeName)
{
    if (dateStyle == Style::None && timeStyle == Style::None)
        return {};
    const QString name = localeName.isEmpty() ? QLocale::system().name() : localeName;
    icu::DateFormat* formatter = dateStyleFormatterFor(name, dateStyle, timeStyle);
    if (!formatter) {
        qCWarning(lcDateStyle) << "No date formatter for locale" << name << "- using ISO 8601";
        return dateTime.toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    // UDate counts milliseconds since the epoch, the same unit toMSecsSinceEpoch gives.
    formatter->format(static_cast<UDate>(dateTime.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
