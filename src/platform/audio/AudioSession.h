#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

#include "platform/audio/PulseMainLoop.h"

template <class T>
class SharedInstance;

// The application's audio session: the stand-in for the phone's audio session, over the
// PulseAudio server.
//
// - Category, mode and the preferred sample rate are kept as the app set them; PulseAudio has
//   no per-application categories, so they change nothing else. A real change of the category
//   (or its options) is posted as a route change with the reason CategoryChange, on the main
//   queue after the call.
// - The preferred I/O buffer duration sets how much audio one capture slice carries
//   (preferredSliceFrames(): 0.005 s is 220 frames at 44100 Hz).
// - The preferred input names the PulseAudio source that capture records from (empty: the
//   server's default source).
// - Record permission is a stored decision (user-defaults key "AudioSessionRecordPermission",
//   "granted" or "denied"); with nothing stored it is granted. Tests and settings deny it with
//   setRecordPermission().
// - Activating the session connects to the server. While active, a monitor on the main thread
//   watches the connection and reconnects without waiting for the server. Whenever a connection
//   is made after the first activation (the server went away and answers again, or answers for
//   the first time), the session posts MediaServicesWereResetNotification so the capture chain
//   is rebuilt on it. A server's
//   request to pause or resume a stream is posted as InterruptionNotification.
//
// Notifications go through NotificationCenter::defaultCenter() and are posted on the main
// thread. Main thread only, except where a function says otherwise.
class AudioSession : public QObject {
    Q_OBJECT
public:
    /// Posted with "AudioSessionInterruptionTypeKey": InterruptionBegan (1) or InterruptionEnded (0).
    static inline const QString InterruptionNotification = QStringLiteral("AudioSessionInterruptionNotification");
    static inline const QString InterruptionTypeKey = QStringLiteral("AudioSessionInterruptionTypeKey");
    enum InterruptionType { InterruptionEnded = 0, InterruptionBegan = 1 };

    /// Posted with "AudioSessionRouteChangeReasonKey" (RouteChangeReason) and
    /// "AudioSessionRouteChangePreviousRouteKey" (the previous route's description).
    static inline const QString RouteChangeNotification = QStringLiteral("AudioSessionRouteChangeNotification");
    static inline const QString RouteChangeReasonKey = QStringLiteral("AudioSessionRouteChangeReasonKey");
    static inline const QString RouteChangePreviousRouteKey = QStringLiteral("AudioSessionRouteChangePreviousRouteKey");
    enum RouteChangeReason {
        ReasonUnknown = 0,
        NewDeviceAvailable = 1,
        OldDeviceUnavailable = 2,
        CategoryChange = 3,
        Override = 4,
        WakeFromSleep = 6,
        NoSuitableRouteForCategory = 7,
        RouteConfigurationChange = 8,
    };

    /// Posted (no user info) when activation finds no server, and when a server goes away.
    static inline const QString InputUnavailableNotification = QStringLiteral("AudioSessionInputUnavailableNotification");

    /// Posted (no user info) after the server answers again and streams must be made anew.
    static inline const QString MediaServicesWereResetNotification = QStringLiteral("AudioSessionMediaServicesWereResetNotification");

    static inline const QString RecordPermissionKey = QStringLiteral("AudioSessionRecordPermission");

    enum class Category { SoloAmbient, PlayAndRecord, Playback };
    /// Category option bits (the play-and-record set-up uses 13: mix, Bluetooth, speaker).
    enum CategoryOption { MixWithOthers = 0x1, AllowBluetooth = 0x4, DefaultToSpeaker = 0x8 };
    enum class Mode { Default, Measurement };
    enum class RecordPermission { Granted, Denied };

    /// Sample rate of every stream of the audio layer, in Hz.
    static constexpr int kSampleRate = 44100;

    static AudioSession& sharedInstance();

    void setCategory(Category category, int options = 0);
    Category category() const { return category_; }
    int categoryOptions() const { return categoryOptions_; }
    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    /// Seconds of audio per capture slice the app would like (default 0.005 s).
    void setPreferredIOBufferDuration(double seconds);
    double preferredIOBufferDuration() const { return preferredIOBufferDuration_; }
    /// Frames per capture slice for the preferred duration: floor(duration × 44100), at least 1.
    uint32_t preferredSliceFrames() const;
    void setPreferredSampleRate(double hz) { preferredSampleRate_ = hz; }
    double preferredSampleRate() const { return preferredSampleRate_; }

    /// Activating starts the connection monitor and answers whether the server is connected.
    /// When the launch began connecting ahead (AudioConnectionWarmUp), the first activation
    /// never waits: it answers the connection's state at once; a server that answers later
    /// brings MediaServicesWereResetNotification, and one that has not answered a few seconds
    /// after the activation is logged as no input and brings InputUnavailableNotification, both
    /// posted on the main thread. Without a warm-up (tools and tests that make their own
    /// streams right after), the first activation connects, waiting at most a few seconds, and
    /// reports a server that does not answer the same way. A later activation never waits: it
    /// answers the connection's known state and, when not connected, leaves the connecting to
    /// an attempt that runs until the server answers. Either way the monitor keeps trying and
    /// posts MediaServicesWereResetNotification once a server answers. Deactivating keeps the
    /// connection: it only marks the session inactive.
    bool setActive(bool active);
    bool isActive() const { return active_; }
    /// True while connected to the server.
    bool isServerAvailable() const;

    /// The PulseAudio source capture records from; empty means the server's default source.
    void setPreferredInput(const QString& sourceName) { preferredInput_ = sourceName; }
    QString preferredInput() const { return preferredInput_; }
    /// A line describing the current input route, for logs ("input: <source>").
    QString currentRouteDescription() const;

    /// The stored decision; Granted when none is stored.
    RecordPermission recordPermission() const;
    /// Stores the decision.
    void setRecordPermission(RecordPermission permission);
    /// Answers the stored decision (true when granted) later on the main queue, never inline.
    void requestRecordPermission(std::function<void(bool granted)> answer);

    /// Posts RouteChangeNotification; for the route tracker that watches the server's sources.
    void postRouteChange(RouteChangeReason reason, const QString& previousRoute);

    /// The connection every stream of the audio layer is made on. Streams must be made while
    /// isServerAvailable(); their callbacks run on its PulseAudio thread.
    PulseMainLoop& pulse() { return pulse_; }

    /// Milliseconds between two looks of the connection monitor.
    static constexpr int kMonitorIntervalMs = 250;

private:
    friend class SharedInstance<AudioSession>;
    AudioSession();
    ~AudioSession() override;
    void monitorConnection();
    bool connectToServer(int timeoutMs, bool announce);
    void connectedAnew(bool announce);

    static constexpr int kActivationTimeoutMs = 3000;

    PulseMainLoop pulse_;
    QTimer monitor_;
    Category category_ = Category::SoloAmbient;
    int categoryOptions_ = 0;
    Mode mode_ = Mode::Default;
    double preferredIOBufferDuration_ = 0.005;
    double preferredSampleRate_ = kSampleRate;
    QString preferredInput_;
    bool active_ = false;
    bool activatedBefore_ = false;
    bool reportedLoss_ = false;
    bool announceWhenConnected_ = false;  // a reconnection attempt of the monitor is under way
};
