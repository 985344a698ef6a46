#pragma once
#include <QPointer>

#include <memory>
#include <vector>

#include "hearing/HearingTestResultsModel.h"
#include "hearing/TestEar.h"
#include "platform/views/NavigationController.h"

class ViewController;

/// Runs the test proper in the hearing-test container: the left-ear screen (or the both-ears
/// screen without headphones), the screen between the ears, the right-ear screen and the
/// "test finished" screen, all from the storyboard "HearTest". It collects each ear's samples
/// into one result and stores it (HearingTestsDataManager::addItem, which uploads it) only when
/// the last ear is done: leaving earlier stores nothing.
///
/// Each screen of the flow holds the controller strongly (HearingTestFlowStep); it is released
/// with the last of them. Main thread only.
class UserTestController : public std::enable_shared_from_this<UserTestController> {
public:
    static constexpr auto kStoryboard = "HearTest";
    static constexpr auto kLeftEarScene = "LeftEarTestVC";
    static constexpr auto kRightEarScene = "RightEarTestVC";
    static constexpr auto kBetweenEarsScene = "LetsTestRightEar";
    static constexpr auto kFinishedScene = "TestFinished";

    static std::shared_ptr<UserTestController> create();

    /// Starts a new result (dated now) with `headphones` and pushes the first ear screen onto
    /// `container` (held weakly): both ears for "no headphones", else the left ear.
    void startTestWithNavigationController(NavigationController* container,
                                           std::shared_ptr<HTHeadphonesDescription> headphones);
    /// An ear screen's test time is over. Left: keeps the samples and shows the screen between
    /// the ears. Right or both: completes the result (both: the same samples for each ear),
    /// stores it, removes the question reminders and shows "TestFinished".
    void earTestCompletedForEar(TestEar ear, const std::vector<ResultItemModel>& samples);
    /// From the screen between the ears: the right-ear screen replaces it.
    void startRightEarTest();
    /// A new first ear screen replaces the top screen; the same result goes on.
    void restartTest();

    HearingTestResult resultModel() const { return resultModel_; }
    NavigationController* navigationController() const { return navigationController_; }

private:
    UserTestController() = default;
    TestEar firstEar() const;
    /// The scene with this controller (and `ear` for ear screens) handed to it; none (logged)
    /// when the scene is not registered.
    ViewController* instantiateStep(const char* scene, const TestEar* ear = nullptr);
    void push(ViewController* screen);
    void replaceTopScreen(ViewController* screen);

    QPointer<NavigationController> navigationController_;
    HearingTestResult resultModel_;
};
