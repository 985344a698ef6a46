/*
 * Turns remote-configuration values into batches of user properties, each batch tagged with a
 * once-only key. The steps run in declaration order through runSteps(), and each calls
 * setNewProperties() on one shared dictionary loaded from the properties file. A batch reaches the
 * analytics facade only the first time its key is seen. Every batch is merged into the dictionary
 * on every run, and the dictionary is saved after the first list of steps and again after the
 * second. The file is then attached to issue reports, and fireFirstStartExecution() sets the
 * cohort properties under its own once-only key.
 */
#include "services/snmFirstStartProcessor.h"

#include <QDate>

#include <vector>

#include "services/Localised.h"
#include "services/PlistFile.h"
#include "services/RemoteFeatureFlags.h"
#include "services/RemoteNotificationEntry.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/FileSystem.h"
#include "platform/issuereport/IssueReportService.h"

namespace {

using RF = RemoteFeatureFlags;

// The properties function runs on every launch whatever the state of the key, because the file
// merge needs the values even when the facade is skipped.
struct Step {
    const char* onceOnlyKey;
    // The captureless lambdas in the step lists convert to this plain function pointer.
    QVariantMap (*properties)();
};

/// Switches are recorded as the texts "true" and "false".
QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString tabName(int type)
{
    // Indexed by the remote tab-item type: 0 gives "HomeTab", 3 gives "HearingTestTab" and 6 gives
    // "MicProfilesTab".
    static const char* const names[] = {"HomeTab", "DosimeterTab", "VideoOverlayTab", "HearingTestTab",
                                        "SettingsTab", "FeedTab", "MicProfilesTab"};
    // A negative type or one of 7 or more, such as -1 or 7, gives "NA".
    return type >= 0 && type < int(std::size(names)) ? QString::fromLatin1(names[type]) : QStringLiteral("NA");
}

QString localeProperty()
{
    const QString key = QStringLiteral("locale");
    const QString locale = localised(key);
    // A lookup that comes back empty or equal to the key itself is recorded as "NA", so a missing
    // "locale" text never appears as the word "locale".
    return locale == key || locale.isEmpty() ? QStringLiteral("NA") : locale;
}

/// The analytics identifiers of the usable entries of the remote notification list, each
/// followed by one space; "" when the list is switched off or not an array.
QString localNotificationIds()
{
    // A missing configuration map or a missing "notifications" entry yields an invalid variant,
    // which fails the list check below.
    const QVariant list = RF::firebaseLocalNotifications().toMap().value(QStringLiteral("notifications"));
    // Both conditions must hold: the startup flag is on and the entry is a list.
    if (!RF::getAddNewPushesAtStartup() || list.typeId() != QMetaType::QVariantList)
        return {};
    const QString appLocale = localised(QStringLiteral("locale"));
    QString ids;
    for (const QVariant& entry : list.toList()) {
        // Entries the parser refuses are skipped. If three entries are given and only those with
        // identifiers "a" and "c" parse, the result is "a c " with its trailing space.
        if (const auto notification = RemoteNotificationEntry::fromFirebaseDictionary(entry, appLocale))
            ids += notification->notificationId + QLatin1Char(' ');
    }
    return ids;
}

/// The steps up to the first write of the file, in order.
const std::vector<Step>& stepsBeforeFirstWrite()
{
    // Built once per process. Order matters, because if two steps ever share a property name, the
    // earlier step's value is the one the file keeps.
    static const std::vector<Step> steps = {
        {"firstRunSetupFirebase", [] { return QVariantMap{{"PushRequestType", RF::notificationRequestOverlayType()}}; }},
        {"firstRunSetup_v6_2", [] {
             return QVariantMap{{"DosimeterTutorialCancelable", flag(RF::dosimeterTutorialIsCancelable())},
                                {"notificationAccessRequestView", flag(RF::pushNotificationOnboardingViewShouldBeShown())}};
         }},
        {"firstRunSetup_v7_0", [] {
             return QVariantMap{
                 {"DosimeterShouldShow", flag(RF::shouldShowDosimeterVideo())},
                 {"ImmediateDosimeterNotification", flag(RF::immediateDosimeterNotification())},
                 {"shouldShowSegmentationViewForScrollableOnboarding",
                  flag(RF::shouldShowSegmentationViewForScrollableOnboarding())},
                 {"shouldShowHearingTestPopup", flag(RF::shouldShowHearingTestPopup())},
                 {"localNotificationBadge", flag(RF::localNotificationBadge())},
                 {"vurelLongreadTitleLogoImageHidden", flag(RF::vurelLongreadTitleLogoImageHidden())},
                 {"newFeatureBadgeShouldShown", flag(RF::newFeatureBadgeShouldShown())}};
         }},
        {"firstRunSetup_v7_0_1", [] {
             return QVariantMap{{"shouldScrollOnboardingToBottom", flag(RF::shouldScrollOnboardingToBottom())},
                                {"locale", localeProperty()}};
         }},
        {"firstRunSetup_v7_1", [] {
             return QVariantMap{
                 {"afterOnboarding_shouldShowIconsSelector", flag(RF::afterOnboardingFlowShouldShowIconsSelector())},
                 {"afterOnboarding_shouldShowGaugesSelector", flag(RF::afterOnboardingFlowShouldShowGaugesSelector())},
                 {"onboardingFlow_shouldShowIconsSelector", flag(RF::onboardingFlowShouldShowIconsSelector())},
                 {"onboardingFlow_shouldShowGaugesSelector", flag(RF::onboardingFlowShouldShowGaugesSelector())},
                 {"mainView_safeSoundLevelText", flag(RF::mainViewSafeSoundLevelText())}};
         }},
        {"firstRunSetup_v7_1_1", [] { return QVariantMap{{"defaultUserGauge", RF::defaultUserGauge()}}; }},
        {"firstRunSetup_v7_3", [] {
             return QVariantMap{{"microphoneProfilesVisible", flag(RF::microphoneProfilesVisible())},
                                {"buildInBannerShouldShown", flag(RF::buildInBannerShouldShown())},
                                {"mainViewMicProfilesButton", flag(RF::mainViewMicProfilesButton())},
                                {"externalFeedUrlString", RF::feedUrlString()}};
         }},
        {"firstRunSetup_v7_4", [] {
             return QVariantMap{{"newArticleUrl", RF::newArticleUrlString()},
                                {"lowDbArticleUrl", RF::lowDbUrlString()},
                                {"localNotificationBlogArticleUrl", RF::localNotificationBlogArticleUrl()},
                                {"shouldShowPlaceboScreen", flag(RF::shouldShowPlaceboScreen())},
                                {"shouldShowPromotionBanner", flag(RF::shouldShowPromotionBanner())},
                                {"lowDbTimeInterval", RF::lowDbSecondsInterval()}};
         }},
        {"firstRunSetup_v7_3_5", [] {
             return QVariantMap{{"twoEarsHearTestAvailable", flag(RF::twoEarsHearTestAvailable())},
                                {"onboardingFlowLatePrivacyPolicyView", flag(RF::onboardingFlowLatePrivacyPolicyView())}};
         }},
        {"firstRunSetup_v7_3_6", [] {
             return QVariantMap{{"shouldShowProfilesOnboarding", flag(RF::shouldShowProfilesOnboarding())},
                                {"firebase_local_notification_ids", localNotificationIds()}};
         }},
        {"firstRunSetup_v7_3_7", [] {
             // Stored as tab names, not raw numbers, so an unknown type is recorded as "NA".
             return QVariantMap{{"firstTabBarItemType", tabName(RF::firstTabBarItem())},
                                {"secondTabBarItemType", tabName(RF::secondTabBarItem())}};
         }},
        {"firstRunSetup_v7_3_8", [] {
             return QVariantMap{{"shouldShowProfilesOnboardingInsideMainOnboarding",
                                 flag(RF::shouldShowProfilesOnboardingInsideMainOnboarding())}};
         }},
        {"firstRunSetup_v8_0_1", [] {
             return QVariantMap{
                 {"interruptOnboardingAlpha", RF::interruptOnboardingAlpha()},
                 {"should_show_profiles_onboarding_init_view", flag(RF::shouldShowProfilesOnboardingInitView())},
                 {"should_show_remove_all_records_button", flag(RF::shouldShowRemoveAllRecordsButton())}};
         }},
        {"firstRunSetup_v8_0_2", [] {
             return QVariantMap{{"shouldShowBlogPostSegmentation", flag(RF::shouldShowBlogPostSegmentation())},
                                {"pushwooshLogicEnabled", flag(RF::pushwooshLogicEnabled())}};
         }},
        {"firstRunSetup_v8_1_1",
         [] { return QVariantMap{{"forceMainFeatureAnimation", flag(RF::forceMainFeatureAnimation())}}; }},
        {"firstRunSetup_v8_1_3", [] { return QVariantMap{{"articlePushFullScreen", flag(RF::articlePushFullScreen())}}; }},
        {"firstRunSetup_v8_1_3_1", [] {
             return QVariantMap{
                 {"showFirstSelectedArticleAfterOnboarding", flag(RF::showFirstSelectedArticleAfterOnboarding())}};
         }},
        {"firstRunSetup_v8_1_5", [] {
             return QVariantMap{{"headphonesAdaptationLogicEnabled", flag(RF::headphonesAdaptationLogicEnabled())}};
         }},
        {"firstRunSetup_v8_2",
         [] { return QVariantMap{{"soundTypeDetectionEnabled", flag(RF::soundTypeDetectionEnabled())}}; }},
        {"firstRunSetup_v8_2_2", [] { return QVariantMap{{"extendedCSVEnabled", flag(RF::extendedCSVEnabled())}}; }},
        {"firstRunSetup_v8_3_2", [] {
             return QVariantMap{{"shouldShowSpectrumPopup", flag(RF::shouldShowSpectrumPopup())},
                                {"shouldShowChooseGaugeOnGaugeTap", flag(RF::shouldShowChooseGaugeOnGaugeTap())}};
         }},
        {"firstRunSetup_v8_3_3", [] { return QVariantMap{{"useLogicWithoutCrash", flag(RF::useLogicWithoutCrash())}}; }},
        {"firstRunSetup_v8_3_5", [] { return QVariantMap{{"noiseReportQRCodeData", RF::noiseReportQRCodeData()}}; }},
    };
    return steps;
}

/// The steps after the first write of the file, in order.
const std::vector<Step>& stepsAfterFirstWrite()
{
    // These properties reach the file only through the second save in
    // fireFirstSetupFirebaseParams().
    static const std::vector<Step> steps = {
        {"firstRunSetup_v8_3_6", [] { return QVariantMap{{"firebaseExperimentId", RF::firebaseExperimentId()}}; }},
        {"firstRunSetup_v9_0", [] {
             return QVariantMap{{"shouldShowPushWarningScreen", flag(RF::shouldShowPushWarningScreen())},
                                {"askForReviewAfterPdfShare", flag(RF::askForReviewAfterPdfShare())}};
         }},
    };
    return steps;
}

void runSteps(const std::vector<Step>& steps, QVariantMap& fileDictionary)
{
    // Each properties function is called even when its key was already consumed, so it reads the
    // current remote values on every run.
    for (const Step& step : steps)
        snmFirstStartProcessor::setNewProperties(step.properties(), QString::fromLatin1(step.onceOnlyKey), fileDictionary);
}

}  // namespace

void snmFirstStartProcessor::fireFirstSetupFirebaseParams()
{
    const QString path = userPropertiesFilePath();
    // Starting from the stored dictionary keeps every value recorded by earlier runs, since the
    // merge never replaces a name that is already present.
    QVariantMap fileDictionary = PlistFile::dictionaryWithPlistFileAtPath(path);
    runSteps(stepsBeforeFirstWrite(), fileDictionary);
    // This first save persists the earlier steps before the later steps are computed.
    PlistFile::saveToPlistFileAtPath(fileDictionary, path);
    runSteps(stepsAfterFirstWrite(), fileDictionary);
    PlistFile::saveToPlistFileAtPath(fileDictionary, path);
    // The file is attached after its final save, so the attachment holds both lists of steps.
    IssueReportService::shared().addFileAttachment(path);
    // Runs on every call but acts only once, under its own "firstRunAmplitude" key.
    fireFirstStartExecution();
}

void snmFirstStartProcessor::setNewProperties(const QVariantMap& properties, const QString& onceOnlyKey,
                                              QVariantMap& fileDictionary)
{
    // The batch goes to the facade only when the Utils check reports the key as first seen; later
    // runs skip it.
    if (Utils::checkIfFirstTimeAndPutKeyIfSo(onceOnlyKey))
        snmEventTracer::setAmplitudeUserProperties(properties);
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        // An existing name is never overwritten. If the file holds "locale" = "en" and the remote
        // value is now "de", the file keeps "en".
        if (!fileDictionary.contains(it.key()))
            fileDictionary.insert(it.key(), it.value());
    }
}

void snmFirstStartProcessor::fireFirstStartExecution()
{
    if (!Utils::checkIfFirstTimeAndPutKeyIfSo(QStringLiteral("firstRunAmplitude")))
        return;
    const QDate today = QDate::currentDate();
    const QString unknown = QStringLiteral("Unknown");
    // The cohort values are numbers: the ISO week (1 to 53), the day of the year (1 to 366) and
    // the month (1 to 12).
    snmEventTracer::setAmplitudeUserProperties({
        {QStringLiteral("cohortWeek"), today.weekNumber()},
        {QStringLiteral("cohortDay"), today.dayOfYear()},
        {QStringLiteral("cohortMonth"), today.month()},
        {QStringLiteral("permPush"), unknown},
        {QStringLiteral("permCamera"), unknown},
        {QStringLiteral("permLocation"), unknown},
        {QStringLiteral("permMicrophone"), unknown},
        {QStringLiteral("Segment"), unknown},
    });
    // The event is sent after the cohort properties are set.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("First run"));
}

QString snmFirstStartProcessor::userPropertiesFilePath()
{
    // The path is plain concatenation with "/", and the file name is fixed.
    return FileSystem::documentsDirectory() + QStringLiteral("/userProperties.plist");
}
