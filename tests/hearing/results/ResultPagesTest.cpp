// The three pages about the last test.
#include <gtest/gtest.h>

#include <QScopeGuard>

#include "hearing/screens/results/HearingLossReportView.h"
#include "hearing/screens/results/HTDemographicScreens.h"
#include "hearing/screens/results/HearingResultPages.h"
#include "HearingResultsScreenSupport.h"
#include "platform/foundation/Localization.h"
#include "platform/views/ViewTools.h"
#include "services/Localised.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace HearingResultsScreenSupport;

TEST(ResultPages, HearingLevelShowsTheLastGrade)
{
    storeResult(resultWithGains(-70, -70));
    // The result stored last is the one the page shows.
    const HearingTestResult last = storeResult(resultWithGains(-15, -20));
    auto* page = new HearingLossLevelViewController();
    auto window = showInNavigation(page);
    // The grade is at least 2, so it cannot pass as the page's default grade 0.
    ASSERT_GE(last->hearingLossLevel(), 2);
    EXPECT_EQ(page->lossLevelReportView()->hearingLossLevel(), last->hearingLossLevel());
    EXPECT_EQ(page->lblTitle()->text(), last->hearingLossLevelTitleString());
    EXPECT_EQ(page->lblSubtitle()->text(), "Hearing level");
    EXPECT_TRUE(page->lossLevelReportView()->shouldShowText());
}

TEST(ResultPages, WithoutResultsPagesKeepTheirFixedTexts)
{
    auto* level = new HearingLossLevelViewController();
    auto window = showInNavigation(level);
    EXPECT_TRUE(level->lblTitle()->text().isEmpty());
    EXPECT_EQ(level->lossLevelReportView()->hearingLossLevel(), 0);

    auto* ears = new YourBestEarViewController();
    // Each showInNavigation replaces the window, and with it the previous page.
    window = showInNavigation(ears);
    EXPECT_TRUE(ears->lblTitle()->text().isEmpty());
    EXPECT_EQ(ears->lblSubtitle()->text(), "Your better ear");

    auto* others = new HearingCompareToOthersViewController();
    window = showInNavigation(others);
    EXPECT_EQ(others->lblTitle()->text(), "How hearing changes with age");
    EXPECT_NE(others->lblSubtitle()->text(), others->lblTitle()->text());
    EXPECT_EQ(others->lblWeak()->text(), "Weak");
    EXPECT_EQ(others->lblAverage()->text(), "Average");
    EXPECT_EQ(others->lblGood()->text(), "Good");
    EXPECT_EQ(others->lblHearing()->text(), "Hearing");
}

TEST(ResultPages, BetterEarDimsTheOther)
{
    // Left and right gains per case; the page's title and which ear image is dimmed.
    const struct {
        int leftGain;
        int rightGain;
        const char* title;
        double leftAlpha;
        double rightAlpha;
    } cases[] = {{-40, -60, "Your right ear hears better", 0.5, 1},
                 {-60, -40, "Your left ear hears better", 1, 0.5},
                 {-50, -50, "Both ears hear alike", 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
        // Empties the shared store, so the case's result is the only one and therefore the last.
        while (store.itemsCount() > 0)
            store.removeItemAtIndex(0);
        storeResult(resultWithGains(c.leftGain, c.rightGain));
        auto* page = new YourBestEarViewController();
        auto window = showInNavigation(page);
        EXPECT_EQ(page->lblTitle()->text(), c.title);
        EXPECT_DOUBLE_EQ(ViewTools::alpha(page->ivLeftEar()), c.leftAlpha);
        EXPECT_DOUBLE_EQ(ViewTools::alpha(page->ivRightEar()), c.rightAlpha);
    }
}

TEST(ResultPages, TheLevelPageNamesEveryGradeItShows)
{
    // The page explains the grading of its report view: every grade's name is in its text.
    auto* page = new HearingLossLevelViewController();
    auto window = showInNavigation(page);
    const QString description = page->lblDescription()->text();
    // Four loss grades are checked by their localised names, ignoring case.
    for (const char* key : {"hearingLossLevelLight", "hearingLossLevelMild", "hearingLossLevelModerate", "hearingLossLevelHard"})
        EXPECT_TRUE(description.contains(localised(QString::fromLatin1(key)), Qt::CaseInsensitive))
            << key << " missing from: " << description.toStdString();
}

TEST(ResultPages, PagesAboutAgeSayNobodyIsComparedWithOthers)
{
    const QString noComparison = localised(QStringLiteral("hearing_test.no_comparison"));
    auto* others = new HearingCompareToOthersViewController();
    auto window = showInNavigation(others);
    EXPECT_TRUE(others->lblDescription()->text().contains(noComparison)) << others->lblDescription()->text().toStdString();

    auto* intro = new HTDemographicDataViewController();
    window = showInNavigation(intro);
    // The demographic intro carries the same no-comparison sentence in its title.
    EXPECT_TRUE(intro->lblTitle()->text().contains(noComparison)) << intro->lblTitle()->text().toStdString();
}

TEST(ResultPages, TheAgePageComparesNobodyWithOthersInAnyLanguage)
{
    const auto backToEnglish = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    for (const QString language : {QString(), QStringLiteral("zh-CN")}) {
        Localization::setLanguageOverride(language);
        auto* others = new HearingCompareToOthersViewController();
        auto window = showInNavigation(others);
        // The sentence has to be there, because textsComparingWithOthers removes it before
        // searching, so its own wording is not counted as a comparison.
        ASSERT_TRUE(others->lblDescription()->text().contains(localised(QStringLiteral("hearing_test.no_comparison"))));
        EXPECT_EQ(textsComparingWithOthers(*others), QStringList()) << language.toStdString();
    }
}
