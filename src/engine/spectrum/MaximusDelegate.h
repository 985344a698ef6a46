#pragma once
#include <QList>
#include <QVariantMap>

// Receiver of the spectrum view's per-tick results (the spectrum container). Called on the main
// thread, once per display tick that had new audio, in this order: setFullOctaveOutput, then
// setMaximus. A peak dictionary is {"volume": float dB, "frequency": float Hz}.
class MaximusDelegate {
public:
    virtual ~MaximusDelegate() = default;

    /// The ten full-octave band levels (31.5 Hz .. 16 kHz), each with its band offset added.
    virtual void setFullOctaveOutput(const QList<float>& levels) = 0;

    /// The peaks of the current spectrum and of the held maximum and minimum curves (each list
    /// holds zero or one peak dictionary) and the weighted levels in dB relative to full scale
    /// power (negative for ordinary input; not finite when the input was not).
    virtual void setMaximus(const QList<QVariantMap>& local, const QList<QVariantMap>& holdedMax,
                            const QList<QVariantMap>& holdedMin, float dba, float dbb, float dbc,
                            float dbz) = 0;
};
