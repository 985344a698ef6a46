// The hearing test's Chinese (zh-CN) texts: every English text of the hearing tables has a
// Chinese one, and the Chinese tables hold no key the English tables lost.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/foundation/Localization.h"

namespace {

/// Every key and text of one language's tables whose file names match `pattern`.
QJsonObject tablesOf(const QString& language, const QString& pattern)
{
    QJsonObject merged;
    const QDir dir(QStringLiteral(":/l10n/") + language);
    for (const QString& name : dir.entryList({pattern}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_FALSE(table.isEmpty()) << name.toStdString() << " is empty or malformed";
        for (auto entry = table.begin(); entry != table.end(); ++entry)
            merged.insert(entry.key(), entry.value());
    }
    return merged;
}

// Product names read the same in every language.
bool isProductName(const QString& text)
{
    return text.startsWith(QLatin1String("AirPods")) || text == QLatin1String("EarPods");
}

}  // namespace

TEST(HearingChineseTexts, EveryEnglishTextHasAChineseOne)
{
    const QJsonObject english = tablesOf(QStringLiteral("en"), QStringLiteral("hearing*.json"));
    ASSERT_GT(english.size(), 100);
    Localization::setLanguageOverride(QStringLiteral("zh-CN"));
    for (auto entry = english.begin(); entry != english.end(); ++entry) {
        const QString englishText = entry.value().toString();
        const QString chinese = Localization::localizedString(entry.key());
        if (isProductName(englishText))
            EXPECT_EQ(chinese, englishText) << entry.key().toStdString();
        else
            EXPECT_NE(chinese, englishText) << entry.key().toStdString() << " reads in English: " << englishText.toStdString();
    }
    Localization::setLanguageOverride(QString());
}

TEST(HearingChineseTexts, TheChineseTablesHoldOnlyKeysTheEnglishOnesHave)
{
    const QJsonObject chinese = tablesOf(QStringLiteral("zh-CN"), QStringLiteral("hearing*.json"));
    ASSERT_FALSE(chinese.isEmpty());
    const QJsonObject english = tablesOf(QStringLiteral("en"), QStringLiteral("*.json"));
    for (const QString& key : chinese.keys()) {
        // A Chinese text for a key that was renamed or dropped would never show.
        EXPECT_TRUE(english.contains(key)) << key.toStdString();
        EXPECT_FALSE(chinese.value(key).toString().isEmpty()) << key.toStdString();
    }
}
