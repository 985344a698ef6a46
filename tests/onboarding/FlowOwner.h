#pragma once
// The screen an onboarding flow runs over in the step tests: it presents what the router asks
// and counts the flow's ends.
#include "onboarding/AppOnboardingRouterDelegate.h"
#include "onboarding/BaseAppOnboardingRouter.h"
#include "platform/views/ViewController.h"

class FlowOwner : public ViewController, public AppOnboardingRouterDelegate {
public:
    void appOnboardingFlowFinished(BaseAppOnboardingRouter*) override { ++finishedCount; }
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated) override
    {
        ViewController::presentViewController(screen, animated);
    }
    int finishedCount = 0;
};
