#include "profiles/NewInputOffer.h"

#include <QPointer>

#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "engine/inputs/DeviceInputsService.h"
#include "platform/foundation/MainQueue.h"
#include "platform/views/AlertController.h"
#include "platform/views/AlertPresentation.h"
#include "platform/views/InformationMessage.h"
#include "profiles/InputOfferAnswers.h"
#include "profiles/InputProfilesService.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesLog.h"
#include "profiles/ProfilesScenes.h"

namespace {

void reportAction(const QString& event, const QString& option, const QString& optionsLabel)
{
    snmEventTracer::addEvent(event);
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Input_detected_popup_button_action"),
                                      {{QStringLiteral("selected_option"), option},
                                       {QStringLiteral("options"), optionsLabel}});
}

// The name of the profile's input that the input's own name contains (case ignored): "AirPods Pro"
// in "Anna's AirPods Pro". Longer names are the more specific models.
qsizetype offerNameMatchLength(const DeviceInputDescription& input, const InputProfile& profile)
{
    const QString profileInputName = profile.inputDevice()->portName();
    return input.portName().contains(profileInputName, Qt::CaseInsensitive) ? profileInputName.size() : 0;
}

// The profiles offered for enabling: all three when the input matched exactly the three AirPods
// factory profiles (a headset of unknown model), else the last one made for this very input,
// else the one for the input's model by name, else the first match.
QList<std::shared_ptr<InputProfile>> offeredProfiles(const DeviceInputDescription& input,
                                                     const QList<std::shared_ptr<InputProfile>>& matches)
{
    if (matches.isEmpty())
        return {};
    if (matches.size() == 3 && !input.isAnyAirpods() && matches.first()->inputDevice()->isAnyAirpods()
        && matches.last()->inputDevice()->isAnyAirpods())
        return matches;
    for (auto it = matches.rbegin(); it != matches.rend(); ++it) {
        if ((*it)->inputDevice()->portId() == input.portId())
            return {*it};
    }
    std::shared_ptr<InputProfile> byName;
    for (const auto& match : matches) {
        if (offerNameMatchLength(input, *match) > (byName ? offerNameMatchLength(input, *byName) : 0))
            byName = match;
    }
    return {byName ? byName : matches.first()};
}

bool isOfferedInputStillConnected(const DeviceInputDescription& input)
{
    return DeviceInputsService::sharedService().isAvailable(input);
}

// The offer waiting for its screen or shown on it, and the input it is for: the same input
// found again meanwhile (its stream reopened, a second route change) is not offered twice.
struct PendingOffer {
    QPointer<AlertController> alert;
    QString portId;
};
PendingOffer& pendingOffer()
{
    static PendingOffer offer;
    return offer;
}

}  // namespace

void NewInputOffer::initiateDefaultProfile()
{
    if (!RemoteFeatureFlags::micProfilesLogicEnabled())
        return;
    MainQueue::after(kDefaultProfileDelayMs, [] {
        // A profile chosen earlier in this run (the analyser loads after the main screen) stays.
        if (InputProfilesService::sharedService().selectedProfileId())
            return;
        DeviceInputsService& inputs = DeviceInputsService::sharedService();
        inputs.updateExternalInputs();
        if (inputs.checkCurrentInputsForExternalMic())
            return;
        InputProfilesService::sharedService().enableDefaultConnectedProfile(ProfileEnableSource::initial);
    });
}

void NewInputOffer::observeNewInputs(ViewController* screen)
{
    NotificationCenter::defaultCenter().addObserver(
        screen, DeviceInputsService::NewExternalInputNotification,
        [screen](const Notification& notification) { newInputDeviceDetected(screen, notification); },
        NotificationCenter::Delivery::MainQueue);
}

void NewInputOffer::newInputDeviceDetected(ViewController* screen, const Notification& notification)
{
    InputProfilesService& service = InputProfilesService::sharedService();
    if (service.ignoreProfiles())
        return;
    const auto input = notification.userInfo.value(DeviceInputsService::ExternalInputKey)
                           .value<std::shared_ptr<DeviceInputDescription>>();
    if (!input || (pendingOffer().alert && pendingOffer().portId == input->portId()))
        return;
    if (const auto answered = InputOfferAnswers::recall(input->portId())) {
        // Asked before: the answer given then applies on its own.
        if (*answered)
            service.enableProfile(*answered, ProfileEnableSource::newDevicePopup);
        return;
    }
    const QList<std::shared_ptr<InputProfile>> matches = service.profilesForInputs({input});
    const QString optionsLabel = matches.isEmpty() ? QStringLiteral("2_options") : QStringLiteral("3_options");

    auto* alert = new AlertController(localised(QStringLiteral("popup.microphone_detected")).arg(input->displayName()),
                                      QString(), AlertController::Style::Alert);
    QPointer<ViewController> presenter(screen);
    if (!input->isAnyAirpods()) {
        alert->addAction({localised(QStringLiteral("popup.add_new_profile")), AlertAction::Style::Default,
                          [presenter, input, optionsLabel](const AlertAction&) {
                              reportAction(QStringLiteral("microphone_popup_new_profile"),
                                           QStringLiteral("create_new_profile"), optionsLabel);
                              // Tuning against another microphone would make a wrong profile.
                              if (!isOfferedInputStillConnected(*input)) {
                                  InformationMessage::show(localised(QStringLiteral("popup.microphone_not_connected")));
                                  return;
                              }
                              InputProfilesService::sharedService().createNewProfileForInputDescription(
                                  input, presenter, [presenter, input](std::shared_ptr<InputProfile> profile) {
                                      if (!profile)
                                          return;
                                      InputOfferAnswers::rememberProfile(input->portId(), *profile);
                                      ProfilesScenes::pushProfileSetup(presenter, profile);
                                  });
                          }});
    }
    alert->addAction({localised(QStringLiteral("popup.use_current")), AlertAction::Style::Default,
                      [input, optionsLabel](const AlertAction&) {
                          reportAction(QStringLiteral("microphone_popup_use_current_tap"),
                                       QStringLiteral("use_default_profile"), optionsLabel);
                          InputOfferAnswers::rememberBuiltIn(input->portId());
                          InputProfilesService& service = InputProfilesService::sharedService();
                          // Without a built-in microphone there is no profile to turn to: the
                          // input in use keeps its correction, and the user learns why.
                          const auto builtIn = service.defaultConnectedProfile();
                          if (!builtIn) {
                              InformationMessage::show(localised(QStringLiteral("popup.no_built_in_microphone")));
                              return;
                          }
                          service.enableProfile(builtIn, ProfileEnableSource::newDevicePopup);
                          InformationMessage::showSuccess();
                      }});
    for (const auto& profile : offeredProfiles(*input, matches)) {
        alert->addAction({QStringLiteral("%1 %2").arg(localised(QStringLiteral("popup.enable_profile")), profile->displayName()),
                          AlertAction::Style::Default, [input, profile, optionsLabel](const AlertAction&) {
                              reportAction(QStringLiteral("microphone_popup_enable_defined_profile"),
                                           QStringLiteral("enable_defined_profile"), optionsLabel);
                              InputOfferAnswers::rememberProfile(input->portId(), *profile);
                              InputProfilesService::sharedService().enableProfile(profile,
                                                                                   ProfileEnableSource::newDevicePopup);
                              InformationMessage::showSuccess();
                          }});
    }
    snmEventTracer::addEvent(QStringLiteral("microphone_popup_shown"));
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Input_detected_popup_shown"), {{QStringLiteral("options"), optionsLabel}});

    QPointer<AlertController> popup(alert);
    pendingOffer() = {popup, input->portId()};
    MainQueue::after(kPopupDelayMs, [presenter, popup, input] {
        if (!popup)
            return;
        if (!presenter || !isOfferedInputStillConnected(*input)) {
            qCInfo(lcProfiles).noquote() << "no offer for" << input->displayName() << "(its screen or the input is gone)";
            popup->deleteLater();
            return;
        }
        // The screen may still be sliding in or show another question: the offer waits for it,
        // but not for an input that went meanwhile.
        AlertPresentation::presentWhenPossible(
            popup, [presenter, input]() -> ViewController* { return isOfferedInputStillConnected(*input) ? presenter : nullptr; },
            kOfferPatienceMs);
    });
}
