#pragma once
#include <memory>

#include "hearing/TestEar.h"

class UserTestController;

/// Implemented by the screens of the test proper that UserTestController builds from the
/// storyboard "HearTest": the screen between the ears ("LetsTestRightEar") and "TestFinished"
/// take the controller; the ear screens ("LeftEarTestVC", "RightEarTestVC") also the ear.
/// Main thread only.
class HearingTestFlowStep {
public:
    virtual ~HearingTestFlowStep() = default;
    /// Held strongly by the screen, so the flow lives as long as its screens.
    virtual void setUserTestController(std::shared_ptr<UserTestController> controller) = 0;
};

class EarTestStep : public HearingTestFlowStep {
public:
    /// Set before the screen loads.
    virtual void setTestEar(TestEar ear) = 0;
};

/// The hearing-test container as the last steps of a test see it. Main thread only.
class HearingTestFlowEnding {
public:
    virtual ~HearingTestFlowEnding() = default;
    /// The end of a test: schedules the monthly reminder, tells the delegate and dismisses the
    /// container.
    virtual void userDidFinishTest() = 0;
};
