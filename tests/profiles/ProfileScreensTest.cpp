// The profile screens on the offscreen platform: the list, the setup screen, the new-input
// popup, the current-input plank and the legacy calibration screen.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSlider>
#include <QTest>

#include "ProfileTestSupport.h"
#include "startup/AppStartup.h"
#include "engine/inputs/DeviceInputsService.h"
#include "engine/recorder/snmRecorder.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/ProgressOverlay.h"
#include "platform/views/Storyboard.h"
#include "profiles/BandsTuneView.h"
#include "profiles/CurrentInputTypePlankView.h"
#include "profiles/InputProfilesTableViewController.h"
#include "profiles/MicProfileSetupViewController.h"
#include "profiles/NewInputOffer.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"
#include "shell/FeatureScreens.h"
#include "profiles/snmSettingsController.h"
#include "support/LogCapture.h"
#include "support/ScreenTestSupport.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/VerticalSlider.h"

namespace {

using namespace ProfileTestSupport;
using namespace ScreenTestSupport;

/// A window with a navigation stack on a home screen, the profile scenes registered.
class ProfileScreens : public ServiceTest {
protected:
    // Every test starts from a fixed 390 × 844 window with the navigation stack fully shown.
    void SetUp() override
    {
        ServiceTest::SetUp();
        ProfilesScenes::registerScenes();
        window.resize(390, 844);
        window.setRootViewController(navigation);
        window.makeKeyAndVisible();
        ASSERT_TRUE(waitForTransitions(window));
    }

    // Creates a storyboard scene by identifier and pushes it without animation. The result is null
    // if the scene is not of class Screen.
    template <class Screen>
    Screen* push(const QString& identifier)
    {
        auto* screen = qobject_cast<Screen*>(
            Storyboard::storyboardWithName(ProfilesScenes::storyboard)->instantiateViewControllerWithIdentifier(identifier));
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitForTransitions(window));
        return screen;
    }

    // Opens the setup screen the way the app does, then waits for its asynchronous set-up. A null
    // result is returned on failure, so callers ASSERT on it.
    MicProfileSetupViewController* openSetup(const std::shared_ptr<InputProfile>& profile)
    {
        ProfilesScenes::pushProfileSetup(home, profile);
        EXPECT_TRUE(waitForTransitions(window));
        auto* setup = qobject_cast<MicProfileSetupViewController*>(navigation->topViewController());
        EXPECT_TRUE(setup && TestSupport::waitUntil([&] { return setup->isSetUp(); }));
        return setup;
    }

    // Polls until `on` presents an alert, then waits for the presentation to finish. The result
    // may be null.
    AlertController* presentedAlert(ViewController* on)
    {
        AlertController* alert = nullptr;
        TestSupport::waitUntil([&] { return (alert = qobject_cast<AlertController*>(on->presentedViewController())); });
        EXPECT_TRUE(alert && waitForTransitions(window));
        return alert;
    }

    // A real mouse click on the action's button runs the alert's handler and dismisses it. The
    // wait leaves the next presentation free to start.
    void choose(AlertController* alert, int index)
    {
        QTest::mouseClick(alert->buttonForAction(index), Qt::LeftButton);
        EXPECT_TRUE(waitForTransitions(window));
    }

    Window window;
    ViewController* home = new ViewController;
    NavigationController* navigation = new NavigationController(home);
};

// ---- setup screen ----

TEST_F(ProfileScreens, OpeningTheSetupAppliesTheProfileAndShowsItsFlatBands)
{
    const auto profile = tunedProfile(service().newProfileId(), "Desk mic", headsetInput(), {}, 0);
    service().addProfile(profile);
    // The capture starts before the screen opens, since opening is what logs the applied profile.
    TestSupport::LogCapture log;
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->lblCurrentInput()->text(), "Desk mic");
    EXPECT_EQ(setup->lblSampleRate()->text(), "44100");
    EXPECT_EQ(setup->bandsView()->bandSliders().size(), 11);
    for (BandSliderView* slider : setup->bandsView()->bandSliders())
        EXPECT_EQ(slider->lblFixValue()->text(), "0");
    // The log line names the profile and the source that applied it.
    EXPECT_TRUE(log.contains("profile applied: Desk mic ( mic_profile_setup )"));
    EXPECT_EQ(service().selectedProfileId(), profile->profileId());
    // spectrum records every curve sent to it, so last() is the one now in force.
    EXPECT_EQ(spectrum.calibrations.last(), profile->calibrationValues());
}

TEST_F(ProfileScreens, TuningWorksOnACopyUntilSavedAndLeavingRestoresTheStoredProfile)
{
    const auto profile = tunedProfile(service().newProfileId(), "Desk mic", headsetInput(), {}, 0);
    service().addProfile(profile);
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    BandSliderView* band = setup->bandsView()->bandSliders()[5];
    // Index 5 is the 1000 Hz band of the default layout. The slider takes a position, not
    // decibels, so the correction of 8 is converted first.
    band->slider()->setValue(BandSliderView::positionForCorrection(8));
    emit band->slider()->valueChanged();
    EXPECT_EQ(profile->tuneBands()[5]->fixValue(), 0) << "the stored profile is not edited";
    // The edit reaches the spectrum at once, while the profile in the service keeps its stored
    // value.
    EXPECT_EQ(spectrum.calibrations.last()[5].toMap()["volume"].toLongLong(), 8) << "but the edit is heard live";

    // Popping the screen without saving is the "leaving" case: it sends the stored curve back to
    // the spectrum.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForTransitions(window));
    EXPECT_EQ(spectrum.calibrations.last(), profile->calibrationValues()) << "leaving restores the stored curve";
    EXPECT_EQ(corrections(*InputProfilesService::sharedService().profiles().first()), QList<qint64>(11, 0));

    // Abandoned, then another profile saved: the abandoned edit is still not stored.
    auto* again = openSetup(profile);
    ASSERT_TRUE(again);
    again->bandsView()->bandSliders()[0]->slider()->setValue(BandSliderView::positionForCorrection(-4));
    emit again->bandsView()->bandSliders()[0]->slider()->valueChanged();
    again->bandsView()->mainGainView()->slider()->setValue(BandSliderView::positionForCorrection(6));
    emit again->bandsView()->mainGainView()->slider()->valueChanged();
    again->saveProfile();
    AlertController* saved = presentedAlert(again);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->title(), "The profile is saved");
    choose(saved, 0);
    EXPECT_EQ(navigation->topViewController(), again) << "the screen stays open";

    // The relaunch reloads profiles from storage, so what follows checks what was actually saved.
    // The expected list is eleven zeros with -4 at index 0, and the gain is 6.
    relaunch();
    const auto stored = InputProfilesService::sharedService().profiles();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->profileId(), profile->profileId());
    QList<qint64> expected(11, 0);
    expected[0] = -4;
    EXPECT_EQ(corrections(*stored.first()), expected);
    EXPECT_EQ(stored.first()->mainGain()->fixValue(), 6);
}

TEST_F(ProfileScreens, ReadingTheSignalShowsLiveLevelsUntilTurnedOff)
{
    // The profile is never added to the service; the live readout works without that.
    const auto profile = tunedProfile(1, "Desk mic", headsetInput(), {}, 0);
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    // Each call toggles the readout: this call shows it, and the call further down hides it again.
    setup->readSignalAction();
    EXPECT_TRUE(setup->lblDba()->isVisible());
    // A coefficient of 0 leaves the levels unshifted, so the values 40 to 49 show unchanged on
    // sliders 0 to 9.
    snmRecorder::sharedInstance().setGlobalCalibrationCoefficient(0);
    snmRecorder::sharedInstance().fftValues({40, 41, 42, 43, 44, 45, 46, 47, 48, 49});
    snmRecorder::sharedInstance().dbaValue(-40.0f);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return setup->bandsView()->bandSliders()[0]->lblCurrentValue()->text() == "40"; }));
    EXPECT_EQ(setup->bandsView()->bandSliders()[9]->lblCurrentValue()->text(), "49");
    snmRecorder::sharedInstance().dbcValue(-38.0f);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !setup->lblDbc()->text().isEmpty(); }));
    // Only the format is checked: a bare integer, with no unit.
    for (const Label* readout : {setup->lblDba(), setup->lblDbc()}) {
        bool isNumber = false;
        readout->text().toInt(&isNumber);
        EXPECT_TRUE(isNumber) << "a bare number: " << readout->text().toStdString();
    }

    // Direct call, bypassing snmRecorder. The labels keep the last ten-level reading.
    setup->fftValues({1, 2, 3, 4, 5, 6, 7, 8, 9});  // nine levels: ignored
    TestSupport::spin(50);
    EXPECT_EQ(setup->bandsView()->bandSliders()[0]->lblCurrentValue()->text(), "40");

    setup->readSignalAction();
    EXPECT_FALSE(setup->lblDba()->isVisible());
    EXPECT_TRUE(setup->bandsView()->bandSliders()[0]->lblCurrentValue()->isHidden());
}

TEST_F(ProfileScreens, RemovingDeletesTheProfileAndClosesTheScreen)
{
    const auto profile = tunedProfile(1, "Desk mic", headsetInput(), {}, 0);
    service().addProfile(profile);
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    QTest::mouseClick(setup->btnRemove(), Qt::LeftButton);
    ASSERT_TRUE(waitForTransitions(window));
    EXPECT_EQ(navigation->topViewController(), home);
    EXPECT_TRUE(service().profiles().isEmpty());
}

TEST_F(ProfileScreens, PluggingOrPullingAnInputClosesTheSetupAndOtherRouteChangesDoNot)
{
    const auto profile = tunedProfile(1, "Desk mic", headsetInput(), {}, 0);
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    // Posted from the route session's own thread, like real route changes. The spin gives the
    // queued delivery time to land.
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::Override);
    TestSupport::spin(100);
    EXPECT_EQ(navigation->topViewController(), setup);
    // Losing an old device closes the setup screen, unlike the override above.
    ScriptedRouteSession::postReasonFromOwnThread(AudioSession::OldDeviceUnavailable);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }));
}

TEST_F(ProfileScreens, LeavingAfterTheProfilesInputWentKeepsTheBuiltInFallback)
{
    // The headset profile adds +6 on every band and a gain of 9. After the headset goes, none of
    // that may remain in force.
    const auto profile = tunedProfile(1, "Desk mic", headsetInput(), {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, 9);
    service().addProfile(profile);
    auto* setup = openSetup(profile);
    ASSERT_TRUE(setup);
    ASSERT_EQ(spectrum.calibrations.last(), profile->calibrationValues());

    // The inputs are updated before the "input gone" signal, so the fallback is chosen from what
    // is still connected.
    routes->inputs = {Ports::phoneMicrophone()};
    ScriptedRouteSession::postInputInUseGoneFromOwnThread(Ports::headset().UID);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }));
    ASSERT_TRUE(waitForTransitions(window));
    const auto fallback = service().defaultConnectedProfile();
    ASSERT_TRUE(fallback);
    EXPECT_EQ(service().selectedProfileId(), fallback->profileId());
    // The fallback's own curve and gain are what reach the spectrum.
    EXPECT_EQ(spectrum.calibrations.last(), fallback->calibrationValues())
        << "the built-in microphone keeps its own correction, not the headset's";
    EXPECT_EQ(service().appliedMainGain(), fallback->mainGain()->fixValue());
}

// ---- profiles list ----

TEST_F(ProfileScreens, TheListShowsFactoryAndUserProfilesWithTheirConnectionAndTheAppliedOne)
{
    const auto connected = tunedProfile(1, "Desk mic", headsetInput(), {}, 0);
    const auto gone = tunedProfile(2, "USB mic", DeviceInputDescription::initWithPort(
                                                     Ports::port("usb-1", "USB Mic", AudioSessionPortType::USBAudio)), {}, 0);
    service().addProfile(connected);
    service().addProfile(gone);
    // Connected inputs are refreshed, so the list can mark the USB profile as not connected.
    DeviceInputsService::sharedService().updateExternalInputs();
    service().enableProfile(connected, ProfileEnableSource::selectedFromTable);

    auto* list = push<InputProfilesTableViewController>(ProfilesScenes::profilesTable);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Mic Profiles");
    TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 6) << "three built-in data sources and three headsets";
    ASSERT_EQ(table->numberOfRowsInSection(1), 2);

    auto* factoryCell = qobject_cast<InputProfileTableViewCell*>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(factoryCell);
    EXPECT_FALSE(factoryCell->btnEdit()->isVisible()) << "factory profiles are not edited here";

    auto* desk = qobject_cast<InputProfileTableViewCell*>(table->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(desk);
    EXPECT_EQ(desk->lblTitle()->text(), "Desk mic");
    EXPECT_TRUE(desk->btnEdit()->isVisible());
    // The applied profile is shown by a brandRed title.
    EXPECT_EQ(desk->lblTitle()->textColor(), PaletteColor::named("brandRed")) << "the applied profile";

    auto* usb = qobject_cast<InputProfileTableViewCell*>(table->cellForRowAtIndexPath({1, 1}));
    ASSERT_TRUE(usb);
    // A profile whose input is missing gets a suffix, cannot be chosen and cannot be edited.
    EXPECT_EQ(usb->lblTitle()->text(), "USB mic (not connected)");
    EXPECT_FALSE(usb->cellEnabled());
    EXPECT_FALSE(usb->btnEdit()->isVisible());
    EXPECT_NE(usb->lblTitle()->textColor(), PaletteColor::named("brandRed"));
}

TEST_F(ProfileScreens, WithoutUserProfilesTheListMarksTheDefaultProfileAndExplainsMyProfiles)
{
    routes->inputs = {Ports::phoneMicrophone()};
    // The default profile is applied after a delay, hence the wait that follows.
    NewInputOffer::initiateDefaultProfile();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service().selectedProfileId().has_value(); }));

    auto* list = push<InputProfilesTableViewController>(ProfilesScenes::profilesTable);
    ASSERT_TRUE(list);
    TableView* table = list->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(1), 0);
    QStringList marked;
    for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
        auto* cell = qobject_cast<InputProfileTableViewCell*>(table->cellForRowAtIndexPath({0, row}));
        ASSERT_TRUE(cell);
        if (cell->lblTitle()->textColor() == PaletteColor::named("brandRed"))
            marked << cell->lblTitle()->text();
    }
    EXPECT_EQ(marked, QStringList{service().defaultConnectedProfile()->displayName()}) << "the profile in use";

    const QString note = Localization::localizedString("microphone_setup.no_user_profiles");
    EXPECT_NE(note, "microphone_setup.no_user_profiles");
    const QList<Label*> labels = table->findChildren<Label*>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const Label* label) {
        return label->text() == note && label->isVisible();
    })) << "an empty section says how to fill it";
    EXPECT_TRUE(window.grab().save(grabPath(QStringLiteral("profiles-list-empty.png"))));

    // Adding a profile alone does not refresh the list. Posting the notification makes it reload
    // and hide the empty-section note.
    service().addProfile(tunedProfile(1, "Desk mic", headsetInput(), {}, 0));
    NotificationCenter::defaultCenter().post(InputProfilesService::CurrentProfileChangedNotification);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return table->numberOfRowsInSection(1) == 1; }));
    const QList<Label*> after = table->findChildren<Label*>();
    EXPECT_FALSE(std::any_of(after.begin(), after.end(), [&](const Label* label) {
        return label->text() == note && label->isVisible();
    }));
}

TEST_F(ProfileScreens, TappingAConnectedProfileAppliesItAndGoesBackAndADisconnectedOneExplains)
{
    const auto gone = tunedProfile(2, "USB mic", DeviceInputDescription::initWithPort(
                                                     Ports::port("usb-1", "USB Mic", AudioSessionPortType::USBAudio)), {}, 0);
    service().addProfile(gone);
    auto* list = push<InputProfilesTableViewController>(ProfilesScenes::profilesTable);
    ASSERT_TRUE(list);

    // Row 0 of section 1 is the USB profile, whose input is absent. Tapping it only shows an
    // overlay and selects nothing.
    QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({1, 0}), Qt::LeftButton);
    const ProgressOverlay* overlay = ProgressOverlay::overlayForView(&window);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->labelText(), "This microphone is not connected");
    EXPECT_FALSE(service().selectedProfileId());

    QTest::mouseClick(list->tableView()->cellForRowAtIndexPath({0, 1}), Qt::LeftButton);
    // Rows in section 0 follow the order of the service's factory list.
    EXPECT_EQ(service().selectedProfileId(), service().internalPredefinedProfiles()[1]->profileId());
    ASSERT_TRUE(TestSupport::waitUntil([&] { return navigation->topViewController() == home; }))
        << "back to the root after the success mark";
}

TEST_F(ProfileScreens, AddingWithOneExternalInputAsksForANameAndOpensTheNewProfile)
{
    auto* list = push<InputProfilesTableViewController>(ProfilesScenes::profilesTable);
    ASSERT_TRUE(list);
    // The only external input is the default headset, so its name appears in the question's title.
    list->addNewProfile();
    AlertController* naming = presentedAlert(list);
    ASSERT_TRUE(naming);
    EXPECT_EQ(naming->title(), "New profile for Headset Microphone");
    naming->textFields().first()->setText("Studio");
    choose(naming, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<MicProfileSetupViewController*>(navigation->topViewController()); }));
    ASSERT_EQ(service().profiles().size(), 1);
    EXPECT_EQ(service().profiles().first()->displayName(), "Studio");

    // Cancelling creates nothing.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForTransitions(window));
    list->addNewProfile();
    naming = presentedAlert(list);
    ASSERT_TRUE(naming);
    // Button 1 cancels; the profile count stays at the one made above.
    choose(naming, 1);
    EXPECT_EQ(service().profiles().size(), 1);
    EXPECT_EQ(navigation->topViewController(), list);

    // With no external input left, no question is asked; an overlay explains why instead.
    routes->inputs = {Ports::phoneMicrophone()};
    list->addNewProfile();
    EXPECT_FALSE(list->presentedViewController());
    ASSERT_TRUE(ProgressOverlay::overlayForView(&window));
    EXPECT_EQ(ProgressOverlay::overlayForView(&window)->labelText(),
              "Connect an external microphone to make a profile for it");
}

TEST_F(ProfileScreens, AnEmptyNameIsTheInputsNameAndTodaysDate)
{
    std::shared_ptr<InputProfile> created;
    // The completion hands over the new profile, captured here for the checks below.
    service().createNewProfileForInputDescription(headsetInput(), home, [&](auto profile) { created = profile; });
    AlertController* naming = presentedAlert(home);
    ASSERT_TRUE(naming);
    EXPECT_TRUE(naming->textFields().first()->text().isEmpty()) << "a wired headset's name is not preset";
    choose(naming, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return created != nullptr; }));
    // An empty name becomes the input's name plus a date. Only the prefix and some trailing text
    // are checked, not the date's format.
    EXPECT_TRUE(created->displayName().startsWith("Headset Microphone ")) << created->displayName().toStdString();
    EXPECT_GT(created->displayName().size(), QStringLiteral("Headset Microphone ").size());
    EXPECT_EQ(service().profiles(), QList<std::shared_ptr<InputProfile>>{created});
}

// ---- new-input popup ----

TEST_F(ProfileScreens, ANewInputIsOfferedAProfileAfterThreeSeconds)
{
    NewInputOffer::observeNewInputs(home);
    const auto input = headsetInput();
    QElapsedTimer sincePosted;
    sincePosted.start();
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(input)}});
    // Not before its delay: looked at while the delay surely runs (a busy machine may be past it).
    TestSupport::spin(1000);
    const bool withinTheDelay = sincePosted.elapsed() < NewInputOffer::kPopupDelayMs;
    EXPECT_FALSE(withinTheDelay && home->presentedViewController()) << "not before its delay";
    AlertController* popup = presentedAlert(home);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->title(), "Headset Microphone is connected");
    ASSERT_EQ(popup->actions().size(), 2) << "add and use current";

    // Button 0 is "add", which leads to the naming question and then the new profile's setup
    // screen.
    choose(popup, 0);
    AlertController* naming = presentedAlert(home);
    ASSERT_TRUE(naming);
    naming->textFields().first()->setText("Desk");
    choose(naming, 0);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* setup = qobject_cast<MicProfileSetupViewController*>(navigation->topViewController());
        return setup && setup->isSetUp();
    }));
    ASSERT_EQ(service().profiles().size(), 1);
    EXPECT_EQ(service().selectedProfileId(), service().profiles().first()->profileId()) << "created and selected";

    const qint64 desk = service().profiles().first()->profileId();

    // Plugged in again: not asked again, the profile made for it applies on its own.
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(waitForTransitions(window));
    // The default profile is applied first, so the switch back to the desk profile shows it was
    // applied without the popup.
    service().enableDefaultConnectedProfile(ProfileEnableSource::initial);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(input)}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service().selectedProfileId() == desk; }));
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 500);
    EXPECT_FALSE(home->presentedViewController()) << "asked once";
}

TEST_F(ProfileScreens, AnInputWithAProfileIsOfferedItAsAThirdButtonAndTheAnswerOutlastsARestart)
{
    NewInputOffer::observeNewInputs(home);
    const auto usbPort = Ports::port("usb-1", "USB Mic", AudioSessionPortType::USBAudio);
    // The port is connected and already has profile 7, which gives the popup its third, "enable"
    // button.
    routes->inputs.append(usbPort);
    const auto usb = DeviceInputDescription::initWithPort(usbPort);
    service().addProfile(tunedProfile(7, "USB desk", usb, {}, 0));
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(usb)}});
    AlertController* popup = presentedAlert(home);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 3);
    EXPECT_EQ(popup->actions()[2].title, "Enable USB desk");
    // Choosing "use current" is stored as this input's answer, and the test below sees it survive
    // a relaunch.
    choose(popup, 1);  // use current: the built-in microphone's profile
    const qint64 builtIn = service().defaultConnectedProfile()->profileId();
    EXPECT_EQ(service().selectedProfileId(), builtIn);

    relaunch();
    // The relaunched service gets the same scripted routes, spectrum and observer before the input
    // is announced again.
    AudioRouteSession::setShared(routes);
    SpectrumWrapper::registerSpectrumObject([this] { return &spectrum; });
    NewInputOffer::observeNewInputs(home);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(usb)}});
    ASSERT_TRUE(TestSupport::waitUntil([&] { return InputProfilesService::sharedService().selectedProfileId().has_value(); }));
    EXPECT_EQ(InputProfilesService::sharedService().selectedProfileId(),
              InputProfilesService::sharedService().defaultConnectedProfile()->profileId())
        << "the answer given before applies on its own";
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 500);
    EXPECT_FALSE(home->presentedViewController());

    // The profile it named is deleted: the input is asked about again.
    UserDefaults::standard().setObject(QVariantMap{{"usb-1", "profile:7"}}, "inputOfferAnswers");
    InputProfilesService::sharedService().deleteProfile(InputProfilesService::sharedService().profiles().first());
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(usb)}});
    ASSERT_TRUE(presentedAlert(home));
}

TEST_F(ProfileScreens, AnOfferForAnInputThatWentMeanwhileIsDropped)
{
    NewInputOffer::observeNewInputs(home);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(headsetInput())}});
    // The inputs change while the offer's delay is still running, so when the delay ends the input
    // is gone.
    routes->inputs = {Ports::phoneMicrophone()};  // pulled out before the offer shows
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 1000);
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(ProfileScreens, AddingFromAnOfferWhoseInputWentMakesNoProfile)
{
    NewInputOffer::observeNewInputs(home);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(headsetInput())}});
    AlertController* popup = presentedAlert(home);
    ASSERT_TRUE(popup);
    // This time the input goes after the popup is shown but before "add" is chosen.
    routes->inputs = {Ports::phoneMicrophone()};
    choose(popup, 0);  // add
    const ProgressOverlay* overlay = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] { return (overlay = ProgressOverlay::overlayForView(&window)) != nullptr; }));
    EXPECT_FALSE(home->presentedViewController()) << "no naming question";
    EXPECT_TRUE(service().profiles().isEmpty());
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("popup.microphone_not_connected"));
}

TEST_F(ProfileScreens, UsingTheCurrentInputWithoutABuiltInMicrophoneKeepsTheCorrectionInUseAndSaysSo)
{
    const auto usbPort = Ports::port("usb-interface", "USB Audio Interface", AudioSessionPortType::USBAudio);
    // Neither input is built-in, so "use current" cannot fall back to a built-in profile.
    routes->inputs = {Ports::headset(), usbPort};  // no built-in microphone
    const auto lavalier = tunedProfile(7, "Lavalier", headsetInput(), {0, 0, 0, 0, 0, 14, 0, 0, 0, 0, 0}, 14);
    service().addProfile(lavalier);
    service().enableProfile(lavalier, ProfileEnableSource::selectedFromTable);
    // The lavalier profile is in force: +14 on band 5 and a main gain of 14.
    ASSERT_EQ(spectrum.mainGainDb, 14);
    const QVariantList curveInUse = spectrum.calibrations.last();

    NewInputOffer::observeNewInputs(home);
    NotificationCenter::defaultCenter().post(
        DeviceInputsService::NewExternalInputNotification, {},
        {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(DeviceInputDescription::initWithPort(usbPort))}});
    AlertController* popup = presentedAlert(home);
    ASSERT_TRUE(popup);
    ASSERT_EQ(popup->actions().size(), 2);
    choose(popup, 1);  // use current

    EXPECT_EQ(service().selectedProfileId(), 7);
    EXPECT_EQ(spectrum.calibrations.last(), curveInUse) << "the curve in use stays";
    EXPECT_EQ(spectrum.mainGainDb, 14) << "and so does its gain";
    const ProgressOverlay* overlay = ProgressOverlay::overlayForView(&window);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->labelText(), Localization::localizedString("popup.no_built_in_microphone")) << "not a success mark";
}

TEST_F(ProfileScreens, TheOfferWaitsForAQuestionAlreadyShownAndFollowsIt)
{
    NewInputOffer::observeNewInputs(home);
    // Another alert is already in front before the input is announced. The offer must wait behind
    // it past its own delay.
    auto* question = new AlertController("Another question", "", AlertController::Style::Alert);
    question->addAction({"OK", AlertAction::Style::Default, {}});
    home->presentViewController(question, true);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(headsetInput())}});
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 1500);
    EXPECT_EQ(home->presentedViewController(), question) << "the question stays in front";

    // Found again while its offer waits (its stream reopened): still one offer.
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(headsetInput())}});
    TestSupport::spin(500);

    // Dismissing the other question lets the waiting offer appear. Only one offer appears despite
    // the two notifications.
    choose(question, 0);
    AlertController* popup = presentedAlert(home);
    ASSERT_TRUE(popup) << "the offer is not lost";
    EXPECT_EQ(popup->title(), "Headset Microphone is connected");
    choose(popup, 1);
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 1000);
    EXPECT_FALSE(home->presentedViewController()) << "offered once";
}

TEST_F(ProfileScreens, AirPodsAreOfferedTheirOwnModelsProfileAndNoNewOne)
{
    NewInputOffer::observeNewInputs(home);
    const struct {
        const char* name;
        const char* offered;
    } cases[] = {{"Anna's AirPods Pro", "Enable AirPods Pro"}, {"Ben's AirPods", "Enable AirPods"},
                 {"AirPods Max", "Enable AirPods Max"}};
    for (const auto& c : cases) {
        // The port name starts with a private owner's name or is the model name alone. The
        // expected titles show the model is still recognised.
        const auto port = Ports::port(QStringLiteral("%1-tsco").arg(c.name), c.name, AudioSessionPortType::BluetoothHFP);
        routes->inputs = {Ports::phoneMicrophone(), port};
        const auto airPods = DeviceInputDescription::initWithPort(port);
        NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                                 {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(airPods)}});
        AlertController* popup = presentedAlert(home);
        ASSERT_TRUE(popup) << c.name;
        QStringList titles;
        for (const AlertAction& action : popup->actions())
            titles << action.title;
        // Headsets of a known model get no "add" button: only the built-in choice and their
        // model's profile.
        EXPECT_EQ(titles, (QStringList{"Use the built-in microphone's profile", c.offered})) << c.name;
        choose(popup, 1);
        // Drops the first word of the offered title, leaving the name of the profile it enables.
        EXPECT_EQ(service().currentProfile()->displayName(), QString::fromLatin1(c.offered).section(' ', 1)) << c.name;
    }
}

TEST_F(ProfileScreens, NoOfferWhileProfilesAreIgnored)
{
    NewInputOffer::observeNewInputs(home);
    // While profiles are ignored, announcing a new input shows nothing even after the delay.
    service().setIgnoreProfiles(true);
    NotificationCenter::defaultCenter().post(DeviceInputsService::NewExternalInputNotification, {},
                                             {{DeviceInputsService::ExternalInputKey, QVariant::fromValue(headsetInput())}});
    TestSupport::spin(NewInputOffer::kPopupDelayMs + 500);
    EXPECT_FALSE(home->presentedViewController());
}

TEST_F(ProfileScreens, TheDefaultProfileIsAppliedAfterLoadingUnlessAnExternalMicrophoneIsIn)
{
    routes->inputs = {Ports::phoneMicrophone()};
    NewInputOffer::initiateDefaultProfile();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return service().selectedProfileId().has_value(); }));
    EXPECT_EQ(service().selectedProfileId(), service().defaultConnectedProfile()->profileId());

    relaunch();
    AudioRouteSession::setShared(routes);
    SpectrumWrapper::registerSpectrumObject([this] { return &spectrum; });
    // With an external microphone already plugged in at start, the default profile is not applied
    // even after its delay.
    routes->inputs = {Ports::phoneMicrophone(), Ports::headset()};
    NewInputOffer::initiateDefaultProfile();
    TestSupport::spin(NewInputOffer::kDefaultProfileDelayMs + 500);
    EXPECT_FALSE(InputProfilesService::sharedService().selectedProfileId()) << "the headset's profile is left alone";
}

// ---- current input plank ----

TEST_F(ProfileScreens, ThePlankAppearsWithTheAppliedInputsName)
{
    // The plank sits on home's view. It starts hidden and shows only when an applied profile gives
    // it an input to name.
    CurrentInputTypePlankView plank(home->view());
    plank.hide();
    TestSupport::spin(50);
    EXPECT_TRUE(plank.isHidden());
    service().enableProfile(service().defaultConnectedProfile(), ProfileEnableSource::initial);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !plank.isHidden(); }));
    EXPECT_EQ(plank.title(), "FRONT");

    // The profile in force removed with none in its place (deleted, or its input went).
    NotificationCenter::defaultCenter().post(InputProfilesService::CurrentProfileChangedNotification);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return plank.isHidden(); })) << "no input to name: the plank goes";
    EXPECT_TRUE(plank.title().isEmpty());
}

// ---- legacy calibration ----

TEST_F(ProfileScreens, TheCalibrationSliderStoresTheTruncatedOffsetAndShowsItsSize)
{
    // The stored offset of -5 decides where the slider starts and which label shows it.
    snmRecorder::sharedInstance().setGlobalCoef(-5);
    auto* screen = qobject_cast<snmSettingsController*>(
        FeatureScreens::instantiate(FeatureScreens::kCalibration));
    ASSERT_TRUE(screen);
    navigation->pushViewController(screen, false);
    ASSERT_TRUE(waitForTransitions(window));
    EXPECT_DOUBLE_EQ(screen->sliderValue(), -5.0);
    EXPECT_TRUE(screen->lblLeftOffset()->isVisible());
    EXPECT_EQ(screen->lblLeftOffset()->text(), "-5");

    struct Case {
        int hundredths;
        int stored;
        bool left, right;
        const char* text;
    };
    // Slider values are in hundredths, and stored offsets are truncated toward zero. So -540
    // stores -5, 560 stores 5, and both 50 and -99 store 0 (rounding would give -1). A negative
    // offset shows its size on the left label, a positive one on the right, and zero on neither.
    const Case cases[] = {{-540, -5, true, false, "5"}, {560, 5, false, true, "5"}, {50, 0, false, false, ""},
                          {-99, 0, false, false, ""}};
    for (const Case& c : cases) {
        screen->slider()->setValue(c.hundredths);
        EXPECT_EQ(UserDefaults::standard().integerForKey("globalCalibrationCoef"), c.stored) << c.hundredths;
        EXPECT_EQ(snmRecorder::sharedInstance().globalCalibrationCoef(), c.stored);
        EXPECT_EQ(screen->lblLeftOffset()->isVisible(), c.left) << c.hundredths;
        EXPECT_EQ(screen->lblRightOffset()->isVisible(), c.right) << c.hundredths;
        if (c.left)
            EXPECT_EQ(screen->lblLeftOffset()->text(), c.text);
        if (c.right)
            EXPECT_EQ(screen->lblRightOffset()->text(), c.text);
    }

    // 2000 is 20.0, the top of the range: "+" leaves 20, and "−" stores 19.
    screen->slider()->setValue(2000);
    QTest::mouseClick(screen->btnPlus(), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(screen->sliderValue(), 20.0) << "the top of the range";
    EXPECT_EQ(UserDefaults::standard().integerForKey("globalCalibrationCoef"), 20);
    QTest::mouseClick(screen->btnMinus(), Qt::LeftButton);
    EXPECT_EQ(UserDefaults::standard().integerForKey("globalCalibrationCoef"), 19);
    // The right label still reads 20 after the minus button, because the buttons do not update the
    // offset labels.
    EXPECT_EQ(screen->lblRightOffset()->text(), "20") << "the buttons leave the offset labels";

    screen->showInfoAboutCalibration();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->presentedViewController() != nullptr; }));
}

}  // namespace
