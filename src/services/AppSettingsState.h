#pragma once
#include <QString>

#include "platform/foundation/KeyedArchive.h"

/// Gauge styles of the main screen, as stored in AppSettingsState::mainGaugeType().
namespace MainGaugeType {
inline constexpr qint64 None = 0;
inline constexpr qint64 Classic = 1;
inline constexpr qint64 Round = 2;
inline constexpr qint64 Arrow = 3;
}  // namespace MainGaugeType

/// The archived application settings: the chosen gauge style, kept in the user-defaults store
/// under "AppSettingsState" (one entry, "mainGaugeType"). The arrow gauge runs with a 200 ms
/// response time; the user's own time is remembered in savedResponseTime() when the arrow
/// gauge is chosen (stored beside the archive under "SAVED_RESPONSE_TIME_IN_MILLISECONDS", so
/// it survives a restart) and restored when another gauge is chosen.
///
/// Thread: main thread only.
class AppSettingsState : public Archivable {
public:
    /// The shared settings object, loaded from the store on first use (a new one with no gauge
    /// chosen when nothing usable is stored).
    static AppSettingsState& currentState();
    static QString userDefaultsKey() { return QStringLiteral("AppSettingsState"); }

    AppSettingsState() = default;
    /// A settings object as decoded from its archive.
    explicit AppSettingsState(qint64 storedGaugeType) : mainGaugeType_(storedGaugeType) {}

    qint64 mainGaugeType() const { return mainGaugeType_; }
    /// Milliseconds; 0 when none is saved (a value 0 is stored to forget the saved time).
    int savedResponseTime() const { return savedResponseTime_; }

    /// changeNewGaugeEvent(type, true).
    void setMainGaugeType(qint64 type);
    /// Stores the gauge type, swaps the response time for the arrow gauge, reports the choice
    /// ("userSetGauge" or "firebaseSetGauge") and saves the archive.
    void changeNewGaugeEvent(qint64 type, bool selectedByUser);
    void setSavedResponseTime(int milliseconds);
    /// The gauge to show; when none was chosen, the remote default gauge (not as a user choice)
    /// or else the classic gauge.
    qint64 initiateMainGaugeStyle();

    /// "Arrow", "Round" or "Classic".
    static QString gaugeName(qint64 type);

    QString archiveClassName() const override { return userDefaultsKey(); }
    void encodeWithCoder(KeyedEncoder& coder) const override;

private:
    qint64 mainGaugeType_ = MainGaugeType::None;
    int savedResponseTime_ = 0;
};
