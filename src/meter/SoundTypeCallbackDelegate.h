#pragma once
#include <QtGlobal>

/// Receiver of every analysed capture slice: the sound-type caption provider of the main meter
/// screen, set on the capture controller while it classifies sounds.
///
/// Called on the real-time audio thread for every slice that reached the FFT window: an
/// implementation copies what it needs into memory prepared beforehand and returns at once,
/// without allocating, locking or logging.
class SoundTypeCallbackDelegate {
public:
    virtual ~SoundTypeCallbackDelegate() = default;

    /// `samples`: the slice's `frameNumber` mono float samples at 44100 Hz (DC removed);
    /// `timestamp`: the sample time of the slice's first frame.
    virtual void didGetBufferList(const float* samples, quint32 frameNumber, quint64 timestamp) = 0;
};
