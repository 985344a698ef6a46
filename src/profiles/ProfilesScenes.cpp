/*
 * Registers the three profile scenes, the calibration screen and the shared InputProfileScreens
 * answer, and pushes the profiles list or a profile's setup onto a caller's navigation stack. Both
 * push functions build their screen by identifier through the storyboard, so they depend on
 * registerScenes() having run first. Each checks for a navigation stack and a built screen before
 * pushing, and neither changes anything when a check fails.
 */
#include "profiles/ProfilesScenes.h"

#include "services/snmEventTracer.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "profiles/InputProfilesTableViewController.h"
#include "profiles/MicProfileSetupViewController.h"
#include "platform/registry/RegisteredAccessor.h"
#include "profiles/ProfileScreensForOthers.h"
#include "profiles/ProfilesLog.h"
#include "profiles/snmSettingsController.h"
#include "shell/FeatureScreens.h"

namespace {

// The storyboard is looked up by name on each call; if it cannot be found, the result is nullptr
// rather than a screen.
ViewController* instantiate(const QString& identifier)
{
    const std::optional<Storyboard> board = Storyboard::storyboardWithName(ProfilesScenes::storyboard);
    return board ? board->instantiateViewControllerWithIdentifier(identifier) : nullptr;
}

}  // namespace

void ProfilesScenes::registerScenes()
{
    Storyboard::registerScene(storyboard, profilesTable, [] { return new InputProfilesTableViewController; });
    Storyboard::registerScene(storyboard, profileSetup, [] { return new MicProfileSetupViewController; });
    Storyboard::registerScene(storyboard, profilesContainer,
                              [] { return new NavigationController(new InputProfilesTableViewController); });
    // The container, which is the list inside its own NavigationController, is the storyboard's
    // initial scene, so it is what a plain instantiation of the storyboard yields.
    Storyboard::setInitialScene(storyboard, profilesContainer);
    FeatureScreens::registerScene(FeatureScreens::kCalibration, [] { return new snmSettingsController; });
    // The accessor stores a factory, not an instance, so anyone asking for InputProfileScreens
    // gets ProfileScreensForOthers::shared() at that moment.
    RegisteredAccessor<InputProfileScreens>::set([] { return &ProfileScreensForOthers::shared(); });
}

void ProfilesScenes::openInputsView(ViewController* from, const QString& source)
{
    // The event is recorded before any check, so it is sent even when the list cannot be opened.
    snmEventTracer::addAmplitudeEvent(QStringLiteral("profiles_table_opening"), {{QStringLiteral("source"), source}});
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    // Without a navigation stack the list is never built; both failures end in the same warning.
    ViewController* list = navigation ? instantiate(profilesTable) : nullptr;
    if (!list) {
        qCWarning(lcProfiles) << "The profiles list cannot be opened here";
        return;
    }
    navigation->pushViewController(list, true);
}

void ProfilesScenes::pushProfileSetup(ViewController* from, const std::shared_ptr<InputProfile>& profile)
{
    NavigationController* navigation = from ? from->navigationController() : nullptr;
    if (!navigation)
        return;
    // qobject_cast returns nullptr when the scene is missing or builds another class, so either
    // case returns quietly with nothing pushed.
    auto* setup = qobject_cast<MicProfileSetupViewController*>(instantiate(profileSetup));
    if (!setup)
        return;
    setup->setInputProfile(profile);
    navigation->pushViewController(setup, true);
}
