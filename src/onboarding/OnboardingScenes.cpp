#include "onboarding/OnboardingScenes.h"

#include "onboarding/ChooseGaugeStyleViewController.h"
#include "onboarding/LottieFakeSplashScreenViewController.h"
#include "platform/views/Storyboard.h"

void OnboardingScenes::registerScenes()
{
    Storyboard::registerScene(QStringLiteral("FakeSplashScreen"), QStringLiteral("animatedSplash"),
                              [] { return new LottieFakeSplashScreenViewController(); });
    Storyboard::registerScene(QStringLiteral("OnboardingSteps"), QStringLiteral("selectGaugeViewController"),
                              [] { return new ChooseGaugeStyleViewController(); });
}
