#pragma once
#include <QList>
#include <QVariantList>
#include <QVariantMap>

/// The calibration point list a microphone profile installs in the spectrum view: one
/// dictionary per band, in ascending frequency, {"frequency": Hz, "volume": dB, "phase": 0},
/// all whole numbers. The engine interpolates linearly between neighbouring points and adds the
/// result (dB) to every bin level. Any thread.
namespace CalibrationKeys {
inline const QString frequencyKey = QStringLiteral("frequency");
inline const QString levelKey = QStringLiteral("volume");
inline const QString phaseKey = QStringLiteral("phase");
}  // namespace CalibrationKeys

namespace CalibrationPointList {

/// The band frequencies of a new profile, in Hz: 30, 60, 125, 250, 500, 1000, 2000, 4000, 8000,
/// 16000, 20000.
const QList<qint64>& defaultBandFrequencies();

/// One point: `frequencyHz` with the correction `volumeDb`, phase 0.
QVariantMap point(qint64 frequencyHz, qint64 volumeDb);

/// A point per default band frequency, every correction 0 dB: installs no correction.
QVariantList flat();

}  // namespace CalibrationPointList
