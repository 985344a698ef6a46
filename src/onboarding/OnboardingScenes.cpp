#include "onboarding/OnboardingScenes.h"

#include "onboarding/LottieFakeSplashScreenViewController.h"
#include "platform/views/Storyboard.h"

void OnboardingScenes::registerScenes()
{
    Storyboard::registerScene(QStringLiteral("FakeSplashScreen"), QStringLiteral("animatedSplash"),
                              [] { return new LottieFakeSplashScreenViewController(); });
}
