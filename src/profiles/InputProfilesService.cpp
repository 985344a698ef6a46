/*
 * Keeps the user's profiles, builds the factory profiles on first use, and applies a profile's
 * correction to the spectrum and the recorder. The user's list is read from the store at
 * construction and written back after each add, delete or update. The applied profile is
 * remembered only as selectedProfileId_. currentProfile() confirms it against the current device
 * and the curve the spectrum reports, so a profile counts as current only while its curve is
 * actually installed. enableProfile and dropAppliedProfile go through applyCorrection and post
 * CurrentProfileChangedNotification later on the main queue. setIgnoreProfiles(true) installs a
 * flat curve while keeping the selection, so turning ignoring off can re-apply it.
 */
#include "profiles/InputProfilesService.h"

#include <QDateTime>

#include "services/snmEventTracer.h"
#include "engine/inputs/DeviceInputsService.h"
#include "platform/registry/RegisteredAccessor.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/recorder/snmRecorderWrapper.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "platform/audio/AudioSession.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StoredValue.h"
#include "platform/registry/SharedInstance.h"
#include "platform/views/AlertController.h"
#include "platform/views/Window.h"
#include "profiles/CalibrationPointList.h"
#include "profiles/NewProfileNamingAlert.h"
#include "profiles/ProfileEnableSource.h"
#include "profiles/ProfilesLog.h"

namespace {

// Every element must be a map whose values are all numbers. An empty list, or an empty map,
// passes.
bool isCurve(const QVariantList& points)
{
    return std::all_of(points.begin(), points.end(), [](const QVariant& point) {
        if (point.metaType().id() != QMetaType::QVariantMap)
            return false;
        const QVariantMap map = point.toMap();
        return std::all_of(map.begin(), map.end(), [](const QVariant& value) { return StoredValue::isNumber(value); });
    });
}

}  // namespace

InputProfilesService& InputProfilesService::sharedService()
{
    // Created on the first call through SharedInstance; later calls return the same object.
    return SharedInstance<InputProfilesService>::get([] { return new InputProfilesService; });
}

void InputProfilesService::registerAsInputProfileSelection()
{
    RegisteredAccessor<InputProfileSelection>::set([] { return &sharedService(); });
}

InputProfilesService::InputProfilesService() : profiles_(store_.read()) {}

const QList<std::shared_ptr<PredefinedInputProfile>>& InputProfilesService::internalPredefinedProfiles()
{
    // Built once and cached; the returned reference points at the cached list.
    if (!internalPredefinedProfiles_)
        internalPredefinedProfiles_ = PredefinedProfiles::build();
    return *internalPredefinedProfiles_;
}

QList<std::shared_ptr<InputProfile>> InputProfilesService::allProfiles()
{
    // User profiles come first, then factory ones, so searches by id see the user's profiles
    // first.
    QList<std::shared_ptr<InputProfile>> all = profiles_;
    for (const auto& profile : internalPredefinedProfiles())
        all.append(profile);
    return all;
}

bool InputProfilesService::enableProfile(const std::shared_ptr<InputProfile>& profile, const QString& source)
{
    selectedProfileId_ = profile->profileId();
    const auto mainGain = profile->mainGain();
    // Example: a main gain whose fixValue is 3 is passed as 3 dB. A profile without one passes
    // nullopt, and the recorder's stored coefficient comes back.
    applyCorrection(profile->calibrationValues(),
                    mainGain ? std::optional<int>(static_cast<int>(mainGain->fixValue())) : std::nullopt);
    profile->inputDevice()->selectCurrentSource();
    qCInfo(lcProfiles).noquote() << "profile applied:" << profile->displayName() << "(" << source << ")";
    snmEventTracer::addAmplitudeEvent(QStringLiteral("user_select_profile"),
                                      {{QStringLiteral("profile_name"), profile->displayName()},
                                       {QStringLiteral("device_name"), profile->inputDevice()->shortDisplayName()},
                                       {QStringLiteral("source_key"), source}});
    // The profile pointer is captured, so it stays alive until the posted notification has carried
    // it.
    MainQueue::async([profile] {
        NotificationCenter::defaultCenter().post(CurrentProfileChangedNotification, {},
                                                 {{NewProfileKey, QVariant::fromValue(profile)}});
    });
    // Always true; the false case belongs to enableDefaultConnectedProfile.
    return true;
}

void InputProfilesService::applyCorrection(const QVariantList& points, std::optional<int> mainGainDb)
{
    // The gain goes into every level the input feeds (readings, bands, spectra, ratings, the
    // dosimeter), not only the dB-A reading; it stands in for the stored coefficient.
    if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject()) {
        // Without a spectrum object only the recorder and appliedMainGain_ change; the curve is
        // not stored anywhere else.
        spectrum->setLinearCalibrationValues(points);
        spectrum->setMainGain(mainGainDb.value_or(0));
    }
    appliedMainGain_ = mainGainDb;
    snmRecorder& recorder = snmRecorderWrapper::getRecorder();
    // With a profile gain the recorder's coefficient is set to 0, so the level is not corrected
    // twice.
    if (mainGainDb)
        recorder.setGlobalCalibrationCoefficient(0);
    else
        recorder.resetGlobalCalibrationCoefficient();
}

void InputProfilesService::setIgnoreProfiles(bool ignore)
{
    const bool wasIgnoring = ignoreProfiles_;
    if (ignore) {
        if (SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject())
            spectrum->setLinearCalibrationValues(CalibrationPointList::flat());
        // New capture streams open on the default source. Changing the input can set the
        // recording session up again, which lifts the ignoring: the flag is set after it.
        AudioSession::sharedInstance().setPreferredInput(QString());
        ignoreProfiles_ = true;
        return;
    }
    ignoreProfiles_ = false;
    // Only a turn from ignoring to not ignoring re-applies anything. A repeated false, or no
    // selection, leaves the correction as it is.
    const auto current = DeviceInputsService::sharedService().currentDevice();
    if (!current || !selectedProfileId_ || !wasIgnoring)
        return;
    for (const auto& profile : allProfiles()) {
        // The selected profile is re-applied only if its input matches the device in use.
        // Otherwise the flat curve from ignoring stays installed.
        if (profile->profileId() == *selectedProfileId_ && profile->inputDevice()->matches(current.get()))
            enableProfile(profile, ProfileEnableSource::ignoreProfileDisabling);
    }
}

bool InputProfilesService::enableDefaultConnectedProfile(const QString& source)
{
    if (const auto profile = defaultConnectedProfile())
        return enableProfile(profile, source);
    // No built-in microphone to fall back to: capture moves to whatever input is the default,
    // which the profile applied so far was never made for. Its correction must not reach it.
    if (selectedProfileId_) {
        dropAppliedProfile();
        qCInfo(lcProfiles).noquote() << "no default profile to fall back to (" << source << "): the correction is removed";
    }
    return false;
}

void InputProfilesService::dropAppliedProfile()
{
    // The id is cleared first, so currentProfile() already returns nullptr before the notification
    // is delivered.
    selectedProfileId_.reset();
    applyCorrection(CalibrationPointList::flat(), std::nullopt);
    // Announced without a profile: none is in force now.
    MainQueue::async([] { NotificationCenter::defaultCenter().post(CurrentProfileChangedNotification, {}, {}); });
}

std::shared_ptr<InputProfile> InputProfilesService::currentProfile()
{
    const auto current = DeviceInputsService::sharedService().currentDevice();
    if (!current || !selectedProfileId_)
        return nullptr;
    const SpectrumContainerControl* spectrum = SpectrumWrapper::spectrumObject();
    // Example: profile 42 is selected, but ignoring has installed the flat curve. The installed
    // values no longer match its bands, so the result is nullptr, not a stale profile.
    const std::optional<QVariantList> installed = spectrum ? spectrum->currentCalibrationValues() : std::nullopt;
    if (!installed || !isCurve(*installed))
        return nullptr;
    for (const auto& profile : allProfiles()) {
        if (profile->profileId() == *selectedProfileId_ && profile->inputDevice()->matches(current.get())
            && profile->matchesCalibrationValues(*installed))
            return profile;
    }
    return nullptr;
}

std::shared_ptr<InputProfile> InputProfilesService::defaultConnectedProfile()
{
    const auto builtIn = DeviceInputsService::sharedService().defaultBuiltInInput();
    if (!builtIn)
        return nullptr;
    // The profile of the data source in use: applying another one would switch the sound card's
    // port for every program recording from it, which only the user may choose.
    std::shared_ptr<InputProfile> samePort;
    // Example: the built-in input is on port P with data source "front". Factory profiles (P,
    // back) and (P, front) give the second one; with only (P, back) the first one is used; with
    // none on P the result is nullptr.
    for (const auto& profile : internalPredefinedProfiles()) {
        const DeviceInputDescription& input = *profile->inputDevice();
        if (input.portId() != builtIn->portId())
            continue;
        if (input.dataSourceId() == builtIn->dataSourceId())
            return profile;
        if (!samePort)
            samePort = profile;
    }
    return samePort;
}

QList<std::shared_ptr<InputProfile>> InputProfilesService::userDefinedProfiles()
{
    const auto connected = DeviceInputsService::sharedService().connectedExternalInputs();
    // Marks each user profile's input connected when an external input with the same port id is
    // present. The caller gets the service's own objects, so the flags are shared.
    for (const auto& profile : profiles_) {
        const QString portId = profile->inputDevice()->portId();
        profile->inputDevice()->setInputDeviceConnected(std::any_of(
            connected.begin(), connected.end(), [&](const auto& input) { return input->portId() == portId; }));
    }
    return profiles_;
}

QList<std::shared_ptr<InputProfile>> InputProfilesService::profilesForInputs(
    const QList<std::shared_ptr<DeviceInputDescription>>& inputs)
{
    QList<std::shared_ptr<InputProfile>> matching;
    for (const auto& profile : allProfiles()) {
        // A profile that matches two of the given inputs is added twice; the order follows
        // allProfiles().
        for (const auto& input : inputs) {
            if (profile->inputDevice()->matches(input.get()))
                matching.append(profile);
        }
    }
    return matching;
}

void InputProfilesService::addProfile(const std::shared_ptr<InputProfile>& profile)
{
    // No duplicate check is made; the whole list is written on every change.
    profiles_.append(profile);
    store_.write(profiles_);
}

void InputProfilesService::deleteProfile(const std::shared_ptr<InputProfile>& profile)
{
    // removeOne compares pointers, so only the same object is removed. A different object with the
    // same id is ignored, and nothing is written.
    if (!profiles_.removeOne(profile))
        return;
    store_.write(profiles_);
    // A deleted profile corrects nothing any more: its curve and gain go with it.
    if (selectedProfileId_ == profile->profileId()) {
        dropAppliedProfile();
        qCInfo(lcProfiles).noquote() << "profile deleted while applied:" << profile->displayName() << "(its correction is removed)";
    }
}

void InputProfilesService::updateProfile(const std::shared_ptr<InputProfile>& profile)
{
    // Matched by id. The old entry is removed and the new object is appended, so an updated
    // profile moves to the end of the user section. An unknown id simply adds it.
    const auto stored = std::find_if(profiles_.begin(), profiles_.end(),
                                     [&](const auto& p) { return p->profileId() == profile->profileId(); });
    if (stored != profiles_.end())
        profiles_.erase(stored);
    profiles_.append(profile);
    store_.write(profiles_);
}

qint64 InputProfilesService::newProfileId() const
{
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const auto taken = [&](qint64 id) {
        return std::any_of(profiles_.begin(), profiles_.end(), [&](const auto& p) { return p->profileId() == id; });
    };
    // Seconds since the epoch are used when free. Example: now = 1000 with ids {1000, 1005} gives
    // 1006.
    if (!taken(now))
        return now;
    // profiles_ cannot be empty here, because taken(now) found an entry.
    const auto largest = std::max_element(profiles_.begin(), profiles_.end(), [](const auto& a, const auto& b) {
        return a->profileId() < b->profileId();
    });
    return (*largest)->profileId() + 1;
}

void InputProfilesService::createNewProfileForInputDescription(
    const std::shared_ptr<DeviceInputDescription>& input, ViewController* presenter,
    std::function<void(std::shared_ptr<InputProfile>)> completion)
{
    if (!presenter) {
        const Window* window = Window::keyWindow();
        presenter = window ? window->rootViewController() : nullptr;
    }
    if (!presenter) {
        qCWarning(lcProfiles) << "No screen to ask for the new profile's name on";
        // The completion is never called on this path, so a caller waiting for it gets no answer.
        return;
    }
    // Shared so that the confirm and cancel callbacks use one copy of the completion, which may be
    // empty.
    auto done = std::make_shared<std::function<void(std::shared_ptr<InputProfile>)>>(std::move(completion));
    AlertController* alert = NewProfileNamingAlert::make(
        input,
        [input, done](const QString& name) {
            InputProfilesService& service = InputProfilesService::sharedService();
            // A new profile has the default flat bands and a 0 dB gain. It is stored before the
            // completion sees it.
            auto profile = std::make_shared<InputProfile>(service.newProfileId(), name, input);
            service.addProfile(profile);
            if (*done)
                (*done)(profile);
        },
        [done] {
            // Cancelling reports nullptr, and nothing is stored.
            if (*done)
                (*done)(nullptr);
        });
    presenter->presentViewController(alert, true);
}
