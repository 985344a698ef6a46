#pragma once
// The screen an onboarding flow runs over in the step tests (it presents what the router asks and
// counts the flow's ends), and the fixture that puts it in a window and starts flows over it.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>

#include <memory>

#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/views/ViewControllerLookup.h"
#include "onboarding/AppOnboardingRouterDelegate.h"
#include "onboarding/BaseAppOnboardingRouter.h"
#include "onboarding/OnboardingRouters.h"
#include "platform/views/ViewController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

class FlowOwner : public ViewController, public AppOnboardingRouterDelegate {
public:
    void appOnboardingFlowFinished(BaseAppOnboardingRouter*) override { ++finishedCount; }
    void presentViewController(ViewController* screen, BaseAppOnboardingRouter*, bool animated) override
    {
        ViewController::presentViewController(screen, animated);
    }
    int finishedCount = 0;
};

/// A phone-sized window (iPhone 12) whose root is a FlowOwner, made anew for every test.
class OnboardingFlowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppStartup::registerComponents();
        DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone 12")));
        window = std::make_unique<Window>();
        window->resize(390, 844);
        owner = new FlowOwner;
        window->setRootViewController(owner);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
    }

    /// Starts a flow of router class R over the owner that shows `steps` in order, and waits until
    /// the first step is in front.
    template <class R = BaseAppOnboardingRouter>
    std::shared_ptr<R> startFlow(const QList<OnboardingStepEntry>& steps)
    {
        auto router = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<R>(owner);
        router->setViewControllersQueue(steps);
        router->nextOnboardingStep();
        EXPECT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        return router;
    }

    /// startFlow() of the scenes `identifiers` of "OnboardingSteps".
    std::shared_ptr<BaseAppOnboardingRouter> startStepsFlow(const QStringList& identifiers)
    {
        QList<OnboardingStepEntry> steps;
        for (const QString& identifier : identifiers)
            steps.append({QString::fromLatin1(OnboardingSceneNames::kOnboardingSteps), identifier});
        return startFlow(steps);
    }

    /// The screen in front when it is a T.
    template <class T>
    T* front() const
    {
        return dynamic_cast<T*>(ViewControllerLookup::currentViewController());
    }

    /// Waits until the screen in front is a T with no transition running; null when none comes.
    template <class T>
    T* waitForFront()
    {
        T* screen = nullptr;
        TestSupport::waitUntil([&] {
            screen = front<T>();
            return screen && ScreenTestSupport::transitionsIdle(*window);
        });
        return screen;
    }

    std::unique_ptr<Window> window;
    FlowOwner* owner = nullptr;
};
