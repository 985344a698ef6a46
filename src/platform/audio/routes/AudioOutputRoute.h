#pragma once
#include <QObject>
#include <QStringList>

#include <memory>

/// The output side of the audio session: where the desktop plays sound now (the port types of
/// the current output route) and how loud (the output volume). It stands in for the phone's
/// output route and its system volume.
///
/// Port types are the audio session's texts: "Headphones", "BluetoothA2DPOutput",
/// "BluetoothHFP", "BluetoothLE", "Speaker", "USBAudio", "HDMI", "LineOut".
///
/// Threads: the readers may be called from any thread and answer the latest snapshot; the
/// signals are emitted on the main thread after the snapshot changed. Call setOutputVolume()
/// from the main thread.
class AudioOutputRoute : public QObject {
    Q_OBJECT
public:
    static inline const QString Headphones = QStringLiteral("Headphones");
    static inline const QString BluetoothA2DP = QStringLiteral("BluetoothA2DPOutput");
    static inline const QString BluetoothHFP = QStringLiteral("BluetoothHFP");
    static inline const QString BluetoothLE = QStringLiteral("BluetoothLE");
    static inline const QString Speaker = QStringLiteral("Speaker");
    static inline const QString USBAudio = QStringLiteral("USBAudio");
    static inline const QString HDMI = QStringLiteral("HDMI");
    static inline const QString LineOut = QStringLiteral("LineOut");

    /// The shared route: the PulseAudio one unless a test installed another. Created on first
    /// use, which must happen on the main thread.
    static std::shared_ptr<AudioOutputRoute> shared();
    /// Replaces the shared route (tests inject fakes). Main thread.
    static void setShared(std::shared_ptr<AudioOutputRoute> route);

    /// The output volume, 0 (silent) to 1 (the output's normal full volume), single precision
    /// as the platform reports it. 0 until the first answer of the audio server.
    virtual float outputVolume() const = 0;
    /// Asks for a new output volume (clamped to 0..1). Answers false when it cannot be sent
    /// (no server); outputVolumeChanged follows once the server applied it.
    virtual bool setOutputVolume(float volume) = 0;
    /// The port types of the outputs the current route plays through (at most one here).
    virtual QStringList currentOutputPortTypes() const = 0;
    /// The channels of the current output (1 for a mono headset profile); 0 until the first
    /// answer of the audio server.
    virtual int outputChannelCount() const = 0;
    /// True while the current output is muted (it plays nothing, whatever its volume).
    virtual bool outputMuted() const = 0;
    /// The audio server's name of the current output device, so sound can be played on exactly
    /// the device these readings describe; empty until the first answer of the audio server.
    virtual QString outputDeviceName() const = 0;

signals:
    void outputVolumeChanged(float volume);
    void outputMutedChanged(bool muted);
    void routeChanged();
};
