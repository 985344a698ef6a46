#pragma once
#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <memory>

#include "hearing/HearingTestFlowSteps.h"
#include "hearing/screens/flow/HearTestStoryboard.h"
#include "shell/FeatureScreens.h"
#include "platform/views/NavigationController.h"

/// Told when a hearing test ends through the end of the flow (the main screen selects its
/// hearing-test tab, the dashboard reloads).
using HearTestNavigationControllerDelegate = HearingTestFlowDelegate;

/// The container of the hearing-test flow, presented modally over the main screen or the
/// dashboard. While it is shown microphone profiles are ignored (from 1.0 s after it starts to
/// appear until it starts to disappear), so the quiet-place reading and the tones run without a
/// profile's correction.
///
/// A flow ends in one of two ways: closeHearingTest() (the Stop item of the first screen, the
/// close buttons) only dismisses; userDidFinishTest() (the last screen, the ear screens' stop
/// button), when the flow stored a result, also tells the delegate and schedules the monthly
/// reminder (a test stopped half-way stores nothing, so neither happens). Either way the
/// capture controller reacts to audio-session events again afterwards.
///
/// It chooses its own transitions: from the before-the-test page into the quiet-place check the
/// preparation icons fly into the step bar (HTQuitePlaceTransitionAnimator); between two screens
/// with a step bar the page slides while the bar stays (HTTopStepBarTransitionAnimator), except
/// when leaving the short tutorial, whose bar differs from the ear screens'; all else slides as
/// any navigation stack does.
/// Main thread only.
class HearTestNavigationController : public NavigationController,
                                     public NavigationControllerDelegate,
                                     public HearingTestFlow,
                                     public HearingTestFlowEnding {
    Q_OBJECT
public:
    static constexpr auto kStoryboard = HearTestStoryboard::kName;
    static constexpr auto kInitialFlowScene = "hearTestInitialFlow";
    static constexpr auto kIntroScene = "HearingTestIntro";
    static constexpr auto kAdaptationIntroScene = "HearingTestIntro_adaptation";
    static constexpr auto kBeforeTestScene = "HearingTestWhy";
    static constexpr auto kQuietPlaceScene = "findQuitePlace";
    static constexpr auto kIntroPassedKey = "hearing_test.intro_passed";
    static constexpr auto kWhyPassedKey = "hearing_test.why_passed";
    static constexpr auto kRepeatPassedKey = "hearing_test.repeat_passed";
    /// Delay between the start of the appearance and ignoring profiles.
    static constexpr int kIgnoreProfilesDelayMs = 1000;

    explicit HearTestNavigationController(ViewController* root = nullptr, QObject* parent = nullptr);
    ~HearTestNavigationController() override;

    /// A new first-time flow, ready to be presented: the first step not yet passed (the quiet
    /// place once the before-the-test page was passed, else that page once an intro was passed,
    /// else the intro, in its adaptation variant when the remote switch says so), full screen,
    /// with a Stop item on its first screen. Answers none (logged) when the scene is missing.
    static HearTestNavigationController* hearTestInitialFlow();
    /// The identifier of the first screen hearTestInitialFlow() would show now.
    static QString initialSceneIdentifier();

    HearTestNavigationControllerDelegate* hearTestDelegate() const;
    void setHearTestDelegate(HearTestNavigationControllerDelegate* delegate) override;

    /// Dismisses the container; nothing else.
    void closeHearingTest();
    /// The end of a test: when a result was stored since the container was made, schedules the
    /// monthly reminder and tells the delegate (which shows the result); then dismisses the
    /// container (also without a delegate or a result, so the flow can always be left). A test
    /// left without a result tells the delegate nothing: the main screen would offer the flow
    /// again while this one is still going away. Only the first call counts.
    void userDidFinishTest() override;

    /// True while the delayed switch-off of profiles is waiting.
    bool isIgnoreProfilesPending() const { return ignoreProfilesTimer_.isActive(); }

    /// The animator for a change from `from` to `to` (push or pop alike; none: the built-in
    /// slide). It is kept in animator() so that it lives while the change runs.
    std::shared_ptr<AnimatedTransitioning> animationControllerForOperation(NavigationController* navigationController,
                                                                           NavigationOperation operation,
                                                                           ViewController* from, ViewController* to) override;
    /// The animator handed out last.
    std::shared_ptr<AnimatedTransitioning> animator() const { return animator_; }

    int preferredStatusBarStyle() const override;
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setupSchemeDependentUI() override;

private:
    void styleBar();
    void dismissAndResumeCapture();

    HearTestNavigationControllerDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateObject_;  // set when the delegate is a QObject: its lifetime guard
    bool delegateIsObject_ = false;
    bool finished_ = false;
    const QDateTime openedAt_;
    QTimer ignoreProfilesTimer_;
    std::shared_ptr<AnimatedTransitioning> animator_;
};

/// The flow's container whose bar draws no line under itself.
class HearTestTransparentNavigationController : public HearTestNavigationController {
    Q_OBJECT
public:
    using HearTestNavigationController::HearTestNavigationController;
};
