#pragma once
#include <QList>
#include <QVariantMap>

#include <optional>
#include <span>

/// One FFT bin as the data tick hands it on: its running maximum level (dB, no calibration
/// correction) and its frequency (Hz).
struct SpectrumBinValue {
    float volume = 0;
    float frequency = 0;
};

/// Receiver of the ten full-octave band levels and, optionally, of the dB-A and dB-C levels.
/// The measurement controller hands copies to a secondary receiver of this kind (the
/// microphone-profile screen) while that reads levels. Main thread.
class FFTValuesDelegate {
public:
    virtual ~FFTValuesDelegate() = default;

    /// The ten full-octave band levels (dB, band offsets applied), lowest band first.
    virtual void fftValues(const QList<float>& fullOctaveLevels) = 0;
    virtual void dbaValue(float /*level*/) {}
    virtual void dbcValue(float /*level*/) {}
};

/// The spectrum container's one delegate: the measurement controller while the meter runs, the
/// analyser screen while that is shown. Every call arrives on the main thread.
///
/// Within one display tick that had new audio the calls come in exactly this order: fftValues,
/// selectedValues, maximusArray, dbaValue, dbbValue, dbcValue, dbzValue.
///
/// Peak dictionaries are QVariantMaps {"volume": dB, "frequency": Hz}; peak lists hold zero or
/// one of them, value lists up to three (the value, then the held maximum, then the held minimum).
class DataProvideDelegate : public FFTValuesDelegate {
public:
    /// The values under the marker, or none when the plot has no value there.
    virtual void selectedValues(const std::optional<QList<QVariantMap>>& values) = 0;
    /// Peaks of the current spectrum, of the held-maximum curve and of the held-minimum curve.
    virtual void maximusArray(const QList<QVariantMap>& maximus, const QList<QVariantMap>& holdedMaximus,
                              const QList<QVariantMap>& holdedMinimus) = 0;
    /// The weighted levels of the tick: relative dB (negative for ordinary input), or not finite
    /// when the spectrum held a spike.
    void dbaValue(float level) override = 0;
    virtual void dbbValue(float level) = 0;
    void dbcValue(float level) override = 0;
    virtual void dbzValue(float level) = 0;

    /// Every data tick that had new audio: one entry per FFT bin. The span is valid only during
    /// the call.
    virtual void provideData(std::span<const SpectrumBinValue> bins) = 0;

    /// Touches on the container (values under the touch, as selectedValues).
    virtual void onTouch(const QList<QVariantMap>& values) = 0;
    virtual void onRemoveMarker() = 0;
    virtual void onTouchEnd() = 0;
    /// Left margin of the plot in points, each time the plot rectangle is computed.
    virtual void currentLeftPaddingChanged(float padding) = 0;
};
