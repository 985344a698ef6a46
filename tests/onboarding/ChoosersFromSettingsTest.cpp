// The gauge and icon choosers as the settings list opens them: Continue stores the choice and
// brings the settings back to the front, and the icon chooser marks the icon in use.
#include <gtest/gtest.h>

#include <QTest>

#include "FlowOwner.h"
#include "onboarding/ChooseAppIconViewController.h"
#include "onboarding/ChooseGaugeStyleView.h"
#include "onboarding/ChooseGaugeStyleViewController.h"
#include "platform/application/Application.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/AppSettingsState.h"
#include "services/Localised.h"
#include "shell/AlternateAppIcons.h"
#include "shell/snmNavigationController.h"
#include "shell/snmRealSettingsViewController.h"
#include "ui/PBStyledButton.h"
#include "ui/Button.h"

namespace {

/// A navigation stack as the app has it when the user opens the settings from the main screen:
/// a root screen standing for the meter, and the settings list pushed on it.
class ChoosersFromSettingsTest : public OnboardingFlowTest {
protected:
    void SetUp() override
    {
        OnboardingFlowTest::SetUp();
        meter = new ViewController;
        stack = new snmNavigationController(meter);
        window->setRootViewController(stack);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        settings = new snmRealSettingsViewController;
        stack->pushViewController(settings, true);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    }

    void TearDown() override
    {
        OnboardingFlowTest::TearDown();
        Application::shared().setAlternateIconName({});
    }

    /// Clicks the settings row titled by the text of `key` and answers the screen it pushed.
    template <class T>
    T* openFromSettings(const char* key)
    {
        const auto indexPath = settings->indexPathOfRowTitled(localised(QString::fromLatin1(key)));
        EXPECT_TRUE(indexPath) << key;
        if (!indexPath)
            return nullptr;
        QWidget* row = settings->tableView()->cellForRowAtIndexPath(*indexPath);
        settings->tableView()->scrollToRowAtIndexPath(*indexPath);
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        return waitForFront<T>();
    }

    /// Waits until the settings list is back in front, shown and settled.
    bool settingsBackInFront()
    {
        return TestSupport::waitUntil([&] {
            return stack->topViewController() == settings && ScreenTestSupport::transitionsIdle(*window) && settings->view()->isVisible();
        });
    }

    ViewController* meter = nullptr;
    NavigationController* stack = nullptr;
    snmRealSettingsViewController* settings = nullptr;
};

TEST_F(ChoosersFromSettingsTest, ContinueInTheGaugeChooserStoresTheStyleAndReturnsToTheSettings)
{
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Classic);
    auto* chooser = openFromSettings<ChooseGaugeStyleViewController>("settings.choose_gauge");
    ASSERT_NE(chooser, nullptr);
    ChooseGaugeStyleView* scene = chooser->scene();
    QTest::mouseClick(scene->vThirdContainer, Qt::LeftButton, Qt::NoModifier, scene->vThirdContainer->rect().center());
    ASSERT_EQ(chooser->selectedGaugeType(), MainGaugeType::Arrow);
    QTest::mouseClick(scene->btnContinue, Qt::LeftButton);

    EXPECT_TRUE(settingsBackInFront()) << "Continue returns to the settings, not to the screen below them";
    EXPECT_EQ(stack->viewControllers(), (QList<ViewController*>{meter, settings}));
    EXPECT_EQ(ViewControllerLookup::currentViewController(), settings);
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Arrow);
}

TEST_F(ChoosersFromSettingsTest, ContinueInTheIconChooserSwitchesTheIconAndReturnsToTheSettings)
{
    auto* chooser = openFromSettings<ChooseAppIconViewController>("settings.choose_icon");
    ASSERT_NE(chooser, nullptr);
    QWidget* waves = nullptr;
    for (const auto& option : chooser->options())
        if (option.iconName == QLatin1String("updatedWaveIcon"))
            waves = option.row;
    ASSERT_NE(waves, nullptr);
    QTest::mouseClick(waves, Qt::LeftButton, Qt::NoModifier, waves->rect().center());
    ASSERT_TRUE(chooser->isChecked(QStringLiteral("updatedWaveIcon")));
    QTest::mouseClick(chooser->btnContinue(), Qt::LeftButton);

    EXPECT_TRUE(settingsBackInFront()) << "Continue returns to the settings, not to the screen below them";
    EXPECT_EQ(stack->viewControllers(), (QList<ViewController*>{meter, settings}));
    EXPECT_EQ(Application::shared().alternateIconName(), QStringLiteral("updatedWaveIcon"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QString::fromLatin1(AlternateAppIcons::kStoredNameKey)),
              QStringLiteral("updatedWaveIcon"));
}

TEST_F(ChoosersFromSettingsTest, TheIconChooserMarksTheIconInUse)
{
    // The primary icon on a first visit (no earlier choice stored), then each alternate icon.
    for (const QString& inUse : {QString(), QStringLiteral("defaultImprovedIcon"), QStringLiteral("vibrancyIcon")}) {
        SCOPED_TRACE(inUse.isEmpty() ? "primary icon" : inUse.toStdString());
        AlternateAppIcons::setAlternateIconName(inUse, {});
        auto* chooser = openFromSettings<ChooseAppIconViewController>("settings.choose_icon");
        ASSERT_NE(chooser, nullptr);
        QStringList marked;
        for (const auto& option : chooser->options())
            if (chooser->isChecked(option.iconName))
                marked << option.iconName;
        EXPECT_EQ(marked, QStringList{inUse});
        EXPECT_TRUE(chooser->btnContinue()->isEnabled());
        stack->popViewControllerAnimated(false);
        ASSERT_TRUE(settingsBackInFront());
    }
}

}  // namespace
