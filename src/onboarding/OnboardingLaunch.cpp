/*
 * Decides at launch whether onboarding runs and builds the router for it. A stored finished flag
 * yields no router. Otherwise a late-longread router is created for the delegate, and steps whose
 * answers are already stored are excluded from its queue. markFlowFinished sets that flag, so
 * every later routerForLaunch call returns null.
 */
#include "onboarding/OnboardingLaunch.h"

#include "services/AppSettingsState.h"
#include "services/Constants.h"
#include "onboarding/OnboardingRouters.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/notifications/UserNotificationCenter.h"

namespace OnboardingLaunch {

std::shared_ptr<BaseAppOnboardingRouter> routerForLaunch(AppOnboardingRouterDelegate* delegate)
{
    UserDefaults& defaults = UserDefaults::standard();
    if (defaults.boolForKey(QString::fromLatin1(kFlowFinishedKey)))
        return nullptr;
    auto router = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<LateLongreadAppOnboardingRouter>(delegate);

    using namespace OnboardingSceneNames;
    // The privacy step is dropped only when both hold: the policy was accepted and a microphone
    // permission answer is stored. With either missing, it stays queued.
    const bool microphoneDecided = defaults.hasStoredValue(AudioSession::RecordPermissionKey);
    if (defaults.boolForKey(QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted)) && microphoneDecided)
        router->excludeStepWithIdentifier(QString::fromLatin1(kPrivacyPolicy));
    // A stored skip, or any authorization status other than NotDetermined, is enough to remove the
    // notification step.
    if (defaults.boolForKey(QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped))
        || UserNotificationCenter::current().authorizationStatus() != NotificationAuthorizationStatus::NotDetermined)
        router->excludeStepWithIdentifier(QString::fromLatin1(kRequestNotificationPermission));
    if (defaults.boolForKey(QString::fromLatin1(Constants::UserDefaults::appIconSelected)))
        router->excludeStepWithIdentifier(QString::fromLatin1(kSelectAppIcon));
    if (AppSettingsState::currentState().mainGaugeType() != MainGaugeType::None)
        router->excludeStepWithIdentifier(QString::fromLatin1(kSelectGauge));
    return router;
}

void markFlowFinished()
{
    UserDefaults::standard().setBool(true, QString::fromLatin1(kFlowFinishedKey));
}

}  // namespace OnboardingLaunch
