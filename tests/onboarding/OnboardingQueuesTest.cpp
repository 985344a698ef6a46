// The routers' queues for sets of remote switches, the once-only microphone steps, the watch
// steps, the animators each router hands out, and the launch flow's resumption on real
// settings files.
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <memory>

#include "services/Constants.h"
#include "services/AppSettingsState.h"
#include "support/AppTestSupport.h"
#include "onboarding/OnboardingLaunch.h"
#include "onboarding/OnboardingRouters.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "onboarding/ProfilesOnboardingViewControllers.h"
#include "onboarding/ProfilesOnbordingAnimators.h"
#include "onboarding/WhyYouNeedAppViewController.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/UserDefaults.h"
#include "ui/FadeInAnimator.h"
#include "ui/SimpleSlideAnimator.h"

namespace {

using RouterFactory = std::function<std::shared_ptr<BaseAppOnboardingRouter>()>;

template <class R>
RouterFactory factory()
{
    return [] { return BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<R>(nullptr); };
}

QStringList queueOf(const BaseAppOnboardingRouter& router)
{
    QStringList ids;
    for (const OnboardingStepEntry& entry : router.viewControllersQueue())
        ids << entry.identifier;
    return ids;
}

// The four microphone-profile steps in the order the routers queue them. queueCases appends them
// as one block, and `mic.mid(1)` drops the first, initial step.
const QStringList kMic = {QStringLiteral("profilesOnboardingInitial"), QStringLiteral("profilesOnboardingHeadphones"),
                          QStringLiteral("profilesOnboardingAirpods"), QStringLiteral("profilesOnboardingOther")};
const QString kPrivacy = QStringLiteral("privacyPolicyVC");
const QString kNotification = QStringLiteral("requestNotificationPermission");
const QString kWhy = QStringLiteral("whyYouNeedApp");
const QString kTopics = QStringLiteral("blogPostsTableView");
const QString kPlacebo = QStringLiteral("placeboViewController");
const QString kIcon = QStringLiteral("selectAppIconViewController");
const QString kGauge = QStringLiteral("selectGaugeViewController");
const QString kWatch = QStringLiteral("loudOnWatchVC");

// A remote configuration with every optional switch on. The topics value is itself JSON held in a
// JSON string, hence the escaped quotes.
const QByteArray kEverythingOn = R"({
    "pushNotificationOnboardingView": true,
    "shouldShowSegmentationViewForScrollableOnboarding": true,
    "shouldShowBlogPostSegmentation": true,
    "blog_posts_segmentation_json": "[{\"title\":\"Noise at work\"}]",
    "shouldShowPlaceboScreen": true,
    "shouldShowProfilesOnboardingInsideMainOnboarding": true,
    "should_show_profiles_onboarding_init_view": true,
    "onboardingFlow_shouldShowIconsSelector": true,
    "onboardingFlow_shouldShowGaugesSelector": true,
    "shouldShowLoudOnWatchOnboardingInMainOnboarding": true
})";

// One row per router type: its expected queue with no remote values, with kEverythingOn, and with
// an applied configuration that names none of the switches.
struct QueueCase {
    const char* name;
    RouterFactory make;
    QStringList builtIn;     // before any remote values
    QStringList allOn;       // kEverythingOn applied
    QStringList allMissing;  // an applied configuration without any of the keys
};

// Worked example: with every switch on, the privacy-policy router expects privacy, why, topics,
// placebo, the four microphone steps, icon and gauge, ten entries in all. The late long-read
// router moves icon and gauge ahead of why, adds the notification step and ends with the watch
// step. The short router queues only privacy, plus the watch step when it is on.
std::vector<QueueCase> queueCases()
{
    // Copied into a local so that each row below can join it with other lists.
    const QStringList mic = kMic;
    return {
        {"PrivacyPolicy", factory<PrivacyPolicyAppOnboardingRouter>(), {kPrivacy, kWhy},
         QStringList{kPrivacy, kWhy, kTopics, kPlacebo} + mic + QStringList{kIcon, kGauge}, {kPrivacy}},
        {"EarlyLongread", factory<EarlyLongreadAppOnboardingRouter>(), {kPrivacy, kWhy},
         QStringList{kPrivacy, kNotification, kWhy, kTopics, kPlacebo} + mic + QStringList{kIcon, kGauge}, {kPrivacy}},
        {"LateLongread", factory<LateLongreadAppOnboardingRouter>(), {kPrivacy, kWhy},
         QStringList{kPrivacy, kNotification, kIcon, kGauge, kWhy, kTopics, kPlacebo} + mic + QStringList{kWatch}, {kPrivacy}},
        {"Short", factory<ShortAppOnboardingRouter>(), {kPrivacy}, {kPrivacy, kWatch}, {kPrivacy}},
        {"After", factory<AfterOnboardingRouter>(), {}, {kIcon, kGauge}, {}},
        {"MicProfiles", factory<MicProfilesOnboardingRouter>(), mic, mic, mic.mid(1)},
        {"LoudOnWatch", factory<LoudOnWatchRouter>(), {kWatch}, {kWatch}, {kWatch}},
    };
}

/// Builds each router as on a fresh installation (the once-only flags cleared).
void expectQueues(QStringList QueueCase::*expected)
{
    // The microphone flag is removed before each build.
    // TheMicrophoneStepsAreQueuedOncePerInstallation shows that a second build leaves the
    // microphone steps out, so without this only the first row that queues them would see them.
    for (const QueueCase& c : queueCases()) {
        SCOPED_TRACE(c.name);
        UserDefaults::standard().removeObject(QString::fromLatin1(Constants::UserDefaults::micProfilesOnboardingShown));
        // `c.*expected` selects the column of the row named by the member pointer each test passes
        // in.
        EXPECT_EQ(queueOf(*c.make()), c.*expected);
    }
}

TEST(OnboardingQueues, BuiltInSwitchesQueuePrivacyAndTheUseReasonOnly)
{
    expectQueues(&QueueCase::builtIn);
}

TEST(OnboardingQueues, EverySwitchOnQueuesEveryStepInEachRoutersOrder)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    expectQueues(&QueueCase::allOn);
}

// Applying a configuration that parses but lacks the keys differs from applying none. The long
// flows lose the use-reason step and keep only privacy, and MicProfiles loses its initial step.
TEST(OnboardingQueues, AnAppliedConfigurationWithoutTheKeysTurnsTheOptionalStepsOff)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"unrelated": 1})"));
    expectQueues(&QueueCase::allMissing);
}

TEST(OnboardingQueues, TheMicrophoneStepsAreQueuedOncePerInstallation)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    // The first router built with every switch on queues the microphone steps; a second router of
    // another type, built in the same run, does not.
    const auto first = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<PrivacyPolicyAppOnboardingRouter>(nullptr);
    EXPECT_TRUE(queueOf(*first).contains(kMic.first()));
    const auto second = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<EarlyLongreadAppOnboardingRouter>(nullptr);
    EXPECT_FALSE(queueOf(*second).contains(kMic.first()));
    // The entry is found at the identifier's position in queueOf's list, which matches the
    // position in viewControllersQueue.
    const OnboardingStepEntry borrowed = first->viewControllersQueue().at(queueOf(*first).indexOf(kMic.first()));
    EXPECT_EQ(borrowed.storyboard, QStringLiteral("ProfilesOnboarding")) << "borrowed steps keep their storyboard";

    // The remote values are applied again after the relaunch, so the microphone switch is on and
    // only the stored flag can keep the steps out.
    AppTestSupport::relaunch();
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    const auto afterRestart = BaseAppOnboardingRouter::initiateOnboardingForControllerDelegate<LateLongreadAppOnboardingRouter>(nullptr);
    EXPECT_FALSE(queueOf(*afterRestart).contains(kMic.first())) << "the flag lives in the settings file";
}

TEST(OnboardingQueues, TheWatchStepsAreQueuedUntilTheWatchStepWasShown)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    // Two builds in a row both queue the watch step, so building the queue alone does not use it
    // up, unlike the microphone steps. Only the shown flag set below removes it.
    for (int build = 0; build < 2; ++build)
        EXPECT_EQ(queueOf(*factory<ShortAppOnboardingRouter>()()), (QStringList{kPrivacy, kWatch}));
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::loudOnWatchOnboardingShown));
    EXPECT_EQ(queueOf(*factory<ShortAppOnboardingRouter>()()), QStringList{kPrivacy});
}

TEST(OnboardingQueues, EachRouterHandsOutItsAnimators)
{
    PrivacyPolicyViewController privacy;
    WhyYouNeedAppViewController reasons;
    ProfilesOnboardingInitialViewController initial;
    ProfilesOnboardingHeadphonesViewController headphones;
    // Animators are told apart by dynamic_cast, so a subclass of either animator would also match.
    auto isFade = [](const std::shared_ptr<AnimatedTransitioning>& a) { return dynamic_cast<FadeInAnimator*>(a.get()) != nullptr; };
    auto isSlide = [](const std::shared_ptr<AnimatedTransitioning>& a) { return dynamic_cast<SimpleSlideAnimator*>(a.get()) != nullptr; };

    const auto shortFlow = factory<PrivacyPolicyAppOnboardingRouter>()();
    // The same two screens in swapped roles get different animators, a fade in one order and a
    // slide in the other.
    EXPECT_TRUE(isFade(shortFlow->animationControllerForPresentedController(&reasons, &privacy, &privacy)));
    EXPECT_TRUE(isSlide(shortFlow->animationControllerForPresentedController(&privacy, &reasons, &reasons)));

    const auto longFlow = factory<LateLongreadAppOnboardingRouter>()();
    EXPECT_TRUE(isFade(longFlow->animationControllerForPresentedController(&privacy, nullptr, nullptr)));
    // The slide handed out is the object the router keeps in transitionAnimator. Comparing shared
    // pointers checks that they are the same object, not just equal ones.
    const auto kept = longFlow->animationControllerForPresentedController(&reasons, &privacy, &privacy);
    EXPECT_TRUE(isSlide(kept));
    EXPECT_EQ(std::static_pointer_cast<CompleteAppOnboardingRouter>(longFlow)->transitionAnimator(), kept);

    const auto after = factory<AfterOnboardingRouter>()();
    // The after-onboarding router returns one shared animator whatever screen is presented, so the
    // two pointers compare equal.
    EXPECT_EQ(after->animationControllerForPresentedController(&privacy, nullptr, nullptr),
              after->animationControllerForPresentedController(&reasons, nullptr, nullptr))
        << "one slide for every step";

    const auto profiles = factory<MicProfilesOnboardingRouter>()();
    // The microphone-profile router allows interruption. The router tests assert that a plain
    // router does not.
    EXPECT_TRUE(profiles->canBeInterrupted());
    // Between two different profile steps it hands out its own animator; with the same screen in
    // all three roles it falls back to a fade.
    EXPECT_NE(dynamic_cast<ProfilesOnbordingAnimator*>(
                  profiles->animationControllerForPresentedController(&headphones, &initial, &initial).get()),
              nullptr);
    EXPECT_TRUE(isFade(profiles->animationControllerForPresentedController(&headphones, &headphones, &headphones)));
}

TEST(OnboardingLaunchFlow, RunsUntilFinishedAndResumesWithoutTheStepsAlreadyAnswered)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    auto launchQueue = [] {
        const auto router = OnboardingLaunch::routerForLaunch(nullptr);
        return router ? queueOf(*router) : QStringList{QStringLiteral("<none>")};
    };
    const QStringList full = launchQueue();
    EXPECT_EQ(full.first(), kPrivacy);
    EXPECT_TRUE(full.contains(kNotification) && full.contains(kIcon) && full.contains(kGauge) && full.contains(kWatch));

    // The first run answered privacy, the microphone, the notification step and the icon, then quit.
    UserDefaults& defaults = UserDefaults::standard();
    // Each answered step is recorded in its own store: privacy, the skipped notification request
    // and the chosen icon as settings flags, and the microphone as the audio session's record
    // permission. A denial counts as an answer.
    defaults.setBool(true, QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted));
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    defaults.setBool(true, QString::fromLatin1(Constants::UserDefaults::pushRequestSkipped));
    defaults.setBool(true, QString::fromLatin1(Constants::UserDefaults::appIconSelected));
    // After the relaunch the flags are read back, so privacy, notification and icon drop out,
    // while gauge, why and watch are still due.
    AppTestSupport::relaunch();
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(kEverythingOn));
    const QStringList resumed = launchQueue();
    for (const QString& answered : {kPrivacy, kNotification, kIcon})
        EXPECT_FALSE(resumed.contains(answered)) << answered.toStdString();
    EXPECT_TRUE(resumed.contains(kGauge) && resumed.contains(kWhy) && resumed.contains(kWatch));

    // The finished mark outlives a relaunch: routerForLaunch then answers null whatever the
    // configuration.
    OnboardingLaunch::markFlowFinished();
    AppTestSupport::relaunch();
    EXPECT_EQ(OnboardingLaunch::routerForLaunch(nullptr), nullptr) << "a finished onboarding never runs again";
}

TEST(OnboardingLaunchFlow, PrivacyIsShownAgainWhileTheMicrophoneWasNeverAnswered)
{
    // Only privacy is accepted here and the record permission stays unanswered. The launch queue
    // still begins with privacy, so accepting the policy alone does not skip that step.
    UserDefaults::standard().setBool(true, QString::fromLatin1(Constants::UserDefaults::privacyPolicyAccepted));
    AppTestSupport::relaunch();
    const auto router = OnboardingLaunch::routerForLaunch(nullptr);
    // Asserted first so that the next line does not dereference a null router.
    ASSERT_NE(router, nullptr);
    EXPECT_EQ(queueOf(*router).first(), kPrivacy);
}

}  // namespace
