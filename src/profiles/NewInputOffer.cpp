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
#include "profiles/InputProfilesService.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesScenes.h"

namespace {

void reportAction(const QString& event, const QString& option, const QString& optionsLabel)
{
    snmEventTracer::addEvent(event);
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Input_detected_popup_button_action"),
                                      {{QStringLiteral("selected_option"), option},
                                       {QStringLiteral("options"), optionsLabel}});
}

// The profiles offered for enabling: all three when the input matched exactly the three AirPods
// factory profiles (a headset of unknown model), else the last one made for this very input
// (the first match when none is).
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
    return {matches.first()};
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
                              InputProfilesService::sharedService().createNewProfileForInputDescription(
                                  input, presenter, [presenter](std::shared_ptr<InputProfile> profile) {
                                      if (profile)
                                          ProfilesScenes::pushProfileSetup(presenter, profile);
                                  });
                          }});
    }
    alert->addAction({localised(QStringLiteral("popup.use_current")), AlertAction::Style::Default,
                      [optionsLabel](const AlertAction&) {
                          reportAction(QStringLiteral("microphone_popup_use_current_tap"),
                                       QStringLiteral("use_default_profile"), optionsLabel);
                          InputProfilesService::sharedService().enableDefaultConnectedProfile(
                              ProfileEnableSource::newDevicePopup);
                          InformationMessage::showSuccess();
                      }});
    for (const auto& profile : offeredProfiles(*input, matches)) {
        alert->addAction({QStringLiteral("%1 %2").arg(localised(QStringLiteral("popup.enable_profile")), profile->displayName()),
                          AlertAction::Style::Default, [profile, optionsLabel](const AlertAction&) {
                              reportAction(QStringLiteral("microphone_popup_enable_defined_profile"),
                                           QStringLiteral("enable_defined_profile"), optionsLabel);
                              InputProfilesService::sharedService().enableProfile(profile,
                                                                                   ProfileEnableSource::newDevicePopup);
                              InformationMessage::showSuccess();
                          }});
    }
    snmEventTracer::addEvent(QStringLiteral("microphone_popup_shown"));
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Input_detected_popup_shown"), {{QStringLiteral("options"), optionsLabel}});

    QPointer<AlertController> popup(alert);
    pendingOffer() = {popup, input->portId()};
    MainQueue::after(kPopupDelayMs, [presenter, popup] {
        if (!popup)
            return;
        if (!presenter) {
            popup->deleteLater();
            return;
        }
        // The screen may still be sliding in or show another question: the offer waits for it.
        AlertPresentation::presentWhenPossible(popup, [presenter]() -> ViewController* { return presenter; },
                                               kOfferPatienceMs);
    });
}
