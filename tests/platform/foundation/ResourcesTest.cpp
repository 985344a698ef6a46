/*
 * Covers localized string lookup, the localization tables shipped as resources, and Bundle
 * resource lookup. The Localization tests set a language override and rely on the fixture to clear
 * it afterwards, so later tests see the default language. The table test walks every language
 * folder under :/l10n. It fails when one key carries different texts in two tables of the same
 * language.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"

namespace {

class LocalizationTest : public testing::Test {
protected:
    // Clears the override after every test; without this, a language set here would carry over
    // into later tests.
    void TearDown() override { Localization::setLanguageOverride({}); }
};

TEST_F(LocalizationTest, LooksUpTheBaseTableAndFallsBackToTheKey)
{
    Localization::setLanguageOverride("en");
    // "locale" is a key whose English text is "en". An unknown key comes back unchanged as its own
    // text.
    EXPECT_EQ(Localization::localizedString("locale"), "en");
    EXPECT_EQ(Localization::localizedString("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, ALanguageWithoutATableFallsBackToTheBase)
{
    Localization::setLanguageOverride("xx");
    // The override is reported exactly as given, even though no table exists for it; lookups then
    // fall back to the base table.
    EXPECT_EQ(Localization::currentLanguage(), "xx");
    EXPECT_EQ(Localization::localizedString("locale"), "en");
}

TEST(LocalisationTables, EveryKeyHasOneTextPerLanguage)
{
    // The tables of one language are merged; a key in two tables would answer whichever loads last.
    QDirIterator languages(QStringLiteral(":/l10n"), QDir::Dirs | QDir::NoDotAndDotDot);
    int tables = 0;
    while (languages.hasNext()) {
        const QString language = languages.next();
        QHash<QString, QString> textOf;
        QHash<QString, QString> tableOf;
        for (const QFileInfo& table : QDir(language).entryInfoList({"*.json"}, QDir::Files)) {
            QFile file(table.filePath());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
            ++tables;
            for (auto it = texts.begin(); it != texts.end(); ++it) {
                const QString text = it.value().toString();
                // The same text in two tables is allowed; only a differing text fails, and the
                // message names both tables.
                if (tableOf.contains(it.key()))
                    EXPECT_EQ(textOf.value(it.key()), text)
                        << qPrintable(it.key()) << " in " << qPrintable(tableOf.value(it.key())) << " and " << qPrintable(table.fileName());
                textOf.insert(it.key(), text);
                tableOf.insert(it.key(), table.fileName());
            }
        }
    }
    // Guards against a vacuous pass: if the resource folders were missing, the loop would check
    // nothing.
    EXPECT_GT(tables, 1);
}

TEST(Bundle, FindsShippedResourcesAndReportsMissingOnes)
{
    // Name, extension and subfolder combine into a resource path. A missing resource gives an
    // empty path and empty data rather than an error.
    EXPECT_EQ(Bundle::pathForResource("foundation", "json", "l10n/en"), ":/l10n/en/foundation.json");
    EXPECT_FALSE(Bundle::dataForResource("foundation", "json", "l10n/en").isEmpty());
    EXPECT_TRUE(Bundle::pathForResource("missing", "txt").isEmpty());
    EXPECT_TRUE(Bundle::dataForResource("missing", "txt").isEmpty());
}

}  // namespace
