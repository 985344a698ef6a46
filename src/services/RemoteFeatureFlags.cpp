/*
 * Holds the app's remote configuration values and answers typed questions about them.
 * updateVariablesFromServer fetches and activates the configuration, then builds a complete new
 * RemoteFlagValues set on the client's queue. It posts install to the main thread, which swaps the
 * set in under the mutex, preloads cross-promotion, pushes user properties and announces
 * kDidGetFirebaseConfig; a failed fetch announces kRemoteConfigurationFetchFailed instead. Each
 * getter copies the current set pointer and reads one key, often with a fallback or a range check,
 * and a few also read the user-defaults store. A generation counter, bumped by the reset that
 * armReset registers, makes any fetch begun before a reset apply nothing.
 */
#include "services/RemoteFeatureFlags.h"

#include <QLoggingCategory>
#include <QMutex>

#include <atomic>

#include "services/Localised.h"
#include "services/RemoteFlagValues.h"
#include "services/snmEventTracer.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

Q_LOGGING_CATEGORY(lcRemoteFlags, "sonarium.app.remoteflags")

constexpr int kFetchExpirationSeconds = 2400;

using Values = std::shared_ptr<const RemoteFlagValues>;

/// Process-wide flag state. The value set is replaced whole, on the main thread; readers on any
/// thread copy the pointer under the lock and read their copy.
struct FlagState {
    // Guards only `values`; configLoaded and generation are atomics and need no lock.
    QMutex mutex;
    // Starts as the built-in set, so every getter has an answer before any fetch arrives.
    Values values = std::make_shared<const RemoteFlagValues>(RemoteFlagValues::builtIn());
    // Set when any fetch answer arrives, whether it succeeded or not.
    std::atomic_bool configLoaded = false;
    /// Bumped by every reset so that a fetch from before it applies nothing afterwards.
    std::atomic<quint64> generation = 0;
    // Keeps armReset from registering more than one reset callback. The reset clears it, so the
    // next mutator registers again.
    bool resetArmed = false;
    std::shared_ptr<CrossPromotionController> crossPromotion;
};

FlagState& state()
{
    // Created on first use; the language makes that first initialisation thread-safe.
    static FlagState flagState;
    return flagState;
}

Values currentValues()
{
    // Only the pointer copy happens under the lock. The set is const, so a reader keeps using its
    // copy without the lock even after install swaps in a newer one.
    QMutexLocker lock(&state().mutex);
    return state().values;
}

/// Registers the return to built-in values with the test harness. Main thread (mutators only).
void armReset()
{
    FlagState& s = state();
    if (s.resetArmed)
        return;
    s.resetArmed = true;
    // The callback runs at reset time. It restores the built-in set and clears configLoaded, the
    // controller and the armed flag.
    SharedInstances::registerReset([] {
        FlagState& flags = state();
        {
            QMutexLocker lock(&flags.mutex);
            flags.values = std::make_shared<const RemoteFlagValues>(RemoteFlagValues::builtIn());
        }
        flags.configLoaded = false;
        // A fetch callback or queued install from before the reset sees a different generation and
        // returns early.
        ++flags.generation;
        flags.resetArmed = false;
        flags.crossPromotion.reset();
    });
}

bool switchValue(const char* key)
{
    // Each lookup takes a fresh pointer copy, so two getters called in a row can read different
    // sets if an install lands between them.
    return currentValues()->switchValue(QString::fromLatin1(key));
}

qint64 integerValue(const char* key)
{
    return currentValues()->integerValue(QString::fromLatin1(key));
}

QString textValue(const char* key)
{
    return currentValues()->textValue(QString::fromLatin1(key));
}

int positiveOr(qint64 value, int fallback)
{
    // Zero and negative values count as unset: positiveOr(0, 5) is 5, positiveOr(-3, 5) is 5 and
    // positiveOr(8, 5) is 8.
    return value > 0 ? int(value) : fallback;
}

bool localeIsEnglish()
{
    // Counts as English only when the localised locale text is exactly "en".
    return localised(QStringLiteral("locale")) == QLatin1String("en");
}

/// Starts preloading the promoted app when the configuration names one the user has not seen.
void preloadCrossPromotion()
{
    const QString appId = textValue("crossPromoAppID");
    const auto controller = state().crossPromotion;
    // Nothing is preloaded when no app id is configured, when no controller is registered, or when
    // the user-defaults store already holds any value under the app id.
    if (appId.isEmpty() || !controller || UserDefaults::standard().objectForKey(appId).isValid())
        return;
    // The id text is read as a number; toLongLong gives 0 for text that is not one.
    controller->loadIconAndSKVCFromAppStoreWith(appId.toLongLong(), [](bool loaded) {
        qCInfo(lcRemoteFlags) << (loaded ? "Image was loaded" : "Image load was failed");
    });
}

/// The main-thread half of applying: swap in the values built on the client's queue, run what
/// depends on them, and announce them.
void install(const Values& next, const QString& combinedProperties, quint64 generation)
{
    FlagState& s = state();
    if (generation != s.generation)
        return;  // the flags were reset after this fetch began
    {
        QMutexLocker lock(&s.mutex);
        s.values = next;
    }
    // These run after the swap, so anything they read already sees the new values.
    snmEventTracer::pushInfoIfNeeded();
    preloadCrossPromotion();
    // An empty combined text sets no user property.
    if (!combinedProperties.isEmpty())
        snmEventTracer::setAmplitudeUserProperties({{QStringLiteral("user_userProperty"), combinedProperties}});
    NotificationCenter::defaultCenter().post(QString::fromLatin1(kDidGetFirebaseConfig));
}

}  // namespace

void RemoteFeatureFlags::updateVariablesFromServer()
{
    // Armed on every fetch so a reset can cancel it; repeated calls still register the reset only
    // once.
    armReset();
    // Captured before the fetch; each later stage compares it with the current generation.
    const quint64 generation = state().generation;
    RemoteConfig& config = RemoteConfig::remoteConfig();
    config.fetchWithExpirationDuration(kFetchExpirationSeconds, [&config, generation](RemoteConfigFetchStatus status,
                                                                                       const QString&) {
        if (generation != state().generation)
            return;
        // Set even when the fetch fails, so firebaseConfigLoaded means an answer came back, not
        // that new values are in force.
        state().configLoaded = true;
        if (status != RemoteConfigFetchStatus::Success) {
            // The values in force stay; say so, so that nobody waits for a configuration.
            MainQueue::async([generation] {
                if (generation == state().generation)
                    NotificationCenter::defaultCenter().post(QString::fromLatin1(kRemoteConfigurationFetchFailed));
            });
            return;
        }
        // The activation result is not looked at; the new set is built from whatever the client
        // reports through configValueForKey.
        config.activate([&config, generation](bool, const QString&) {
            // Still on the client's queue: build the complete new set here, off the main thread.
            const RemoteFlagValues::Lookup lookup = [&config](const QString& key) { return config.configValueForKey(key); };
            // Derived from the set now in force through the lookup, and built whole before it
            // replaces that set.
            const Values next = std::make_shared<const RemoteFlagValues>(currentValues()->applying(lookup));
            const QString combined = RemoteFlagValues::combinedPropertiesText(
                config.configValueForKey(QStringLiteral("combinedPropertiesList")).stringValue(), lookup);
            // `next` and `combined` are captured by value. install checks the generation again on
            // the main thread, since a reset can come between here and there.
            MainQueue::async([next, combined, generation] { install(next, combined, generation); });
        });
    });
}

bool RemoteFeatureFlags::firebaseConfigLoaded() { return state().configLoaded; }

bool RemoteFeatureFlags::shouldWaitForFirebase()
{
    // Every locale except "zhtw" and "zh-CN" waits for the configuration.
    const QString locale = localised(QStringLiteral("locale"));
    return locale != QLatin1String("zhtw") && locale != QLatin1String("zh-CN");
}

bool RemoteFeatureFlags::isDebug() { return false; }

bool RemoteFeatureFlags::getAddNewPushesAtStartup() { return switchValue("addNewPushesAtStartup"); }
QVariant RemoteFeatureFlags::firebaseLocalNotifications() { return currentValues()->localNotifications(); }
bool RemoteFeatureFlags::localNotificationBadge() { return switchValue("localNotificationBadge"); }
QString RemoteFeatureFlags::localNotificationBlogArticleUrl() { return textValue("localNotificationBlogArticleUrl"); }
qint64 RemoteFeatureFlags::notificationRequestOverlayType() { return integerValue("notificationRequestOverlayType"); }
bool RemoteFeatureFlags::pushwooshLogicEnabled() { return switchValue("pushwooshLogicEnabled"); }
bool RemoteFeatureFlags::articlePushFullScreen() { return switchValue("articlePushFullScreen"); }
QString RemoteFeatureFlags::newArticleUrlString() { return textValue("newArticleUrl"); }
int RemoteFeatureFlags::firstTabBarItem() { return int(integerValue("firstTabBarItemType")); }
int RemoteFeatureFlags::secondTabBarItem() { return int(integerValue("secondTabBarItemType")); }
bool RemoteFeatureFlags::stopRecordingOnSettingOpen() { return switchValue("stopRecordingOnSettingOpen"); }
bool RemoteFeatureFlags::useDirectLink() { return currentValues()->useDirectLink(); }
// A zero or negative configured length falls back to 2000.
int RemoteFeatureFlags::getStackLengthToPush() { return positiveOr(integerValue("stackLengthToPush"), 2000); }
bool RemoteFeatureFlags::getPushStories() { return switchValue("pushStories"); }

int RemoteFeatureFlags::defaultUserGauge()
{
    const qint64 gauge = integerValue("default_user_gauge");
    // Values 0 to 3 pass through; anything else, such as 4 or -1, gives 0.
    return gauge >= 0 && gauge <= 3 ? int(gauge) : 0;
}

bool RemoteFeatureFlags::useLogicWithoutCrash() { return switchValue("useLogicWithoutCrash"); }

int RemoteFeatureFlags::getAutosaveTimeInMinutes()
{
    const QString key = QStringLiteral("AUTO_SAVE_TIME");
    UserDefaults& store = UserDefaults::standard();
    // A value stored under AUTO_SAVE_TIME wins over the remote autosaveTimeInMinutes; the remote
    // value is used only when nothing is stored there.
    return store.objectForKey(key).isValid() ? int(store.integerForKey(key)) : int(integerValue("autosaveTimeInMinutes"));
}

bool RemoteFeatureFlags::isAutosaveEnabled()
{
    // On only for the exact text "YES"; a missing key or any other text counts as off.
    return UserDefaults::standard().stringForKey(QStringLiteral("AUTO_SAVE_KEY")) == QLatin1String("YES");
}

bool RemoteFeatureFlags::microphoneProfilesVisible() { return true; }

bool RemoteFeatureFlags::micProfilesLogicEnabled()
{
    // With microphoneProfilesVisible answering true, this always answers true; the tab checks
    // compare the configured item types with 6.
    return firstTabBarItem() == 6 || secondTabBarItem() == 6 || microphoneProfilesVisible();
}

int RemoteFeatureFlags::getRatingCountForMainScreen()
{
    const qint64 mainCount = integerValue("mainCount");
    // A positive mainCount wins. Otherwise recordDetailCount is returned as it is, without the
    // fallback to 5 that getRatingCountForRecordDetailScreen applies, so mainCount 0 and
    // recordDetailCount 0 give 0.
    return int(mainCount > 0 ? mainCount : integerValue("recordDetailCount"));
}

QString RemoteFeatureFlags::getLeftImageURL() { return textValue("leftImageURL"); }
bool RemoteFeatureFlags::shouldShowHearingTestPopup() { return switchValue("shouldShowHearingTestPopup"); }
bool RemoteFeatureFlags::mainViewSafeSoundLevelText() { return switchValue("mainView_safeSoundLevelText"); }
QString RemoteFeatureFlags::lowDbUrlString() { return textValue("lowDbArticleUrl"); }
double RemoteFeatureFlags::lowDbSecondsInterval() { return currentValues()->realValue(QStringLiteral("lowDbTimeInterval")); }

bool RemoteFeatureFlags::shouldShowLowDbArticle()
{
    // Needs both an interval above 0.1 s and a non-empty URL; an interval of exactly 0.1 does not
    // show the article.
    return lowDbSecondsInterval() > 0.1 && !lowDbUrlString().isEmpty();
}

bool RemoteFeatureFlags::forceMainFeatureAnimation() { return switchValue("force_main_feature_animation"); }
bool RemoteFeatureFlags::soundTypeDetectionEnabled() { return switchValue("soundTypeDetectionEnabled"); }
bool RemoteFeatureFlags::shouldShowSpectrumPopup() { return switchValue("shouldShowSpectrumPopup"); }
bool RemoteFeatureFlags::shouldShowChooseGaugeOnGaugeTap() { return switchValue("shouldShowChooseGaugeOnGaugeTap"); }
bool RemoteFeatureFlags::getNeedToShowNewThemeDialog() { return switchValue("needToShowNewThemeDialog"); }
bool RemoteFeatureFlags::showRatingAfterBlackOrWhite() { return switchValue("showReviewRequestAfterWhiteTheme"); }

bool RemoteFeatureFlags::getShowCloseButtonForSegmentationControl()
{
    return switchValue("showCloseButtonForSegmentationControl");
}

bool RemoteFeatureFlags::needToShowCrossPromo()
{
    const QString appId = textValue("crossPromoAppID");
    const auto controller = state().crossPromotion;
    // Unlike preloadCrossPromotion, this also needs the controller to report that it is prepared.
    // The tests stop at the first false one, so an empty id skips the store read.
    return !appId.isEmpty() && !UserDefaults::standard().objectForKey(appId).isValid() && controller
           && controller->isControllerPrepared();
}

// Both rating counts fall back to 5 for a zero or negative value.
int RemoteFeatureFlags::getRatingCountForRecordsScreen() { return positiveOr(integerValue("recordCount"), 5); }
int RemoteFeatureFlags::getRatingCountForRecordDetailScreen() { return positiveOr(integerValue("recordDetailCount"), 5); }

bool RemoteFeatureFlags::shouldShowRemoveAllRecordsButton()
{
    return switchValue("should_show_remove_all_records_button");
}

bool RemoteFeatureFlags::extendedCSVEnabled() { return switchValue("extendedCSVEnabled"); }
QString RemoteFeatureFlags::noiseReportQRCodeData() { return textValue("noiseReportQRCodeData"); }

bool RemoteFeatureFlags::shouldShowDosimeterVideo()
{
    // Shown only while the remote switch is on and the tutorial-shown flag is not stored as true.
    return switchValue("dosimeterVideo")
           && !UserDefaults::standard().boolForKey(QStringLiteral("Dosimeter_Video_Tutorial_Shown"));
}

bool RemoteFeatureFlags::dosimeterTutorialIsCancelable() { return switchValue("dosimeterViewCancelable"); }

QString RemoteFeatureFlags::dosimeterTutorialVideoUrl(bool notched)
{
    // Two separate keys; `notched` selects the Notch variant.
    return textValue(notched ? "dosimeterTutorialVideoUrlNotch" : "dosimeterTutorialVideoUrl");
}
bool RemoteFeatureFlags::showBagging() { return switchValue("needShowBagging"); }

bool RemoteFeatureFlags::shouldAddImmediateDosimeterNotification()
{
    UserDefaults& store = UserDefaults::standard();
    // Needs the remote switch on, with neither the immediate-notification flag nor the
    // tutorial-shown flag stored as true.
    return immediateDosimeterNotification() && !store.boolForKey(QStringLiteral("snm.immediate_dosimeter_notification"))
           && !store.boolForKey(QStringLiteral("Dosimeter_Video_Tutorial_Shown"));
}

bool RemoteFeatureFlags::getHideInTestBackButton() { return switchValue("hideInTestBackButton"); }
bool RemoteFeatureFlags::twoEarsHearTestAvailable() { return switchValue("twoEarsHearTestAvailable"); }
bool RemoteFeatureFlags::headphonesAdaptationLogicEnabled() { return switchValue("headphonesAdaptationLogicEnabled"); }

bool RemoteFeatureFlags::pushNotificationOnboardingViewShouldBeShown()
{
    return switchValue("pushNotificationOnboardingView");
}

bool RemoteFeatureFlags::shouldShowSegmentationViewForScrollableOnboarding()
{
    return switchValue("shouldShowSegmentationViewForScrollableOnboarding");
}

bool RemoteFeatureFlags::shouldScrollOnboardingToBottom() { return switchValue("shouldScrollOnboardingToBottom"); }

bool RemoteFeatureFlags::onboardingFlowShouldShowIconsSelector()
{
    return switchValue("onboardingFlow_shouldShowIconsSelector");
}

bool RemoteFeatureFlags::onboardingFlowShouldShowGaugesSelector()
{
    return switchValue("onboardingFlow_shouldShowGaugesSelector");
}

bool RemoteFeatureFlags::shouldShowPlaceboScreen() { return switchValue("shouldShowPlaceboScreen"); }
bool RemoteFeatureFlags::shouldShowShieldInitially() { return switchValue("shouldShowShieldInitially"); }

bool RemoteFeatureFlags::shouldShowProfilesOnboardingInsideMainOnboarding()
{
    return switchValue("shouldShowProfilesOnboardingInsideMainOnboarding");
}

// The integer is read as a percentage with no range clamp: 40 gives 0.4 and 150 gives 1.5.
double RemoteFeatureFlags::interruptOnboardingAlpha() { return double(integerValue("interruptOnboardingAlpha")) / 100.0; }

bool RemoteFeatureFlags::shouldShowProfilesOnboardingInitView()
{
    return switchValue("should_show_profiles_onboarding_init_view");
}

QVariantList RemoteFeatureFlags::blogPostsList() { return currentValues()->blogPosts(); }

bool RemoteFeatureFlags::shouldShowBlogPostSegmentation()
{
    // All three must hold: the switch is on, at least one blog post is configured, and the locale
    // is English.
    return switchValue("shouldShowBlogPostSegmentation") && !blogPostsList().isEmpty() && localeIsEnglish();
}

bool RemoteFeatureFlags::shouldShowLoudOnWatchOnboardingInMainOnboarding()
{
    return switchValue("shouldShowLoudOnWatchOnboardingInMainOnboarding");
}

bool RemoteFeatureFlags::shouldShowPushWarningScreen() { return switchValue("shouldShowPushWarningScreen"); }
bool RemoteFeatureFlags::newFeatureBadgeShouldShown() { return switchValue("newFeatureBadge"); }
// A zero or negative configured count falls back to 40 weeks.
int RemoteFeatureFlags::getWeekCount() { return positiveOr(integerValue("weeksCount"), 40); }

bool RemoteFeatureFlags::afterOnboardingFlowShouldShowIconsSelector()
{
    return switchValue("afterOnboarding_shouldShowIconsSelector");
}

bool RemoteFeatureFlags::afterOnboardingFlowShouldShowGaugesSelector()
{
    return switchValue("afterOnboarding_shouldShowGaugesSelector");
}

bool RemoteFeatureFlags::vurelLongreadTitleLogoImageHidden() { return switchValue("vurelLongreadTitleLogoImageHidden"); }
bool RemoteFeatureFlags::immediateDosimeterNotification() { return switchValue("immediateDosimeterNotification"); }
// English-only, like the blog-post segmentation.
bool RemoteFeatureFlags::buildInBannerShouldShown() { return switchValue("buildInBannerShouldShown") && localeIsEnglish(); }
bool RemoteFeatureFlags::mainViewMicProfilesButton() { return switchValue("mainViewMicProfilesButton"); }
QString RemoteFeatureFlags::feedUrlString() { return textValue("feedURL"); }
bool RemoteFeatureFlags::shouldShowPromotionBanner() { return switchValue("shouldShowPromotionBanner"); }

bool RemoteFeatureFlags::onboardingFlowLatePrivacyPolicyView()
{
    return switchValue("onboardingFlowLatePrivacyPolicyView");
}

bool RemoteFeatureFlags::shouldShowProfilesOnboarding() { return switchValue("shouldShowProfilesOnboarding"); }

bool RemoteFeatureFlags::showFirstSelectedArticleAfterOnboarding()
{
    return switchValue("showFirstSelectedArticleAfterOnboarding");
}

QString RemoteFeatureFlags::firebaseExperimentId()
{
    const QString id = textValue("firebaseExperimentId");
    // An empty or missing id reads as "No Experiment".
    return id.isEmpty() ? QStringLiteral("No Experiment") : id;
}

bool RemoteFeatureFlags::askForReviewAfterPdfShare() { return switchValue("askForReviewAfterPdfShare"); }

void RemoteFeatureFlags::setCrossPromotionController(std::shared_ptr<CrossPromotionController> controller)
{
    // Armed here as well, so a reset also drops a controller set before any fetch.
    armReset();
    // Replaced whole. A null controller stops preloading and makes needToShowCrossPromo answer
    // false.
    state().crossPromotion = std::move(controller);
}
