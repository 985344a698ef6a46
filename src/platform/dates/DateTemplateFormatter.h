#pragma once
#include <QDateTime>
#include <QString>

/// Dates by a field template ("d-MM-y, HH:mm"): ICU picks the locale's best pattern for the
/// fields the template names (their order, separators and 12/24-hour use follow the locale),
/// as the phone platform's template formatter does. Any thread; no shared state.
namespace DateTemplateFormatter {

/// `dateTime` (local time) by `dateTemplate` in the system locale, or in `localeName`
/// ("en_US", "de_DE") when given. Falls back to ISO 8601 (logged) when ICU cannot serve it.
QString format(const QDateTime& dateTime, const QString& dateTemplate, const QString& localeName = {});

}  // namespace DateTemplateFormatter
