#include "platform/dates/DateStyleFormatter.h"

#include <QLocale>
#include <QLoggingCategory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

Q_LOGGING_CATEGORY(lcDateStyle, "sonarium.platform.dates")

namespace {

icu::DateFormat::EStyle icuStyle(DateStyleFormatter::Style style)
{
    switch (style) {
    case DateStyleFormatter::Style::None: return icu::DateFormat::kNone;
    case DateStyleFormatter::Style::Short: return icu::DateFormat::kShort;
    case DateStyleFormatter::Style::Medium: return icu::DateFormat::kMedium;
    case DateStyleFormatter::Style::Long: return icu::DateFormat::kLong;
    case DateStyleFormatter::Style::Full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

}  // namespace

QString DateStyleFormatter::format(const QDateTime& dateTime, Style dateStyle, Style timeStyle,
                                   const QString& localeName)
{
    if (dateStyle == Style::None && timeStyle == Style::None)
        return {};
    const QString name = localeName.isEmpty() ? QLocale::system().name() : localeName;
    const icu::Locale locale(name.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icuStyle(dateStyle), icuStyle(timeStyle), locale));
    if (!formatter) {
        qCWarning(lcDateStyle) << "No date formatter for locale" << name << "- using ISO 8601";
        return dateTime.toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(dateTime.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
