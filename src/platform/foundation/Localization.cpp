/*
 * Answers UI texts by key from per-language JSON tables under the :/l10n resource root. Each
 * language's table is loaded on first use and cached for the life of the process. Every public
 * entry point takes the one state mutex first, and table() and currentLanguageLocked() assume that
 * lock is already held. A lookup picks the language (the override, else the system's UI languages,
 * else en), then searches that language's table and then the base table.
 */
#include "platform/foundation/Localization.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QLoggingCategory>
#include <QMutex>

Q_LOGGING_CATEGORY(lcL10n, "sonarium.l10n")

namespace {

const QString kBaseLanguage = QStringLiteral("en");
const QString kTablesRoot = QStringLiteral(":/l10n");

struct State {
    QMutex mutex;
    QHash<QString, QHash<QString, QString>> tables;  // language -> key -> text
    QString override;
};
State& state()
{
    static State s;
    return s;
}

// Loads every JSON file of one language into one table. A malformed file is skipped with a
// logged error; the other files of the language still load.
const QHash<QString, QString>& table(const QString& language)
{
    State& s = state();
    auto it = s.tables.find(language);
    if (it != s.tables.end())
        return *it;
    QHash<QString, QString> merged;
    const QDir dir(kTablesRoot + QLatin1Char('/') + language);
    // Files merge in name order, and a later file overwrites a key an earlier one set: if a.json
    // and b.json both define "ok", b.json's text wins.
    for (const QString& name : dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        file.open(QIODevice::ReadOnly);
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        if (!doc.isObject()) {
            qCWarning(lcL10n) << "Skipping malformed localisation table" << file.fileName() << ":"
                              << error.errorString();
            continue;
        }
        const QJsonObject object = doc.object();
        for (auto entry = object.begin(); entry != object.end(); ++entry)
            merged.insert(entry.key(), entry.value().toString());
    }
    // A language with no files is also cached, as an empty table, so its directory is listed only
    // once.
    return *s.tables.insert(language, merged);
}

bool hasTable(const QString& language)
{
    // Only the directory's existence counts here, not whether it holds a file that parses.
    return QDir(kTablesRoot + QLatin1Char('/') + language).exists();
}

QString currentLanguageLocked()
{
    State& s = state();
    if (!s.override.isEmpty())
        return s.override;
    for (const QString& ui : QLocale::system().uiLanguages()) {
        // A system entry such as "de_DE" becomes "de-DE"; with no table for that, the primary part
        // "de" is tried before the next entry.
        const QString code = QString(ui).replace(QLatin1Char('_'), QLatin1Char('-'));
        if (hasTable(code))
            return code;
        const QString primary = code.section(QLatin1Char('-'), 0, 0);
        if (hasTable(primary))
            return primary;
    }
    return kBaseLanguage;
}

}  // namespace

QString Localization::localizedString(const QString& key)
{
    QMutexLocker lock(&state().mutex);
    const QString language = currentLanguageLocked();
    const auto& current = table(language);
    if (auto it = current.constFind(key); it != current.cend())
        return *it;
    if (language != kBaseLanguage) {
        const auto& base = table(kBaseLanguage);
        if (auto it = base.constFind(key); it != base.cend())
            return *it;
    }
    return key;
}

QString Localization::currentLanguage()
{
    QMutexLocker lock(&state().mutex);
    return currentLanguageLocked();
}

void Localization::setLanguageOverride(const QString& code)
{
    QMutexLocker lock(&state().mutex);
    state().override = code;
}
