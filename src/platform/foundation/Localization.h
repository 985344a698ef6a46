#pragma once
#include <QString>

// Localised texts. Tables live in resources/l10n/<language>/*.json, each a JSON object of
// key -> text; all files of one language merge into one table. "en" is the base table every
// lookup falls back to; a key found nowhere answers the key itself.
// Any thread (tables load once, under a lock).
namespace Localization {

/// The text for `key` in the current language, else the base table, else `key`.
QString localizedString(const QString& key);

/// The current language code ("en", "de", "zh-CN", ...): the override when set, else the first
/// of the system's UI languages that has a table, else "en".
QString currentLanguage();

/// Forces a language (tests, a settings choice); an empty code returns to the system's.
void setLanguageOverride(const QString& code);

}  // namespace Localization
