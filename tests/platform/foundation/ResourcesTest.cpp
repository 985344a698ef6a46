#include <gtest/gtest.h>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Localization.h"

namespace {

class LocalizationTest : public testing::Test {
protected:
    void TearDown() override { Localization::setLanguageOverride({}); }
};

TEST_F(LocalizationTest, LooksUpTheBaseTableAndFallsBackToTheKey)
{
    Localization::setLanguageOverride("en");
    EXPECT_EQ(Localization::localizedString("locale"), "en");
    EXPECT_EQ(Localization::localizedString("no.such.key"), "no.such.key");
}

TEST_F(LocalizationTest, ALanguageWithoutATableFallsBackToTheBase)
{
    Localization::setLanguageOverride("xx");
    EXPECT_EQ(Localization::currentLanguage(), "xx");
    EXPECT_EQ(Localization::localizedString("locale"), "en");
}

TEST(Bundle, FindsShippedResourcesAndReportsMissingOnes)
{
    EXPECT_EQ(Bundle::pathForResource("foundation", "json", "l10n/en"), ":/l10n/en/foundation.json");
    EXPECT_FALSE(Bundle::dataForResource("foundation", "json", "l10n/en").isEmpty());
    EXPECT_TRUE(Bundle::pathForResource("missing", "txt").isEmpty());
    EXPECT_TRUE(Bundle::dataForResource("missing", "txt").isEmpty());
}

}  // namespace
