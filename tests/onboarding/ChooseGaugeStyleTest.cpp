#include <gtest/gtest.h>

#include <QTest>

#include "app/AppSettingsState.h"
#include "onboarding/ChooseGaugeStyleView.h"
#include "onboarding/ChooseGaugeStyleViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace {

class CountingRouter : public AppOnboardingRouterProtocol {
public:
    void nextOnboardingStep() override { ++steps; }
    int steps = 0;
};

TEST(ChooseGaugeStyleTest, WithoutAStoredStyleNothingIsSelectedAndContinueIsDimmed)
{
    ChooseGaugeStyleViewController chooser;
    chooser.view();
    EXPECT_EQ(chooser.selectedGaugeType(), 0);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(chooser.scene()->btnContinue), 0.6);
    EXPECT_FALSE(chooser.scene()->btnContinue->isEnabled());
    EXPECT_FALSE(chooser.scene()->lblChangeLater->text().isEmpty()) << "outside a navigation stack the note shows";
    EXPECT_EQ(chooser.scene()->vSecondContainer->accessibleName(), QStringLiteral("Divided round gauge"));

    chooser.dividedGaugeSelected();
    EXPECT_DOUBLE_EQ(ViewTools::alpha(chooser.scene()->btnContinue), 1.0);
    EXPECT_TRUE(chooser.scene()->btnContinue->isEnabled());
    EXPECT_EQ(chooser.selectedGaugeType(), MainGaugeType::Round);
}

TEST(ChooseGaugeStyleTest, ConfirmingStoresTheStyleEveryTimeAndGoesOnWithTheRouter)
{
    AppSettingsState::currentState().setMainGaugeType(MainGaugeType::Arrow);
    ChooseGaugeStyleViewController chooser;
    auto router = std::make_shared<CountingRouter>();
    chooser.setRouter(router);
    chooser.view();
    EXPECT_EQ(chooser.selectedGaugeType(), MainGaugeType::Arrow);
    UserDefaults::standard().setInteger(900, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    QTest::mouseClick(chooser.scene()->btnContinue, Qt::LeftButton);
    EXPECT_EQ(router->steps, 1);
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Arrow);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS")), 200)
        << "the arrowed gauge is set again, with its response time";
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("onboarding.iconsAndGaugesWasShown")));
}

}  // namespace
