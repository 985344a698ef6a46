/*
 * Builds and drives the settings table: buildSections() turns stored defaults and remote flags
 * into a list of Section values holding Row records, and the table data-source and delegate
 * methods read only that cached list through rowAt(). reloadSections() rebuilds the list and
 * reloads the table, on appearance and from setupSchemeDependentUI(), so switch states and
 * computed titles stay current. Selection dispatches on each row's RowId rather than its position,
 * opening registered scenes, browser pages, alerts or the camera overlay. Callbacks that may
 * outlive the screen hold a QPointer and do nothing once it is gone.
 */
#include "shell/snmRealSettingsViewController.h"

#include <QPointer>

#include "services/AppVersionService.h"
#include "shell/FeedbackPrompt.h"
#include "shell/InAppBrowser.h"
#include "shell/InformationDialog.h"
#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "shell/SettingsRedirect.h"
#include "shell/SettingsSectionHeader.h"
#include "services/Utils.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmEventTracer.h"
#include "shell/snmSelectAutosaveTimeTableViewController.h"
#include "shell/snmSpeedSelectControllerViewController.h"
#include "shell/snmTableViewCellWithSwitcher.h"
#include "engine/recorder/RecorderWrapper.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "platform/registry/RegisteredAccessor.h"
#include "shell/InputProfileScreens.h"
#include "ui/ColorPalette.h"
#include "ui/NativeUniversalLoadingView.h"
#include "ui/PBAppearance.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"

namespace {

// Header heights for sections with and without a title; kSmallestVersionFooter is the floor for
// the version footer's height when the bottom safe-area inset is 5 or less.
constexpr int kHeaderWithTitle = 55;
constexpr int kHeaderWithoutTitle = 33;
constexpr int kSmallestVersionFooter = 18;
// Tab item types of the bottom bar that the settings rows would repeat.
constexpr int kDosimeterTabItem = 1;
constexpr int kVideoOverlayTabItem = 2;
constexpr int kFeedTabItem = 5;

// True when either of the two remotely configured bottom-bar slots holds itemType; the matching
// settings row is then hidden, so the entry is not offered in both places.
bool tabBarOffers(int itemType)
{
    return RemoteFeatureFlags::firstTabBarItem() == itemType || RemoteFeatureFlags::secondTabBarItem() == itemType;
}

// Bottom safe-area inset of the key window, or 0 when there is no key window; it sizes the version
// footer.
int bottomSafeAreaInset()
{
    const Window* window = Window::keyWindow();
    return window ? window->safeAreaInsets().bottom() : 0;
}

}  // namespace

// The factory builds the screen with no profile function, so the remote flag decides which
// calibration row shows.
void snmRealSettingsViewController::registerScene()
{
    FeatureScreens::registerScene(FeatureScreens::kSettings, [] { return new snmRealSettingsViewController; });
}

// An absent key gives an empty title rather than a default. A stored 200 gives the localised
// "Fast", 500 gives "Slow", and any other value, such as 350, gives "350ms".
QString snmRealSettingsViewController::responseTimeText()
{
    const QString key = QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS");
    UserDefaults& store = UserDefaults::standard();
    if (!store.objectForKey(key).isValid())
        return {};
    const qint64 milliseconds = store.integerForKey(key);
    if (milliseconds == 200)
        return localised(QStringLiteral("Fast"));
    if (milliseconds == 500)
        return localised(QStringLiteral("Slow"));
    return QStringLiteral("%1ms").arg(milliseconds);
}

// An absent key counts as 30 minutes; a stored 10 gives the localised prefix, then "10", then the
// localised "min.".
QString snmRealSettingsViewController::autoSaveTitle()
{
    const QString key = QStringLiteral("AUTO_SAVE_TIME");
    UserDefaults& store = UserDefaults::standard();
    const qint64 minutes = store.objectForKey(key).isValid() ? store.integerForKey(key) : 30;
    return localised(QStringLiteral("Auto-save 30 min")) + QString::number(minutes) + localised(QStringLiteral("min."));
}

QString snmRealSettingsViewController::versionLine()
{
    const AppVersionService& version = AppVersionService::sharedInstance();
    return QStringLiteral("version-%1   build-%2").arg(version.currentVersionNumber(), version.currentBuildNumber());
}

// An empty function falls back to RemoteFeatureFlags::micProfilesLogicEnabled, so
// microphoneProfilesOn_ is callable whenever buildSections() runs.
snmRealSettingsViewController::snmRealSettingsViewController(std::function<bool()> microphoneProfilesOn, QObject* parent)
    : ViewController(parent),
      microphoneProfilesOn_(microphoneProfilesOn ? std::move(microphoneProfilesOn) : &RemoteFeatureFlags::micProfilesLogicEnabled)
{
}

// Relies on loadView() having installed a TableView as the view; the static_cast does not check
// the type.
TableView* snmRealSettingsViewController::tableView() const
{
    return static_cast<TableView*>(const_cast<snmRealSettingsViewController*>(this)->view());
}

// The controller is both data source and delegate, so every table query is answered from
// sections_.
void snmRealSettingsViewController::loadView()
{
    auto* table = new TableView;
    table->setDataSource(this);
    table->setDelegate(this);
    table->setRowHeight(kRowHeight);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // scrolls by wheel and drag, as the phone's list
    setView(table);
}

// observeColorScheme registers this screen for scheme changes; setupSchemeDependentUI() is the
// override that rebuilds the rows for them.
void snmRealSettingsViewController::viewDidLoad()
{
    snmEventTracer::addEvent(QStringLiteral("Settings screen"));
    snmEventTracer::addEvent(QStringLiteral("Settings_Screen"));
    setTitle(localised(QStringLiteral("Settings")));
    navigationItem().setTitle(title());
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(tableView()->widget(), ColorPalette::defaultBackground());
    ScreenSchemeRefresh::observeColorScheme(this);
}

// Rebuilding before the screen shows lets the switches and the response-time and auto-save titles
// pick up values changed on pushed screens, such as the auto-save list. When the remote flag asks,
// a running recording is stopped on entry.
void snmRealSettingsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    reloadSections();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    if (RemoteFeatureFlags::stopRecordingOnSettingOpen())
        RecorderWrapper::recorderObject().stopRecording();
}

int snmRealSettingsViewController::preferredStatusBarStyle() const
{
    return PBAppearance::appearance().preferredStatusBarStyle();
}

void snmRealSettingsViewController::setupSchemeDependentUI()
{
    reloadSections();
}

void snmRealSettingsViewController::reloadSections()
{
    sections_ = buildSections();
    tableView()->reloadData();
}

// Rows whose feature is off stay in the list with hidden set, so section and row positions do not
// shift with the flags. The profiles flag is read once so the microphone-profiles and calibration
// rows use the same answer: exactly one of the two is visible.
QList<snmRealSettingsViewController::Section> snmRealSettingsViewController::buildSections() const
{
    const bool profiles = microphoneProfilesOn_();
    // Helper that localises the title key and wraps the glyph code in a QChar; accessory and
    // hidden default to none and false.
    const auto row = [](RowId id, const QString& titleKey, char16_t glyph, Accessory accessory = Accessory::None,
                        bool hidden = false) { return Row{id, localised(titleKey), QChar(glyph), accessory, hidden}; };
    QList<Section> sections;
    sections.append({{}, kHeaderWithoutTitle,
                     {row(RowId::RateApp, QStringLiteral("Rate App"), 0xF141), row(RowId::Feedback, QStringLiteral("Feedback"), 0xF11F)}});
    // The health store is local, so the export is offered on every device, tablets included.
    sections.append({localised(QStringLiteral("exportTitle")), kHeaderWithTitle,
                     {row(RowId::HealthExport, QStringLiteral("exportRow"), 0xF314, Accessory::Switch)}});
    sections.append({{}, kHeaderWithoutTitle,
                     {row(RowId::LosslessRecording, QStringLiteral("lossless_recording"), 0xF461, Accessory::Switch)}});
    sections.append({localised(QStringLiteral("CALIBRATION")).toUpper(), kHeaderWithTitle,
                     {row(RowId::MicrophoneProfiles, QStringLiteral("tab_bar.microphone_profiles"), 0xF4A7, Accessory::Disclosure, !profiles)}});
    // Each row here is hidden when the bottom bar already offers its item type; with the feed in a
    // tab slot, the feed row gets height 0.
    sections.append({{}, kHeaderWithoutTitle,
                     {row(RowId::Feed, QStringLiteral("Feed"), 0xF391, Accessory::Disclosure, tabBarOffers(kFeedTabItem)),
                      row(RowId::Dosimeter, QStringLiteral("Dosimeter"), 0xF4CE, Accessory::Disclosure, tabBarOffers(kDosimeterTabItem)),
                      row(RowId::VideoOverlay, QStringLiteral("VideoSwitcher"), 0xF118, Accessory::Disclosure,
                          tabBarOffers(kVideoOverlayTabItem))}});
    // Calibration is hidden when profiles are on, the reverse of the MicrophoneProfiles row above.
    Section settings{localised(QStringLiteral("SETTINGS")), kHeaderWithTitle,
                     {row(RowId::Calibration, QStringLiteral("CALIBRATION"), 0xF4A7, Accessory::Disclosure, profiles),
                      row(RowId::AutoStart, QStringLiteral("Auto-start on launch"), 0xF362, Accessory::Switch),
                      row(RowId::Background, QStringLiteral("Run in background"), 0xF459, Accessory::Switch),
                      row(RowId::Notifications, QStringLiteral("settings.notifications"), 0xF39B, Accessory::Switch),
                      row(RowId::AutoSave, QString(), 0xF41F, Accessory::Switch),
                      row(RowId::ResetDose, QStringLiteral("Reset daily noise dose"), 0xF3B1),
                      row(RowId::Theme, QStringLiteral("whiteTheme"), 0xF275, Accessory::Switch)}};
    // Index 4 is the AutoSave row in the list above; its title is computed rather than localised
    // from a key, so reordering these rows means changing this index.
    settings.rows[4].title = autoSaveTitle();
    sections.append(settings);
    sections.append({localised(QStringLiteral("settings.interface")), kHeaderWithTitle,
                     {row(RowId::ChooseGauge, QStringLiteral("settings.choose_gauge"), 0xF2B3, Accessory::Disclosure),
                      row(RowId::ChooseIcon, QStringLiteral("settings.choose_icon"), 0xF12D, Accessory::Disclosure)}});
    Section responseTime{localised(QStringLiteral("RESPONSE TIME")), kHeaderWithTitle,
                         {row(RowId::ResponseTime, QString(), 0xF3B3)}};
    // As with auto-save, the response-time title is filled in after construction from the stored
    // value and is empty when nothing is stored.
    responseTime.rows[0].title = responseTimeText();
    sections.append(responseTime);
    sections.append({{}, kHeaderWithoutTitle, {row(RowId::Help, QStringLiteral("HELP"), 0xF143)}});
    sections.append({{}, kHeaderWithoutTitle,
                     {row(RowId::Privacy, QStringLiteral("Privacy policy"), 0xF12F), row(RowId::Terms, QStringLiteral("Terms of use"), 0xF127),
                      row(RowId::Disclaimer, QStringLiteral("Disclaimer"), 0xF12F)}});
    // The version line is carried as the header of a row-less final section. Its height is the
    // safe-area inset when above 5, else 18: an inset of 34 gives 34, an inset of 0 gives 18.
    const int inset = bottomSafeAreaInset();
    Section version{versionLine(), double(inset > 5 ? inset : kSmallestVersionFooter), {}};
    version.versionFooter = true;
    sections.append(version);
    return sections;
}

// Returns null for any index outside the cached sections, so callers treat stale or foreign index
// paths as absent.
const snmRealSettingsViewController::Row* snmRealSettingsViewController::rowAt(const IndexPath& indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= sections_.size())
        return nullptr;
    const QList<Row>& rows = sections_[indexPath.section].rows;
    return indexPath.row >= 0 && indexPath.row < rows.size() ? &rows[indexPath.row] : nullptr;
}

// Compares the localised titles and returns the first match in table order; computed titles such
// as the auto-save row match only their current text.
std::optional<IndexPath> snmRealSettingsViewController::indexPathOfRowTitled(const QString& title) const
{
    for (int section = 0; section < sections_.size(); ++section)
        for (int row = 0; row < sections_[section].rows.size(); ++row)
            if (sections_[section].rows[row].title == title)
                return IndexPath{section, row};
    return std::nullopt;
}

int snmRealSettingsViewController::numberOfSectionsInTableView(TableView*)
{
    return int(sections_.size());
}

int snmRealSettingsViewController::numberOfRowsInSection(TableView*, int section)
{
    return section >= 0 && section < sections_.size() ? int(sections_[section].rows.size()) : 0;
}

// Out-of-range paths get an empty plain cell. Switch rows get a switch cell set up per RowId; all
// others get a settings cell with a disclosure indicator only for Disclosure rows. A new cell is
// created on each call.
TableViewCell* snmRealSettingsViewController::cellForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const Row* row = rowAt(indexPath);
    if (!row)
        return new TableViewCell;
    if (row->accessory == Accessory::Switch) {
        auto* cell = new snmTableViewCellWithSwitcher;
        cell->setupCellwithTitle(row->title, QString(row->glyph));
        prepareSwitch(cell, row->id);
        return cell;
    }
    auto* cell = new snmSettingsTableViewCell;
    cell->setupCellwithTitle(row->title, QString(row->glyph));
    cell->setShowsDisclosureIndicator(row->accessory == Accessory::Disclosure);
    return cell;
}

// Chooses the switch setup for each switch row; ids without a switch fall to default and leave the
// cell as it is.
void snmRealSettingsViewController::prepareSwitch(snmTableViewCellWithSwitcher* cell, RowId id) const
{
    switch (id) {
    case RowId::HealthExport:
        cell->prepareAndShowSwitchForHealthApp();
        break;
    case RowId::LosslessRecording:
        cell->prepareAndShowSwitchForLosslessRecording();
        break;
    case RowId::AutoStart:
        cell->prepareAndShowSwitch();
        break;
    case RowId::Background:
        cell->prepareAndShowSwitchForBackground();
        break;
    case RowId::AutoSave:
        cell->prepareAndShowSwitchForAutoSave();
        break;
    case RowId::Theme:
        cell->prepareAndShowSwitchForThemeSelection();
        break;
    case RowId::Notifications:
        cell->prepareAndShowSwitchForNotifications();
        break;
    default:
        break;
    }
}

// Hidden rows and out-of-range paths get height 0, which is how a hidden row keeps its place
// without showing.
double snmRealSettingsViewController::heightForRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const Row* row = rowAt(indexPath);
    return row && !row->hidden ? kRowHeight : 0;
}

double snmRealSettingsViewController::heightForHeaderInSection(TableView*, int section)
{
    return section >= 0 && section < sections_.size() ? sections_[section].headerHeight : 0;
}

// No header widget for sections out of range or with zero height. The version section is drawn as
// a footer-style widget, the others as titled or blank headers, each as wide as the viewport.
QWidget* snmRealSettingsViewController::viewForHeaderInSection(TableView* table, int section)
{
    if (section < 0 || section >= sections_.size() || sections_[section].headerHeight <= 0)
        return nullptr;
    const Section& header = sections_[section];
    const int width = table->viewport()->width();
    if (header.versionFooter)
        return SettingsSectionHeader::makeVersionFooter(header.header, width, int(header.headerHeight));
    return SettingsSectionHeader::make(header.header, width, int(header.headerHeight));
}

// Hidden rows are ignored even if hit at height 0. Dispatch is by RowId, so reordering sections
// does not change what a row does. The health-export and lossless-recording rows show an
// explanation, while the listed switch rows at the end do nothing on selection.
void snmRealSettingsViewController::didSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const Row* row = rowAt(indexPath);
    if (!row || row->hidden)
        return;
    switch (row->id) {
    case RowId::RateApp:
        rateApp();
        break;
    case RowId::Feedback:
        snmEventTracer::addEvent(QStringLiteral("Feedback"));
        FeedbackPrompt::present(this);
        break;
    case RowId::HealthExport:
        showInfoAboutHealthAppExport();
        break;
    case RowId::LosslessRecording:
        showInfoAboutLosslessRecording();
        break;
    case RowId::MicrophoneProfiles:
        if (InputProfileScreens* profiles = RegisteredAccessor<InputProfileScreens>::get())
            profiles->openInputsView(this, QStringLiteral("settings"));
        break;
    case RowId::Feed:
        snmEventTracer::addEvent(QStringLiteral("open_external_feed"));
        InAppBrowser::openConfiguredPage(this, InAppBrowser::kArticlesPageKey);
        break;
    case RowId::Dosimeter:
        pushScene(FeatureScreens::kDosimeter);
        break;
    case RowId::VideoOverlay:
        openCameraOverlay();
        break;
    case RowId::Calibration:
        pushScene(FeatureScreens::kCalibration);
        break;
    case RowId::AutoSave:
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new snmSelectAutosaveTimeTableViewController, true);
        break;
    case RowId::ResetDose:
        confirmDailyNoiseDoseReset();
        break;
    case RowId::ChooseGauge:
        pushScene(FeatureScreens::kGaugeChooser);
        break;
    case RowId::ChooseIcon:
        pushScene(FeatureScreens::kAppIconChooser);
        break;
    case RowId::ResponseTime:
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(new snmSpeedSelectControllerViewController, true);
        break;
    case RowId::Help:
        pushScene(FeatureScreens::kSettingsHelp);
        break;
    case RowId::Privacy:
        snmEventTracer::addEvent(QStringLiteral("PrivacyOpen"));
        InAppBrowser::openPrivacyPolicy(this);
        break;
    case RowId::Terms:
        snmEventTracer::addEvent(QStringLiteral("TermsOpen"));
        InAppBrowser::openTermsOfUser(this);
        break;
    case RowId::Disclaimer:
        snmEventTracer::addEvent(QStringLiteral("DisclaimerOpen"));
        InAppBrowser::openShippedPage(this, QStringLiteral("disclaimerURL"));
        break;
    case RowId::AutoStart:
    case RowId::Background:
    case RowId::Notifications:
    case RowId::Theme:
        break;  // their switches act
    }
}

// Does nothing when the scene has no registered factory. Pushes on the navigation stack when there
// is one, otherwise presents modally.
void snmRealSettingsViewController::pushScene(const FeatureScreens::Scene& scene)
{
    ViewController* screen = FeatureScreens::instantiate(scene);
    if (!screen)
        return;  // logged by the table
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        presentViewController(screen, true);
}

// The direct link is taken only when the remote flag is on and a review page is configured;
// otherwise the store review dialog is requested.
void snmRealSettingsViewController::rateApp()
{
    snmEventTracer::addEvent(QStringLiteral("Review_from_settings"));
    // A desktop has no store: the direct link is the review page the user configured; without
    // one, the store's dialog (the same one "Rate Us" in Help shows) says rating is not available.
    if (RemoteFeatureFlags::useDirectLink() && !InAppBrowser::configuredPage(InAppBrowser::kWriteReviewPageKey).isEmpty()) {
        InAppBrowser::openConfiguredPage(this, InAppBrowser::kWriteReviewPageKey);
        snmEventTracer::addEvent(QStringLiteral("Write review"));
        return;
    }
    StoreReviewController::requestReviewByUser();
}

// Logs the popup event, then checks camera permission. Both outcomes are posted to the main queue
// and hold a QPointer, so nothing happens if this screen has been destroyed meanwhile.
void snmRealSettingsViewController::openCameraOverlay()
{
    snmEventTracer::addAmplitudeEvent(QStringLiteral("\u0421amera access popup"), {{QStringLiteral("source"), QStringLiteral("settings")}});
    QPointer<snmRealSettingsViewController> self(this);
    Utils::checkCameraPermissionsWithAuthorizedBlock(
        [self] {
            MainQueue::async([self] {
                if (!self)
                    return;
                // When the overlay scene is not registered, neither the loading view nor the
                // recording is started.
                ViewController* overlay = FeatureScreens::instantiate(FeatureScreens::kVideoOverlay);
                if (!overlay)
                    return;  // logged by the table
                // The loading view and recording start before the overlay is presented full
                // screen.
                NativeUniversalLoadingView::showLoadingView();
                RecorderWrapper::recorderObject().startRecording();
                overlay->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
                self->presentViewController(overlay, true);
            });
        },
        [self] {
            // On denied permission the user is sent to the app settings with the localised
            // explanation.
            MainQueue::async([self] {
                if (self)
                    SettingsRedirect::sendUserToAppSettingsWithText(localised(QStringLiteral("noCameraPermissions")), self.data());
            });
        });
}

void snmRealSettingsViewController::confirmDailyNoiseDoseReset()
{
    // The day's dose cannot be brought back: a stray click must not lose it.
    auto* question = new AlertController(localised(QStringLiteral("settings.reset_dose.title")),
                                         localised(QStringLiteral("settings.reset_dose.message")), AlertController::Style::Alert);
    // Cancel has no handler and only dismisses; just the destructive action calls
    // resetDailyNoiseDose().
    question->addAction({localised(QStringLiteral("Cancel")), AlertAction::Style::Cancel, {}});
    QPointer<snmRealSettingsViewController> self(this);
    question->addAction({localised(QStringLiteral("settings.reset_dose.confirm")), AlertAction::Style::Destructive,
                         [self](const AlertAction&) {
                             if (self)
                                 self->resetDailyNoiseDose();
                         }});
    presentViewController(question, true);
}

// The reset is left to whatever observes the posted name; this method only posts it, then shows a
// confirmation dialog after registering this view with InformationDialog.
void snmRealSettingsViewController::resetDailyNoiseDose()
{
    NotificationCenter::defaultCenter().post(QStringLiteral("forceUpdateStoredDataNotificationName"));
    InformationDialog::submitLastKnownController(view());
    InformationDialog::showDialogWithoutTitileWithMessage(localised(QStringLiteral("Daily noise dose has been successfully reset")));
}

void snmRealSettingsViewController::showInfoAboutHealthAppExport()
{
    showInformation(localised(QStringLiteral("exportExplanation")), QStringLiteral("iOSForHealthAppNotAvailable"));
}

void snmRealSettingsViewController::showInfoAboutLosslessRecording()
{
    showInformation(localised(QStringLiteral("lossless_recording.description")), QStringLiteral("HelpLosslessRecording"));
}

// Presents on the frontmost controller, falling back to this screen when none is found, so the
// alert appears even when another screen is in front. okEvent is logged only when Ok is tapped.
void snmRealSettingsViewController::showInformation(const QString& message, const QString& okEvent)
{
    ViewController* front = ViewControllerLookup::currentViewController();
    if (!front)
        front = this;
    auto* alert = new AlertController(QString(), message, AlertController::Style::Alert);
    alert->addAction({QStringLiteral("Ok"), AlertAction::Style::Default, [okEvent](const AlertAction&) { snmEventTracer::addEvent(okEvent); }});
    front->presentViewController(alert, true);
}
