// The main screen's tab items: the feature containers over the meter, the screens the other
// items open, and the one-time invitation to the hearing test.
#include <QLoggingCategory>
#include <QUrl>

#include "shell/InAppBrowser.h"
#include "shell/PopupNotificationViewController.h"
#include "services/FirstStartNotificationManager.h"
#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "services/RemoteFeatureFlags.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "shell/hmShowRating.h"
#include "shell/FeatureScreens.h"
#include "shell/SettingsRedirect.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenView.h"
#include "meter/snmMainViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/RegisteredAccessor.h"
#include "platform/views/NavigationController.h"
#include "shell/HearingTestStatus.h"

namespace {
const QString kInvitationShownKey = QStringLiteral("secondCheckForHearingTestFeature");
constexpr int kInvitationDelayMs = 3000;

// True when either remotely configured tab-bar slot carries itemType. setupFeatureContainers uses
// it to build the profiles screen (type 6) and the dosimeter screen (type 1) only when a slot will
// show them.
bool slotsHold(int itemType)
{
    return RemoteFeatureFlags::firstTabBarItem() == itemType || RemoteFeatureFlags::secondTabBarItem() == itemType;
}

// The container starts hidden and stays invisible until showOnly in userDidSelectTab shows it.
QWidget* makeContainer(QWidget* parent)
{
    auto* container = new QWidget(parent);
    container->hide();
    return container;
}

/// Puts `child`'s view into `container`, filling it, as a child screen of `parent`.
void embedChild(ViewController* parent, ViewController* child, QWidget* container)
{
    // The child is registered with the parent before its view moves in, and
    // didMoveToParentViewController comes only after the view is placed and shown.
    parent->addChildViewController(child);
    QWidget* childView = child->view();
    childView->setParent(container);
    // This geometry is only the starting size; layoutFeatureContainers resizes every direct child
    // along with its container.
    childView->setGeometry(container->rect());
    childView->show();
    child->didMoveToParentViewController(parent);
}

void bringTabBarToFront(MainScreenView* scene)
{
    // Called right after a container is raised. Raising both tab-bar widgets again keeps them
    // above the shown feature, with tbBottomView topmost.
    scene->animationTabBar->raise();
    scene->tbBottomView->raise();
}
/// Whether a hearing test result is stored.
bool hearingTestTaken()
{
    // A missing HearingTestStatus counts as no stored result.
    const HearingTestStatus* hearingTests = RegisteredAccessor<HearingTestStatus>::get();
    return hearingTests && hearingTests->hasStoredResults();
}

}  // namespace

void snmMainViewController::setupFeatureContainers()
{
    MainScreenView* s = scene();
    // All three containers are made whatever the slot flags say. A container whose screen is never
    // built stays empty and hidden.
    hearTestContainer_ = makeContainer(s);
    profilesContainer_ = makeContainer(s);
    dosimeterContainer_ = makeContainer(s);
    connect(s, &MainScreenView::didLayoutSubviews, this, &snmMainViewController::layoutFeatureContainers);
    // The layout runs once now for the scene's current size, and again on every didLayoutSubviews.
    layoutFeatureContainers();

    setupHearingTestTab();
    if (slotsHold(6))
        setupProfilesTab();
    if (slotsHold(1))
        setupDosimeterContainer();

    connect(btnRecords(), &QAbstractButton::clicked, this, &snmMainViewController::showRecords);
    connect(btnProfiles(), &QAbstractButton::clicked, this, &snmMainViewController::openInputsView);
}

void snmMainViewController::layoutFeatureContainers()
{
    MainScreenView* s = scene();
    // The clamp keeps the height from going negative. A tab bar whose top is at -10 gives a
    // zero-height area.
    const int tabBarTop = std::max(0, s->animationTabBar->geometry().top());
    // Example: in a 390x844 scene with the tab bar's top at 760, the hearing-test and profiles
    // containers become 390x760.
    const QRect aboveTabBar(0, 0, s->width(), tabBarTop);
    // The dosimeter runs under the tab bar and keeps its table clear of it itself.
    const QRect wholeScreen(0, 0, s->width(), s->height());
    for (QWidget* container : {hearTestContainer_.data(), profilesContainer_.data(), dosimeterContainer_.data()}) {
        if (!container)
            continue;
        container->setGeometry(container == dosimeterContainer_ ? wholeScreen : aboveTabBar);
        // Only direct children, the embedded screens' views, are stretched to the container;
        // deeper widgets are left to those screens.
        for (QWidget* child : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            child->setGeometry(container->rect());
    }
    // The inset is the strip covered by the tab bar: with the numbers above, 844 - 760 = 84.
    if (auto* dosimeter = dynamic_cast<DosimeterTabScreen*>(dosimeterScreen_.data()))
        dosimeter->setBottomContentInset(std::max(0, s->height() - tabBarTop));
    // The dashboard's top item height follows the scene's vTopDark, so it is updated on every
    // layout pass.
    if (auto* dashboard = dynamic_cast<HearingTestDashboardScreen*>(hearingTestDashboard_.data()))
        dashboard->setTopItemHeight(s->vTopDark->height());
}

void snmMainViewController::setupHearingTestTab()
{
    // The scene may come wrapped in a navigation stack. If nothing is made, hearingTestDashboard_
    // stays empty, and userShouldSelectTab then lets item 3 through without tracking or the
    // introduction.
    ViewController* stack = FeatureScreens::instantiate(FeatureScreens::kHearingTestDashboard);
    if (!stack)
        return;
    auto* navigation = qobject_cast<NavigationController*>(stack);
    // The content screen is kept for the casts in layout and selection, while the whole stack goes
    // into the container.
    hearingTestDashboard_ = navigation ? navigation->topViewController() : stack;
    embedChild(this, stack, hearTestContainer_);
}

void snmMainViewController::setupProfilesTab()
{
    profilesScreen_ = FeatureScreens::instantiate(FeatureScreens::kProfilesContainer);
    if (profilesScreen_)
        embedChild(this, profilesScreen_, profilesContainer_);
}

void snmMainViewController::setupDosimeterContainer()
{
    // Returns early if the dosimeter screen already exists, so repeated calls keep the first
    // screen.
    if (dosimeterScreen_)
        return;
    // The dosimeter's scene makes its dose store and hands it to the measurement controller.
    dosimeterScreen_ = FeatureScreens::instantiate(FeatureScreens::kDosimeter);
    if (dosimeterScreen_) {
        embedChild(this, dosimeterScreen_, dosimeterContainer_);
        // The pass in setupFeatureContainers ran before this screen existed, so it is laid out
        // again to receive its bottom inset.
        layoutFeatureContainers();
    }
}

// Returns whether the tab bar may select the item. Items 2, 4 and 5 only trigger an action and
// return false, so the current tab stays. Item 3 is let through only when there is no dashboard or
// a result is already stored. Otherwise it opens the introduction flow instead.
bool snmMainViewController::userShouldSelectTab(int itemType, bool userInteraction)
{
    Q_UNUSED(userInteraction)
    switch (itemType) {
    case 2:
        openVideoOverlay();
        return false;
    case 3: {
        if (!hearingTestDashboard_)
            return true;
        // The tracking below runs on every tap of item 3 while a dashboard exists, whether or not
        // the tab is then selected.
        FirstStartNotificationManager::removeHearingTestNotification();
        snmEventTracer::addEvent(QStringLiteral("HearingTestDashboard"));
        PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(
            PushwooshPostEventRequest::hearingTestStageLoadedKey(), QVariantMap{{QStringLiteral("stage_name"), QStringLiteral("main_tab_clicked")}}));
        PushwooshTrackingService::sharedService().addRequest(
            std::make_shared<PushwooshSetTagRequest>(QVariantMap{{PushwooshSetTagRequest::didTapHearingTest(), true}}));
        if (hearingTestTaken())
            return true;
        // When item 3 is already current, nothing is presented, and the answer is still false.
        if (navigationTabBar()->currentItemType() != 3) {
            if (ViewController* flow = FeatureScreens::instantiate(FeatureScreens::kHearingTestIntroduction)) {
                // Only a HearingTestFlow gets this controller as its hear-test delegate; any other
                // screen is presented without one.
                if (auto* hearingFlow = dynamic_cast<HearingTestFlow*>(flow))
                    hearingFlow->setHearTestDelegate(this);
                containmentRoot()->presentViewController(flow, true);
            }
        }
        return false;
    }
    case 4:
        openSettings();
        return false;
    case 5:
        snmEventTracer::addEvent(QStringLiteral("open_external_feed"));
        InAppBrowser::openConfiguredPage(this, InAppBrowser::kArticlesPageKey);
        return false;
    default:
        return true;
    }
}

// Shows the container that belongs to the item and hides the others. It returns dosimeterScreen_
// for item 1 and nullptr for every other item. Item 0 hides all three containers, and unknown
// types leave them as they are.
ViewController* snmMainViewController::userDidSelectTab(int itemType, bool userInteraction)
{
    MainScreenView* s = scene();
    ViewController* answer = nullptr;
    // Passing nullptr hides every container. A shown container is raised, then the tab bar is
    // raised over it.
    auto showOnly = [&](QWidget* shown) {
        for (QWidget* container : {hearTestContainer_.data(), profilesContainer_.data(), dosimeterContainer_.data()}) {
            if (container && container != shown)
                container->hide();
        }
        if (shown) {
            shown->show();
            shown->raise();
            bringTabBarToFront(s);
        }
    };
    switch (itemType) {
    case 0:
        showOnly(nullptr);
        break;
    case 1:
        showOnly(dosimeterContainer_);
        // The rating request and the tutorial video are offered only when the user selected the
        // tab, not when it was selected in code.
        if (auto* dosimeter = dynamic_cast<DosimeterTabScreen*>(dosimeterScreen_.data()); dosimeter && userInteraction) {
            dosimeter->showRatingRequestIfNeeded();
            dosimeter->showTutorialVideoIfNeeded();
        }
        snmEventTracer::addEvent(QStringLiteral("Dosimeter"));
        PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(
            PushwooshPostEventRequest::viewShownKey(), QVariantMap{{QStringLiteral("view_name"), QStringLiteral("dosimeter")}}));
        FirstStartNotificationManager::removeDosimeterNotification();
        answer = dosimeterScreen_;
        break;
    case 3:
        showOnly(hearTestContainer_);
        if (auto* dashboard = dynamic_cast<HearingTestDashboardScreen*>(hearingTestDashboard_.data()))
            dashboard->updateData();
        hmShowRating::showRatingDialogForKey(QStringLiteral("hearingTestDashboard"), 5);
        snmEventTracer::addEvent(QStringLiteral("Test dashboard"));
        break;
    case 6:
        showOnly(profilesContainer_);
        if (profilesScreen_) {
            // An unanimated begin/end appearance pair runs on each selection of item 6 for the
            // profiles screen, whose view was embedded earlier and is only revealed here.
            profilesScreen_->beginAppearanceTransition(true, false);
            profilesScreen_->endAppearanceTransition();
        }
        break;
    default:
        break;
    }
    // Runs after every selection, including unknown item types.
    addButtonToShowSpectrumHintIfNeeded();
    return answer;
}

void snmMainViewController::userDidFinishHearingTest()
{
    navigationTabBar()->selectBarItemWithType(3);
}

void snmMainViewController::showHearingTestPopupIfNeeded()
{
    UserDefaults& store = UserDefaults::standard();
    const bool shown = store.boolForKey(kInvitationShownKey);
    // The invitation needs the remote flag, a launch number of at least 2 and an unset stored
    // flag.
    if (!RemoteFeatureFlags::shouldShowHearingTestPopup() || snmEventTracer::launchNumber() < 2 || shown)
        return;
    // "HearingTestDashboard" is recorded whenever item 3 is tapped with a dashboard, so a user who
    // has opened it is never invited. The second event name is the one recorded just below.
    if (snmEventTracer::numberOfEventsInStack(QStringLiteral("HearingTestDashboard")) > 0 ||
        snmEventTracer::numberOfEventsInStack(QStringLiteral("CheckOutOurHearingTestNotification")) > 0)
        return;
    if (hearingTestTaken())
        return;
    snmEventTracer::addEvent(QStringLiteral("CheckOutOurHearingTestNotification"));
    // The event and the flag are written before the popup is scheduled. A later call therefore
    // queues no second invitation, even if this one is dropped because the controller is gone when
    // the delay ends.
    store.setBool(true, kInvitationShownKey);
    store.synchronize();
    auto handler = std::make_shared<AppNotificationHandler>();
    handler->popupTitle = Localization::localizedString(QStringLiteral("HearingTestPopupTitle"));
    handler->popupText = Localization::localizedString(QStringLiteral("HearingTestPopupText"));
    handler->closeButtonText = Localization::localizedString(QStringLiteral("HearingTestPopupCloseText"));
    handler->actionButtonText = Localization::localizedString(QStringLiteral("HearingTestPopupActionText"));
    handler->buttonsAxis = 1;
    // The weak pointer lets both the button action and the delayed block do nothing once the
    // controller is destroyed.
    QPointer<snmMainViewController> self(this);
    handler->buttonAction = [self] {
        if (self)
            self->navigationTabBar()->selectBarItemWithType(3);
    };
    // The handler is captured as a shared pointer, so it lives until the delayed block runs.
    MainQueue::after(kInvitationDelayMs, [self, handler] {
        if (self)
            PopupNotificationViewController::showNotificationWithHandler(handler);
    });
}

// The settings screen is pushed on this controller's navigation stack. Without a stack, the new
// screen has no owner and is deleted.
void snmMainViewController::openSettings()
{
    snmEventTracer::addEvent(QStringLiteral("Open_Settings_From_Main"));
    if (ViewController* settings = FeatureScreens::instantiate(FeatureScreens::kSettings)) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(settings, true);
        else
            delete settings;
    }
}

void snmMainViewController::openVideoOverlay()
{
    QPointer<snmMainViewController> self(this);
    // The first callback runs when camera access is authorized and the second when it is not. Each
    // one moves to the main queue and checks self before touching any screen.
    Utils::checkCameraPermissionsWithAuthorizedBlock(
        [self] {
            MainQueue::async([self] {
                if (!self)
                    return;
                if (ViewController* camera = FeatureScreens::instantiate(FeatureScreens::kVideoOverlay)) {
                    // The camera overlay is shown full screen, presented from containmentRoot
                    // rather than from this controller.
                    camera->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
                    self->containmentRoot()->presentViewController(camera, true);
                }
            });
        },
        [self] {
            MainQueue::async([self] {
                if (self)
                    SettingsRedirect::sendUserToAppSettingsWithText(Localization::localizedString(QStringLiteral("noCameraPermissions")), self.data());
            });
        });
}

void snmMainViewController::showRecords()
{
    // Same push-or-delete rule as openSettings.
    if (ViewController* records = FeatureScreens::instantiate(FeatureScreens::kRecords)) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(records, true);
        else
            delete records;
    }
}

void snmMainViewController::openInputsView()
{
    // The event is recorded before the screen is made, even if the instantiation then fails.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("profiles_table_opening"), {{QStringLiteral("source"), QStringLiteral("main_view_button")}});
    if (ViewController* profiles = FeatureScreens::instantiate(FeatureScreens::kProfilesList)) {
        if (NavigationController* navigation = navigationController())
            navigation->pushViewController(profiles, true);
        else
            delete profiles;
    }
}
