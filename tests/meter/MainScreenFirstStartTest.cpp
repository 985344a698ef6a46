// What the main screen shows on its own the first times it appears: the notification question's
// hint over the faded screen, and the sound-level badge's animation.
#include <gtest/gtest.h>

#include <memory>

#include "meter/MainScreenView.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/ViewTools.h"
#include "shell/PushNotificationPopupOverlay.h"
#include "support/AppTestSupport.h"
#include "ui/Label.h"
#include "ui/NewFeatureBadgeView.h"
#include "MainScreenFixture.h"

namespace {

/// Keeps the notification question open until the test answers it.
class HeldNotificationQuestion : public NotificationAuthorizationPrompt {
public:
    void askForAuthorization(std::function<void(bool)> answer) override { pendingAnswer = std::move(answer); }
    std::function<void(bool)> pendingAnswer;
};

// Adds a held notification question to the fixture. The fixture's SetUp has already shown the
// screen once with notifications denied, and showForTheFirstTime shows it again in the first-start
// state.
class MainScreenFirstStart : public MainScreenFixture {
protected:
    void TearDown() override
    {
        // The base tear-down drops the window before the prompt is set back to none, so later
        // tests in the process are not left holding this test's callback.
        MainScreenFixture::TearDown();
        UserNotificationCenter::setAuthorizationPrompt(nullptr);
    }

    /// The main screen made again as on the very first start, notifications not yet asked about.
    void showForTheFirstTime()
    {
        // Removing this stored key and setting the NotDetermined status on the next line put the
        // screen back into the state that the hint depends on.
        UserDefaults::standard().removeObject(QStringLiteral("mainViewContrStart"));
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::NotDetermined);
        // The prompt is registered before showMainScreen, so the question the new screen asks is
        // handed to this held prompt.
        UserNotificationCenter::setAuthorizationPrompt(question);
        showMainScreen();
    }

    // A new prompt is made for each test, so every test starts with no pending answer.
    std::shared_ptr<HeldNotificationQuestion> question = std::make_shared<HeldNotificationQuestion>();
};

// Waits first for the question and then for the overlay. While the question is open, the play
// button's alpha must fall to 0 and the hint's alpha must stay at 1. Answering removes the overlay
// and the hint, and the button's alpha returns to 1.
TEST_F(MainScreenFirstStart, WhileTheNotificationQuestionIsOpenItsHintCoversTheFadedScreen)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 3})"));
    showForTheFirstTime();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bool(question->pendingAnswer); })) << "the question is asked";

    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->notificationPermissionOverlay() != nullptr; }));
    // QPointer is used because the label may be deleted along with the overlay once the question
    // is answered. The later check accepts either a deleted label or a hidden one.
    const QPointer<Label> hint = screen->notificationPermissionOverlay()->lblDescription();
    ASSERT_TRUE(hint);
    // The play button's alpha stands for the whole screen's fade: reaching 0 is read as the fade
    // being complete.
    QWidget* playButton = screen->scene()->btnPlay;
    EXPECT_TRUE(TestSupport::waitUntil([&] { return ViewTools::alpha(playButton) == 0.0; })) << "the screen fades out";
    EXPECT_TRUE(hint->isVisible());
    EXPECT_DOUBLE_EQ(ViewTools::alpha(hint), 1.0) << "the hint itself stays";

    question->pendingAnswer(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->notificationPermissionOverlay() == nullptr; }));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return hint.isNull() || !hint->isVisible(); })) << "the hint goes with the answer";
    EXPECT_DOUBLE_EQ(ViewTools::alpha(playButton), 1.0) << "the screen is back";
}

TEST_F(MainScreenFirstStart, AQuestionAnsweredBeforeTheHintIsDueLeavesTheScreenAsItIs)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 3})"));
    showForTheFirstTime();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return bool(question->pendingAnswer); })) << "the question is asked";
    question->pendingAnswer(true);  // at once, well within the hint's delay
    // The hint was due kPermissionOverlayDelayMs after the question came: past that, it would show.
    bool hintWasDue = false;
    // This timer is queued after the answer and has the same delay as the hint, so it cannot fire
    // before the hint would have been due. The spin that follows also covers a fade that might
    // have started. For example, a fade of 0.3 s would give 300 + 200 = 500 ms.
    MainQueue::after(snmMainViewController::kPermissionOverlayDelayMs, [&] { hintWasDue = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hintWasDue; }));
    TestSupport::spin(int(snmMainViewController::kPermissionFadeSeconds * 1000) + 200);
    EXPECT_EQ(screen->notificationPermissionOverlay(), nullptr) << "no hint over an answered question";
    EXPECT_DOUBLE_EQ(ViewTools::alpha(screen->scene()->btnPlay), 1.0) << "the screen stays";
}

// Relies on SetUp's Denied status. Only the start key is removed, so the first-start path runs
// with notifications already answered, and the wait runs 300 ms past the hint's delay.
TEST_F(MainScreenFirstStart, AnAnsweredQuestionShowsNoHint)
{
    UserDefaults::standard().removeObject(QStringLiteral("mainViewContrStart"));
    showMainScreen();  // notifications were answered in onboarding
    TestSupport::spin(snmMainViewController::kPermissionOverlayDelayMs + 300);
    EXPECT_EQ(screen->notificationPermissionOverlay(), nullptr);
    EXPECT_DOUBLE_EQ(ViewTools::alpha(screen->scene()->btnPlay), 1.0);
}

// A non-null strokeOverlay is taken to mean the animation is running. Both the process-wide
// MainScreenState flag and the stored key must then be set, and the badge ends visible.
TEST_F(MainScreenFirstStart, TheSoundLevelBadgeAnimatesOnceWhenItsFeatureIsNew)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"force_main_feature_animation": true, "soundTypeDetectionEnabled": true})"));
    showMainScreen();
    AnimatedNewFeatureBadgeView* badge = screen->scene()->soundLevelFeatureBadge;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return badge->strokeOverlay() != nullptr; })) << "2 s after appearing";
    EXPECT_TRUE(MainScreenState::shared().soundLevelBadgeShown);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("main.user_saw_sound_level_animation")));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return badge->isVisible(); })) << "the animation ends with the badge shown";

    // Once per process, even where the stored flag is gone.
    UserDefaults::standard().removeObject(QStringLiteral("main.user_saw_sound_level_animation"));
    // The window and screen are new, but MainScreenState::shared() still reports the badge as
    // shown. Removing the stored key alone therefore does not bring the animation back.
    showMainScreen();
    TestSupport::spin(snmMainViewController::kBadgeAnimationDelayMs + 500);
    EXPECT_EQ(screen->scene()->soundLevelFeatureBadge->strokeOverlay(), nullptr);
}

// With sound-type detection off, there is no overlay after the animation delay and the stored key
// is never written.
TEST_F(MainScreenFirstStart, TheSoundLevelBadgeStaysStillWithoutSoundTypeDetection)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"force_main_feature_animation": true, "soundTypeDetectionEnabled": false})"));
    showMainScreen();
    TestSupport::spin(snmMainViewController::kBadgeAnimationDelayMs + 500);
    EXPECT_EQ(screen->scene()->soundLevelFeatureBadge->strokeOverlay(), nullptr);
    EXPECT_FALSE(UserDefaults::standard().boolForKey(QStringLiteral("main.user_saw_sound_level_animation")));
}

}  // namespace
