/*
 * A modally presented container for the hearing-test flow. hearTestInitialFlow() picks the first
 * scene not yet passed from stored flags and a remote switch, then gives that screen a Stop item.
 * While the container is shown, a single-shot timer switches microphone profiles off 1000 ms after
 * it starts to appear; starting to disappear cancels the timer and switches profiles back on. Both
 * ways out dismiss the container and let the spectrum control act again. As its own navigation
 * delegate it chooses a custom animator for each change and keeps the last one alive in animator_.
 */
#include "hearing/screens/flow/HearTestNavigationController.h"

#include <QLoggingCategory>

#include <algorithm>
#include <utility>

#include "services/RemoteFeatureFlags.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "hearing/HearingTestClock.h"
#include "hearing/HearingTestNotificationManager.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/screens/flow/HTIntroScreens.h"
#include "hearing/screens/flow/HTQuitePlaceTransitionAnimator.h"
#include "hearing/screens/flow/HTQuitePlaceViewController.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "hearing/screens/flow/HTShortTutorialViewController.h"
#include "hearing/screens/flow/HTTopStepBarTransitionAnimator.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/NavigationBar.h"
#include "platform/views/Storyboard.h"
#include "engine/services/InputProfileSelection.h"
#include "platform/registry/RegisteredAccessor.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"
#include "ui/ScreenSchemeRefresh.h"

Q_LOGGING_CATEGORY(lcHearTestContainer, "sonarium.hearing.container")

namespace {
/// Switches the microphone profiles off (and back on) around the hearing test.
void setProfilesIgnored(bool ignored)
{
    // When no InputProfileSelection is registered, the switch is skipped silently.
    if (InputProfileSelection* profiles = RegisteredAccessor<InputProfileSelection>::get())
        profiles->setIgnoreProfiles(ignored);
}
}  // namespace

HearTestNavigationController::HearTestNavigationController(ViewController* root, QObject* parent)
    : NavigationController(root, parent), openedAt_(HearingTestClock::now())
{
    ignoreProfilesTimer_.setSingleShot(true);
    ignoreProfilesTimer_.setInterval(kIgnoreProfilesDelayMs);
    // Fires once per start(); viewWillAppear restarts it and viewWillDisappear stops it.
    ignoreProfilesTimer_.callOnTimeout(this, [] { setProfilesIgnored(true); });
    // Setting itself as the navigation delegate is what routes each push and pop through
    // animationControllerForOperation.
    setDelegate(this);
}

HearTestNavigationController::~HearTestNavigationController()
{
    qCDebug(lcHearTestContainer) << "HearTestNavigationController Dealloc";
}

// The order of checks decides where the flow starts. Someone who passed the before-the-test page
// resumes at the quiet place even if the intro flag is also set. The remote adaptation switch
// matters only when neither flag is set.
QString HearTestNavigationController::initialSceneIdentifier()
{
    const UserDefaults& defaults = UserDefaults::standard();
    if (defaults.boolForKey(QString::fromLatin1(kWhyPassedKey)))
        return QString::fromLatin1(kQuietPlaceScene);
    if (defaults.boolForKey(QString::fromLatin1(kIntroPassedKey)))
        return QString::fromLatin1(kBeforeTestScene);
    if (RemoteFeatureFlags::headphonesAdaptationLogicEnabled())
        return QString::fromLatin1(kAdaptationIntroScene);
    return QString::fromLatin1(kIntroScene);
}

HearTestNavigationController* HearTestNavigationController::hearTestInitialFlow()
{
    // The repeat flag is set on every call, before the storyboard is looked up, so it is set even
    // when no container comes back.
    UserDefaults::standard().setBool(true, QString::fromLatin1(kRepeatPassedKey));
    const auto storyboard = Storyboard::storyboardWithName(QString::fromLatin1(kStoryboard));
    ViewController* first = storyboard ? storyboard->instantiateViewControllerWithIdentifier(initialSceneIdentifier()) : nullptr;
    if (!first) {
        qCWarning(lcHearTestContainer) << "No first screen for the hearing test:" << initialSceneIdentifier();
        return nullptr;
    }
    // The container is made with no QObject parent and handed to the caller to present.
    auto* container = new HearTestTransparentNavigationController(first);
    container->setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    Button* stop = HTScreenLayout::makeBarButton(QStringLiteral("closeLogo"));
    stop->setObjectName(QStringLiteral("stopButton"));
    QObject::connect(stop, &QAbstractButton::clicked, container, &HearTestNavigationController::closeHearingTest);
    // Only the first screen gets the Stop item; screens pushed later receive none from here.
    first->navigationItem().setLeftBarButtonWidget(stop);
    return container;
}

HearTestNavigationControllerDelegate* HearTestNavigationController::hearTestDelegate() const
{
    // A QObject delegate that is gone counts as none.
    if (delegateIsObject_ && !delegateObject_)
        return nullptr;
    // A delegate that is not a QObject is answered as stored, with no lifetime check.
    return delegate_;
}

void HearTestNavigationController::setHearTestDelegate(HearTestNavigationControllerDelegate* delegate)
{
    delegate_ = delegate;
    // When the delegate has a QObject base, the QPointer clears itself when that object is
    // destroyed. delegateIsObject_ remembers that a QObject was set, so a cleared pointer reads as
    // a vanished delegate rather than as a plain one.
    delegateObject_ = dynamic_cast<QObject*>(delegate);
    delegateIsObject_ = delegateObject_ != nullptr;
}

void HearTestNavigationController::closeHearingTest()
{
    dismissAndResumeCapture();
}

void HearTestNavigationController::userDidFinishTest()
{
    // A second call while the container goes away (a double tap) ends nothing more.
    if (std::exchange(finished_, true))
        return;
    HearTestNavigationControllerDelegate* delegate = hearTestDelegate();
    const auto& results = HearingTestsDataManager::sharedInstance().results();
    // Scans every stored result; any one dated at or after openedAt_ is enough. A result dated
    // before the container was made does not count, so a test stopped half-way tells no one.
    const bool storedResult = std::any_of(results.begin(), results.end(), [this](const HearingTestResult& result) {
        return result->testDate() >= openedAt_;
    });
    // Both the reminder and the callback need a delegate and a result. Otherwise the flow is only
    // dismissed.
    if (delegate && storedResult) {
        HearingTestNotificationManager::addHearingTestMonthReminderLocalNotification();
        delegate->userDidFinishHearingTest();
    }
    dismissAndResumeCapture();
}

void HearTestNavigationController::dismissAndResumeCapture()
{
    dismissViewControllerAnimated(true);
    // The spectrum object may be absent. When present, clearing stop-all-actions lets capture
    // react to audio-session events again.
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
        spectrum->setStopAllActions(false);
}

std::shared_ptr<AnimatedTransitioning> HearTestNavigationController::animationControllerForOperation(
    NavigationController*, NavigationOperation, ViewController* from, ViewController* to)
{
    // The quiet-place check is tested first and wins even though both of those screens may also
    // carry step bars.
    const bool intoQuietPlace = qobject_cast<HTBeforeTestViewController*>(from) && qobject_cast<HTQuitePlaceViewController*>(to);
    // Both screens must carry a step bar. Leaving the short tutorial is excluded, so that change
    // falls back to the built-in slide.
    const bool betweenStepBars = dynamic_cast<HTViewControllerWithTopStepBarProtocol*>(from)
                                 && dynamic_cast<HTViewControllerWithTopStepBarProtocol*>(to)
                                 && !qobject_cast<HTShortTutorialViewController*>(from);
    // animator_ holds the chosen animator for the length of the change. Each new change replaces
    // it, and null means the built-in slide.
    if (intoQuietPlace)
        animator_ = std::make_shared<HTQuitePlaceTransitionAnimator>();
    else if (betweenStepBars)
        animator_ = std::make_shared<HTTopStepBarTransitionAnimator>();
    else
        animator_ = nullptr;
    return animator_;
}

int HearTestNavigationController::preferredStatusBarStyle() const
{
    return int(PBAppearance::appearance().preferredStatusBarStyle());
}

void HearTestNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // The bar is styled at load and again on each colour-scheme change, through
    // setupSchemeDependentUI.
    styleBar();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void HearTestNavigationController::setupSchemeDependentUI()
{
    styleBar();
}

void HearTestNavigationController::styleBar()
{
    NavigationBar* bar = navigationBar();
    const QColor background = ColorPalette::defaultBackground().resolved();
    // The colours are set both as the bar tint and in the appearance record, so both ways of
    // drawing the bar show the same background and title colour.
    bar->setBarTintColor(background);
    bar->setTintColor(PaletteColor::named(QStringLiteral("headerTextColor")).resolved());
    NavigationBarAppearance appearance = bar->appearance();
    appearance.backgroundColor = background;
    appearance.titleColor = PaletteColor::named(QStringLiteral("headerTextColor")).resolved();
    bar->setAppearance(appearance);
}

void HearTestNavigationController::viewWillAppear(bool animated)
{
    NavigationController::viewWillAppear(animated);
    // Each appearance restarts the full delay, so a container that reappears within 1000 ms waits
    // anew.
    ignoreProfilesTimer_.start();
}

void HearTestNavigationController::viewWillDisappear(bool animated)
{
    NavigationController::viewWillDisappear(animated);
    // A container closed within the delay must not leave profiles ignored after it is gone.
    ignoreProfilesTimer_.stop();
    // Switches profiles back on even when the timer never fired; setting a flag that is already
    // off has no further effect here.
    setProfilesIgnored(false);
}
