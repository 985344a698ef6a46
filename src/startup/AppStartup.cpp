#include "startup/AppStartup.h"

#include <QGuiApplication>
#include <QPointer>

#include "shell/AlternateAppIcons.h"
#include "shell/DeviceRotationMenu.h"
#include "shell/DeviceWindow.h"
#include "services/EventTracerAnalytics.h"
#include "startup/DesktopLaunchServices.h"
#include "startup/LaunchTimeline.h"
#include "startup/MeasuringStartup.h"
#include "shell/MicrophoneDeniedAlert.h"
#include "shell/NoAudioBanner.h"
#include "shell/NotificationPermissionAlert.h"
#include "shell/PopupNotificationViewController.h"
#include "shell/RecordPermissionAuthority.h"
#include "services/RemoteFeatureFlags.h"
#include "services/Utils.h"
#include "shell/snmAppDelegate.h"
#include "shell/snmNavigationController.h"
#include "shell/snmPushNotificationService.h"
#include "shell/snmRealSettingsViewController.h"
#include "content/AEProductController.h"
#include "content/ArticlePopupPresenter.h"
#include "content/ContentScenes.h"
#include "dosimeter/DosimeterStartup.h"
#include "engine/inputs/DeviceInputsService.h"
#include "hearing/HearingStartup.h"
#include "meter/MeterScenes.h"
#include "onboarding/OnboardingScenes.h"
#include "records/RecordsStartup.h"
#include "platform/audio/AudioConnectionWarmUp.h"
#include "platform/audio/AudioSession.h"
#include "platform/cloud/CloudCollectionQuery.h"
#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/issuereport/IssueReportService.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/Window.h"
#include "profiles/ProfilesScenes.h"
#include "spectrum/SpectrumScenes.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableView.h"
#include "ui/RefreshColorScheme.h"

namespace {

// The shell's services that lower folders reach through their own hooks.
void registerShellServices()
{
    snmAppDelegate::setLaunchServicesMaker([] { return std::make_unique<DesktopLaunchServices>(); });
    MeasurementAnalytics::registerAnalytics(std::make_shared<EventTracerAnalytics>());
    DeviceInputsService::setFeatureSwitch(&RemoteFeatureFlags::micProfilesLogicEnabled);
    DeviceInputsService::setInformationPresenter(&InformationMessage::show);
    DeviceInputsService::sharedService();  // watches the audio routes from launch on
    PopupNotificationViewController::registerScene();
    snmRealSettingsViewController::registerScene();
    UserNotificationCenter::setAuthorizationPrompt(std::make_shared<NotificationPermissionAlert>());
    snmNavigationController::setArticlePopupService(std::make_shared<ArticlePopupPresenter>());
    BlogArticleNotificationModel::setArticleTitleLoader(std::make_shared<HtmlArticleTitleLoader>());
    CloudCollectionQuery::setShared(std::make_shared<SqliteCloudDocumentStore>());  // the articles feed's source
    RemoteFeatureFlags::setCrossPromotionController(AEProductController::sharedPointer());
    snmPushNotificationService::setStorePageOpener(&AEProductController::showStorePageOfApp);
    // One authority answers the app's permission checks and every start of measuring, so both
    // put the same microphone question.
    const auto permissions = std::make_shared<RecordPermissionAuthority>();
    Utils::setPermissionAuthority(permissions);
    RecordPermissionQuestion::registerQuestion(permissions);
    // Without an audio server the app keeps running and says so.
    NotificationCenter::defaultCenter().addObserver(
        nullptr, AudioSession::InputUnavailableNotification,
        [](const Notification&) { InformationMessage::show(Localization::localizedString(QStringLiteral("audio.noInputAvailable"))); },
        NotificationCenter::Delivery::MainQueue);
    MicrophoneDeniedAlert::install();
    NoAudioBanner::install();
    // Made here, on the main thread, before any other thread can log into it.
    IssueReportService::shared();
}

}  // namespace

void AppStartup::registerComponents()
{
    MeasuringStartup::registerSharedServices();
    registerShellServices();
    PopupTableView::registerInterfaceFiles();
    MeterScenes::registerScenes();
    OnboardingScenes::registerScenes();
    ContentScenes::registerScenes();
    ProfilesScenes::registerScenes();
    SpectrumScenes::registerScenes();
    RecordsStartup::registerComponents();
    DosimeterStartup::registerComponents();
    HearingStartup::registerComponents();
}

namespace {
void showSchemeBackground(Window* window)
{
    // The window's own background shows wherever screens cross-fade (the reveal of the main
    // screen fades the last page out while the main screen fades in): the scheme's background,
    // not the toolkit's default light grey.
    RefreshColorScheme::setBackgroundColor(window, ColorPalette::defaultBackground());
    QPointer<Window> guard(window);
    NotificationCenter::defaultCenter().addObserver(window, QString::fromLatin1(PBAppearance::kColorSchemeDidChanged),
                                                    [guard](const Notification&) {
                                                        if (guard)
                                                            RefreshColorScheme::refreshColorScheme(guard);
                                                    });
}
}  // namespace

Window* AppStartup::launch()
{
    LaunchTimeline::mark("launch");
    // The audio server answers while the launch goes on, so that the capture started after the
    // splash does not wait for it on the main thread.
    AudioConnectionWarmUp::begin();
    registerComponents();
    LaunchTimeline::mark("components registered");
    AlternateAppIcons::restoreStoredIcon();
    auto* window = new Window();
    // Named outright: with no title of its own, Qt gives only _NET_WM_NAME the application's
    // name and leaves WM_NAME empty, which a window manager that reads it shows as "Untitled".
    window->setWindowTitle(QGuiApplication::applicationDisplayName());
    showSchemeBackground(window);
    DeviceWindow::bind(window);  // the window plays the current device from now on
    DeviceRotationMenu::install(window);
    LaunchTimeline::watchLaunchIn(window);
    snmAppDelegate::sharedDelegate().didFinishLaunching(window);
    LaunchTimeline::mark("launch sequence done");
    return window;
}
