#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

/// Announced once per launch on the main thread, after a successful fetch of the remote
/// configuration has been activated and applied. No object, no user info.
inline constexpr auto kDidGetFirebaseConfig = "kDidGetFirebaseConfig";
/// Announced on the main thread when this launch's fetch ended without new values (no address,
/// offline, a server error, throttled): whoever waits for the configuration can stop waiting.
inline constexpr auto kRemoteConfigurationFetchFailed = "sonarium.remoteConfiguration.fetchFailed";

/// The cross-promotion controller of the content screens, which the flags consult for
/// needToShowCrossPromo() and ask to preload the promoted app's page. Registered at start-up.
class CrossPromotionController {
public:
    virtual ~CrossPromotionController() = default;
    /// True once the promoted app's icon and store page are loaded. Main thread.
    virtual bool isControllerPrepared() const = 0;
    /// Starts loading the promoted app's icon and store page; `completion(loaded)` runs on the
    /// main thread. Main thread.
    virtual void loadIconAndSKVCFromAppStoreWith(qint64 appId, std::function<void(bool loaded)> completion) = 0;
};

/// The values of the remote configuration, read by features as switches, counts, addresses and
/// lists. Every getter answers its built-in value until a fetch started in this run has been
/// activated and applied; after that a key the configuration lacks reads false, 0 or "".
///
/// updateVariablesFromServer() fetches (expiration 2400 s) on the cloud client's queue, builds
/// the new set of values there, swaps it in on the main thread and then posts
/// kDidGetFirebaseConfig. A failed or throttled fetch changes no value and posts
/// kRemoteConfigurationFetchFailed.
///
/// Thread: getters from any thread (each answers the old or the new set, never a mix);
/// updateVariablesFromServer() and setCrossPromotionController() on the main thread.
class RemoteFeatureFlags {
public:
    RemoteFeatureFlags() = delete;

    // Fetch and state.
    static void updateVariablesFromServer();
    /// True once the fetch started in this run completed, whatever its outcome.
    static bool firebaseConfigLoaded();
    /// False when the localised "locale" text is "zhtw" or "zh-CN".
    static bool shouldWaitForFirebase();
    static bool isDebug();

    // Application shell and engine.
    static bool getAddNewPushesAtStartup();
    /// The parsed "local_notifications_json" object; invalid when none parsed yet.
    static QVariant firebaseLocalNotifications();
    static bool localNotificationBadge();
    static QString localNotificationBlogArticleUrl();
    static qint64 notificationRequestOverlayType();
    static bool pushwooshLogicEnabled();
    static bool articlePushFullScreen();
    static QString newArticleUrlString();
    /// Tab item type 1, 2, 5 or 6 (1 dosimeter, 2 camera overlay, 5 articles feed,
    /// 6 microphone profiles).
    static int firstTabBarItem();
    static int secondTabBarItem();
    static bool stopRecordingOnSettingOpen();
    static bool useDirectLink();
    static int getStackLengthToPush();
    static bool getPushStories();
    /// 0..3.
    static int defaultUserGauge();
    static bool useLogicWithoutCrash();
    /// The stored "AUTO_SAVE_TIME" when present, else the remote "autosaveTimeInMinutes".
    static int getAutosaveTimeInMinutes();
    /// The stored "AUTO_SAVE_KEY" equals "YES".
    static bool isAutosaveEnabled();
    static bool microphoneProfilesVisible();
    static bool micProfilesLogicEnabled();

    // Main screen.
    static int getRatingCountForMainScreen();
    static QString getLeftImageURL();
    static bool shouldShowHearingTestPopup();
    static bool mainViewSafeSoundLevelText();
    static QString lowDbUrlString();
    /// Seconds.
    static double lowDbSecondsInterval();
    static bool shouldShowLowDbArticle();
    static bool forceMainFeatureAnimation();
    static bool soundTypeDetectionEnabled();
    static bool shouldShowSpectrumPopup();
    static bool shouldShowChooseGaugeOnGaugeTap();
    static bool getNeedToShowNewThemeDialog();
    static bool showRatingAfterBlackOrWhite();
    static bool getShowCloseButtonForSegmentationControl();
    /// Main thread.
    static bool needToShowCrossPromo();

    // Records, their files and the report.
    static int getRatingCountForRecordsScreen();
    static int getRatingCountForRecordDetailScreen();
    static bool shouldShowRemoveAllRecordsButton();
    static bool extendedCSVEnabled();
    /// Empty when there is none.
    static QString noiseReportQRCodeData();

    // Dosimeter.
    static bool shouldShowDosimeterVideo();
    static bool dosimeterTutorialIsCancelable();
    /// The dosimeter tutorial's video address for screens with (`notched`) or without a notch;
    /// empty when the remote configuration gives none.
    static QString dosimeterTutorialVideoUrl(bool notched);
    static bool showBagging();
    static bool shouldAddImmediateDosimeterNotification();

    // Hearing test.
    static bool getHideInTestBackButton();
    static bool twoEarsHearTestAvailable();
    static bool headphonesAdaptationLogicEnabled();

    // Onboarding.
    static bool pushNotificationOnboardingViewShouldBeShown();
    static bool shouldShowSegmentationViewForScrollableOnboarding();
    static bool shouldScrollOnboardingToBottom();
    static bool onboardingFlowShouldShowIconsSelector();
    static bool onboardingFlowShouldShowGaugesSelector();
    static bool shouldShowPlaceboScreen();
    static bool shouldShowShieldInitially();
    static bool shouldShowProfilesOnboardingInsideMainOnboarding();
    /// The remote percentage divided by 100.
    static double interruptOnboardingAlpha();
    static bool shouldShowProfilesOnboardingInitView();
    static QVariantList blogPostsList();
    static bool shouldShowBlogPostSegmentation();
    static bool shouldShowLoudOnWatchOnboardingInMainOnboarding();
    static bool shouldShowPushWarningScreen();

    // Content and extras.
    static bool newFeatureBadgeShouldShown();
    static int getWeekCount();

    // Recorded only by the first-start user properties.
    static bool afterOnboardingFlowShouldShowIconsSelector();
    static bool afterOnboardingFlowShouldShowGaugesSelector();
    static bool vurelLongreadTitleLogoImageHidden();
    static bool immediateDosimeterNotification();
    static bool buildInBannerShouldShown();
    static bool mainViewMicProfilesButton();
    static QString feedUrlString();
    static bool shouldShowPromotionBanner();
    static bool onboardingFlowLatePrivacyPolicyView();
    static bool shouldShowProfilesOnboarding();
    static bool showFirstSelectedArticleAfterOnboarding();
    /// "No Experiment" when empty.
    static QString firebaseExperimentId();
    static bool askForReviewAfterPdfShare();

    // Collaborators registered at start-up. Main thread.
    static void setCrossPromotionController(std::shared_ptr<CrossPromotionController> controller);
};
