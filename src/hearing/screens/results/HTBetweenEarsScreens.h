#pragma once
#include <memory>

#include "hearing/HearingTestFlowSteps.h"
#include "hearing/screens/results/HTAfterTestStepViewController.h"

/// The page between the left-ear and the right-ear test (scene "LetsTestRightEar"), with the
/// ear bar at step 2 (left ear done): go on to the right ear, or restart from the tutorial
/// below it. Main thread only.
class LetsTestRightEarViewController : public HTAfterTestStepViewController,
                                       public HearingTestFlowStep {
    Q_OBJECT
public:
    explicit LetsTestRightEarViewController(QObject* parent = nullptr);

    void setUserTestController(std::shared_ptr<UserTestController> controller) override;
    std::shared_ptr<UserTestController> userTestController() const { return userTestController_; }

    /// The ear bar's step: the left ear is done.
    int stepNumber() const { return 2; }

    PBStyledButton* btnGoNext() { return btnOption1(); }
    PBStyledButton* btnRestart() { return btnOption2(); }

    /// Back to the short tutorial, which starts the test again.
    void restartTest();
    /// The right-ear test replaces this page.
    void startRightEarTestAction();

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<UserTestController> userTestController_;
};

/// The end of the tones (scene "TestFinished"), with the ear bar at step 4 (both done). Its
/// button goes on to the questions asked once, the health-store offer, or the end of the flow.
/// Main thread only.
class TestFinishedViewController : public HTAfterTestStepViewController,
                                   public HearingTestFlowStep {
    Q_OBJECT
public:
    explicit TestFinishedViewController(QObject* parent = nullptr);

    void setUserTestController(std::shared_ptr<UserTestController> controller) override;

    /// The ear bar's step: both ears are done.
    int stepNumber() const { return 4; }

    void goNextAction();

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<UserTestController> userTestController_;
};
