/*
 * Keeps one shared settings object for the main-screen gauge, loaded from the user-defaults store
 * on first use and saved back after each change. The archive carries only the gauge type; the
 * user's own response time lives under its own key and is read into the object on load. Choosing a
 * gauge swaps the value under the shared response-time key, reports the choice to the event
 * tracer, then saves.
 */
#include "services/AppSettingsState.h"

#include <memory>
#include <mutex>

#include "services/Constants.h"
#include "services/RemoteFeatureFlags.h"
#include "services/UserDefaultStored.h"
#include "services/snmEventTracer.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"

namespace {

const QString kMainGaugeTypeKey = QStringLiteral("mainGaugeType");
// The user's own response time while the arrow gauge runs at 200 ms. It is kept beside the
// archive (whose format stays one entry) so that it survives a restart.
const QString kSavedResponseTimeKey = QStringLiteral("SAVED_RESPONSE_TIME_IN_MILLISECONDS");
// Written under the shared response-time key whenever Arrow is chosen, replacing whatever value
// the user had there.
constexpr int kArrowResponseTimeMs = 200;

std::unique_ptr<AppSettingsState> sharedState;

void registerArchiveClass()
{
    static std::once_flag once;
    // Registers, once per process, how an archive stored under the settings key is decoded; only
    // the gauge type is read back from it.
    std::call_once(once, [] {
        ArchiveRegistry::registerClass(AppSettingsState::userDefaultsKey(), [](const KeyedDecoder& decoder) {
            return std::make_shared<AppSettingsState>(decoder.decodeInteger(kMainGaugeTypeKey));
        });
    });
}

}  // namespace

AppSettingsState& AppSettingsState::currentState()
{
    if (!sharedState) {
        registerArchiveClass();
        const auto stored = loadCustomObject<AppSettingsState>();
        // When nothing is stored or nothing decodes, the gauge starts at None, which
        // initiateMainGaugeStyle() replaces later.
        sharedState = std::make_unique<AppSettingsState>(stored ? stored->mainGaugeType() : MainGaugeType::None);
        sharedState->savedResponseTime_ = int(UserDefaults::standard().integerForKey(kSavedResponseTimeKey));
        // After a reset, the next call loads the object from the store again.
        SharedInstances::registerReset([] { sharedState.reset(); });
    }
    return *sharedState;
}

void AppSettingsState::setMainGaugeType(qint64 type)
{
    changeNewGaugeEvent(type, true);
}

void AppSettingsState::changeNewGaugeEvent(qint64 type, bool selectedByUser)
{
    const QString responseTimeKey = QString::fromLatin1(Constants::UserDefaults::responseTimeInMilliseconds);
    UserDefaults& store = UserDefaults::standard();
    const qint64 previousType = mainGaugeType_;
    mainGaugeType_ = type;
    // Example: the user's 500 ms is under the shared key and Classic is chosen. Choosing Arrow
    // saves 500 and writes 200; choosing Round later writes 500 back. With no saved time (0), the
    // shared key keeps the value Arrow left there.
    if (type == MainGaugeType::Arrow) {
        // Choosing the arrow gauge again must not take its own 200 ms for the user's time.
        if (previousType != MainGaugeType::Arrow)
            setSavedResponseTime(int(store.integerForKey(responseTimeKey)));
        store.setInteger(kArrowResponseTimeMs, responseTimeKey);
    } else if (savedResponseTime_ >= 1) {
        store.setInteger(savedResponseTime_, responseTimeKey);
    }

    const QString name = gaugeName(type);
    const QString source = selectedByUser ? QStringLiteral("userSetGauge") : QStringLiteral("firebaseSetGauge");
    snmEventTracer::sendUserProperty(name, QStringLiteral("gaugeKey"));
    snmEventTracer::addAmplitudeEvent(source, {{QStringLiteral("gaugeKey"), name}});
    // Besides the event that carries the gauge as a property, a second event names both source and
    // gauge, such as "userSetGauge_Arrow".
    snmEventTracer::addAmplitudeEvent(QStringLiteral("%1_%2").arg(source, name));
    saveCustomObject(*this);
}

void AppSettingsState::setSavedResponseTime(int milliseconds)
{
    savedResponseTime_ = milliseconds;
    UserDefaults::standard().setInteger(milliseconds, kSavedResponseTimeKey);
    saveCustomObject(*this);
}

qint64 AppSettingsState::initiateMainGaugeStyle()
{
    if (mainGaugeType_ != MainGaugeType::None)
        return mainGaugeType_;
    // A remote default goes through changeNewGaugeEvent() and so is reported as
    // "firebaseSetGauge"; the classic fallback below is saved with no event.
    if (const int remoteGauge = RemoteFeatureFlags::defaultUserGauge(); remoteGauge != 0) {
        changeNewGaugeEvent(remoteGauge, false);
        return remoteGauge;
    }
    mainGaugeType_ = MainGaugeType::Classic;
    saveCustomObject(*this);
    return mainGaugeType_;
}

QString AppSettingsState::gaugeName(qint64 type)
{
    if (type == MainGaugeType::Arrow)
        return QStringLiteral("Arrow");
    if (type == MainGaugeType::Round)
        return QStringLiteral("Round");
    // None and any unknown value are both named Classic.
    return QStringLiteral("Classic");
}

void AppSettingsState::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kMainGaugeTypeKey, mainGaugeType_);
}
