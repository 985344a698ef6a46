// What start-up registers for the lower folders: each hook answers through its public API.
#include <gtest/gtest.h>

#include "startup/AppStartup.h"
#include "shell/FeatureScreens.h"
#include "shell/PopupNotificationViewController.h"
#include "services/Utils.h"
#include "shell/snmNavigationController.h"
#include "content/ArticlePopupPresenter.h"
#include "services/ArticlesHistoryDataManager.h"
#include "engine/inputs/ScriptedRouteSession.h"
#include "engine/recorder/MeasurementAnalytics.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ProgressOverlay.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "profiles/InputProfilesService.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

namespace {

// Each test gets a new fixture, so the scripted route session is made fresh per test; SetUp
// installs it as the shared route session before registering start-up's components, so the
// registration and the tests meet the same single-input setup.
class ShellWiring : public testing::Test {
protected:
    void SetUp() override
    {
        // The only input listed is the phone microphone, so any other input that is reported gone
        // leaves this one as the only connected choice.
        routes->inputs = {Ports::phoneMicrophone()};
        AudioRouteSession::setShared(routes);
        AppStartup::registerComponents();
    }

    std::shared_ptr<ScriptedRouteSession> routes = std::make_shared<ScriptedRouteSession>();
};

TEST_F(ShellWiring, AVanishedInputIsWatchedFromLaunchAndAnnouncedInTheProgressOverlay)
{
    Window window;
    window.resize(390, 844);
    // A plain root controller is enough here, because the overlay is looked up on the window
    // itself rather than on a particular screen.
    window.setRootViewController(new ViewController);
    window.makeKeyAndVisible();

    // The event is posted from another thread for the headset, which is not among the listed
    // inputs; the overlay appearing shows the hook handles this event, and the selected profile
    // changes from it.
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);

    const QString message = Localization::localizedString(QStringLiteral("mic_profile.default_enabled"));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const ProgressOverlay* overlay = ProgressOverlay::overlayForView(&window);
        return overlay && overlay->labelText() == message;
    }));
    InputProfilesService& profiles = InputProfilesService::sharedService();
    ASSERT_TRUE(profiles.defaultConnectedProfile());
    // The default connected profile is asserted to exist first, because dereferencing it would
    // crash otherwise.
    EXPECT_EQ(profiles.selectedProfileId(), profiles.defaultConnectedProfile()->profileId())
        << "the built-in microphone's profile took over";
    // Nothing in the test dismisses the overlay, so its disappearance within the wait proves it
    // removes itself.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ProgressOverlay::overlayForView(&window); }))
        << "the message goes away by itself";
}

TEST_F(ShellWiring, AMissingAudioServerIsAnnouncedInTheProgressOverlay)
{
    Window window;
    window.resize(390, 844);
    window.setRootViewController(new ViewController);
    window.makeKeyAndVisible();

    // Posting on the default notification centre shows the hook listens there from registration
    // on, without any screen being set up for it.
    NotificationCenter::defaultCenter().post(AudioSession::InputUnavailableNotification);

    const QString message = Localization::localizedString(QStringLiteral("audio.noInputAvailable"));
    // If the lookup handed back the key unchanged, a missing translation could still match the
    // overlay's text; this check rules that out.
    ASSERT_NE(message, QStringLiteral("audio.noInputAvailable")) << "the text is localised";
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const ProgressOverlay* overlay = ProgressOverlay::overlayForView(&window);
        return overlay && overlay->labelText() == message;
    }));
}

TEST_F(ShellWiring, NotificationCardSceneIsRegistered)
{
    const std::optional<Storyboard> storyboard =
        Storyboard::storyboardWithName(QString::fromLatin1(PopupNotificationViewController::kStoryboardName));
    ASSERT_TRUE(storyboard);
    std::unique_ptr<ViewController> card(
        storyboard->instantiateViewControllerWithIdentifier(QString::fromLatin1(PopupNotificationViewController::kSceneIdentifier)));
    EXPECT_TRUE(qobject_cast<PopupNotificationViewController*>(card.get()));
}

// The article history is a shared instance, so the first expectation holds only while no earlier
// code in the same process has added this address.
TEST_F(ShellWiring, ArticlePopupsAnswerTheSharedArticleHistory)
{
    const auto popups = snmNavigationController::articlePopupService();
    ASSERT_TRUE(popups);
    const QString article = QStringLiteral("https://example.org/articles/noise");
    EXPECT_FALSE(popups->containsItem(article));
    ArticlesHistoryDataManager::sharedInstance().addItem(article);
    EXPECT_TRUE(popups->containsItem(article));
}

TEST_F(ShellWiring, MicrophonePermissionFollowsTheAudioSessionsStoredDecision)
{
    // Denied is tried first and then Granted, so a callback stuck on one fixed answer fails one of
    // the two rounds; the wait is there because the completion may arrive later.
    for (const auto stored : {AudioSession::RecordPermission::Denied, AudioSession::RecordPermission::Granted}) {
        AudioSession::sharedInstance().setRecordPermission(stored);
        std::optional<bool> granted;
        Utils::checkMicrophonePermissionsWithCompletionBlock([&](bool answer) { granted = answer; });
        ASSERT_TRUE(TestSupport::waitUntil([&] { return granted.has_value(); }));
        EXPECT_EQ(*granted, stored == AudioSession::RecordPermission::Granted);
    }
    bool cameraAuthorised = false;
    AudioSession::sharedInstance().setRecordPermission(AudioSession::RecordPermission::Denied);
    // Even with the microphone denied, the camera check runs its authorised callback; the second
    // callback is passed empty.
    Utils::checkCameraPermissionsWithAuthorizedBlock([&] { cameraAuthorised = true; }, {});
    EXPECT_TRUE(cameraAuthorised) << "other permissions keep the desktop's answer";
}

TEST_F(ShellWiring, EveryScreenOfTheFeatureTableOpens)
{
    for (const FeatureScreens::Scene& scene : FeatureScreens::kEveryScene) {
        std::unique_ptr<ViewController> screen(FeatureScreens::instantiate(scene));
        // The failure message names both the identifier and the storyboard, so a missing
        // registration can be found directly from the test output.
        EXPECT_NE(screen, nullptr) << "nothing registered as \"" << scene.identifier << "\" of \"" << scene.storyboard << '"';
    }
}

TEST_F(ShellWiring, TheMainStoryboardsScreenIsTheMainScreenTheShellRecognises)
{
    const std::optional<Storyboard> main = Storyboard::storyboardWithName(QStringLiteral("Main"));
    ASSERT_TRUE(main);
    std::unique_ptr<ViewController> stack(main->instantiateInitialViewController());
    auto* navigation = qobject_cast<NavigationController*>(stack.get());
    ASSERT_NE(navigation, nullptr);
    // dynamic_cast is used for the top screen because MainScreen is checked as a type, while the
    // navigation stack itself is found with qobject_cast.
    EXPECT_NE(dynamic_cast<MainScreen*>(navigation->topViewController()), nullptr);
}

TEST_F(ShellWiring, MeasurementAnalyticsAreRegistered)
{
    EXPECT_TRUE(MeasurementAnalytics::registered());
}

// One address, and whether opening it must leave a "Refusing" line in the captured log.
struct AddressCase {
    const char* address;
    bool refused;
};

class ArticlePopupAddresses : public testing::TestWithParam<AddressCase> {};

TEST_P(ArticlePopupAddresses, OnlyHttpAndHttpsAddressesAreTaken)
{
    TestSupport::LogCapture log;
    ArticlePopupPresenter().openArticleUrl(nullptr, QString::fromLatin1(GetParam().address), 0, false, false);
    // When it fails, the whole captured log is printed, joined one message per line.
    EXPECT_EQ(log.contains(QStringLiteral("Refusing")), GetParam().refused) << log.messages().join('\n').toStdString();
}

// Both schemes with a host are taken; a file address, a script address and an https address
// without a host are all refused.
INSTANTIATE_TEST_SUITE_P(Addresses, ArticlePopupAddresses,
                         testing::Values(AddressCase{"https://example.org/a", false}, AddressCase{"http://example.org/a", false},
                                         AddressCase{"file:///etc/passwd", true}, AddressCase{"javascript:alert(1)", true},
                                         AddressCase{"https://", true}));

}  // namespace
