/*
 * Formats a QDateTime from a skeleton of fields. A DateTimePatternGenerator for the locale turns
 * the template into that locale's best pattern, and a SimpleDateFormat built on that pattern
 * writes the instant. Nothing is cached: both ICU objects are made and freed on every call.
 */
#include "platform/dates/DateTemplateFormatter.h"

#include <QLocale>
#include <QLoggingCategory>

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <memory>

Q_LOGGING_CATEGORY(lcDateTemplate, "sonarium.platform.dates")

namespace {
icu::UnicodeString toUnicode(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}
}  // namespace

QString DateTemplateFormatter::format(const QDateTime& dateTime, const QString& dateTemplate, const QString& localeName)
{
    const QString name = localeName.isEmpty() ? QLocale::system().name() : localeName;
    const icu::Locale locale(name.toUtf8().constData());
    // Each ICU step runs only while status still reports success, so the first failure skips the
    // rest and reaches the ISO 8601 fallback, which logs the error name.
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(icu::DateTimePatternGenerator::createInstance(locale, status));
    icu::UnicodeString pattern;
    if (U_SUCCESS(status))
        pattern = generator->getBestPattern(toUnicode(dateTemplate), status);
    std::unique_ptr<icu::SimpleDateFormat> formatter;
    if (U_SUCCESS(status))
        formatter = std::make_unique<icu::SimpleDateFormat>(pattern, locale, status);
    if (U_FAILURE(status) || !formatter) {
        qCWarning(lcDateTemplate) << "No date pattern for template" << dateTemplate << "in locale" << name
                                  << "- using ISO 8601:" << u_errorName(status);
        return dateTime.toString(Qt::ISODate);
    }
    icu::UnicodeString text;
    formatter->format(static_cast<UDate>(dateTime.toMSecsSinceEpoch()), text);
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
