#pragma once
// Fixtures of the microphone-profile tests: a scripted audio session (the fake session that
// carries data sources with orientations and Bluetooth headsets), a recording spectrum
// container, and small builders.
#include <gtest/gtest.h>

#include "engine/inputs/ScriptedRouteSession.h"
#include "engine/recorder/RecorderTestDoubles.h"
#include "engine/recorder/SpectrumWrapper.h"
#include "engine/services/InputProfileSelection.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/registry/RegisteredAccessor.h"
#include "profiles/InputProfile.h"
#include "profiles/InputProfilesService.h"

namespace ProfileTestSupport {

/// Ends the process as far as stored state goes and starts again on the same files.
inline void relaunch()
{
    UserDefaults::standard().synchronize();
    QCoreApplication::sendPostedEvents();
    SharedInstances::resetAllForTesting();
    UserDefaults::resetStandardForTesting();
}

inline std::shared_ptr<DeviceInputDescription> headsetInput()
{
    return DeviceInputDescription::initWithPort(Ports::headset());
}

/// The bands' corrections, in band order.
inline QList<qint64> corrections(const InputProfile& profile)
{
    QList<qint64> values;
    for (const auto& band : profile.tuneBands())
        values.append(band->fixValue());
    return values;
}

inline QList<qint64> frequencies(const InputProfile& profile)
{
    QList<qint64> values;
    for (const auto& band : profile.tuneBands())
        values.append(band->frequency());
    return values;
}

/// A profile whose bands hold `values` (30 Hz ... 20 kHz) and whose main gain is `gain`.
inline std::shared_ptr<InputProfile> tunedProfile(qint64 id, const QString& name,
                                                  std::shared_ptr<DeviceInputDescription> input,
                                                  const QList<qint64>& values, std::optional<qint64> gain)
{
    auto profile = std::make_shared<InputProfile>(id, name, std::move(input));
    for (qsizetype i = 0; i < values.size() && i < profile->tuneBands().size(); ++i)
        profile->tuneBands()[i]->setFixValue(values[i]);
    profile->setMainGain(gain ? std::make_shared<MainGainTuneModel>(*gain) : nullptr);
    return profile;
}

/// The shared service over a scripted session with a phone microphone and a wired headset,
/// a recording spectrum container, and the service registered as the engine's selection.
class ServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        routes->inputs = {Ports::phoneMicrophone(), Ports::headset()};
        AudioRouteSession::setShared(routes);
        SpectrumWrapper::registerSpectrumObject([this] { return &spectrum; });
        RegisteredAccessor<InputProfileSelection>::set([] { return &InputProfilesService::sharedService(); });
    }

    InputProfilesService& service() { return InputProfilesService::sharedService(); }

    std::shared_ptr<ScriptedRouteSession> routes = std::make_shared<ScriptedRouteSession>();
    RecordingSpectrumContainer spectrum;
};

}  // namespace ProfileTestSupport
