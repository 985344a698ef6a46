#pragma once
#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fft/MathParams.h"
#include "platform/audio/AudioSlice.h"

class AUFilePlayer;
class AudioRecorder;
class AudioRecorderDelegate;
class BufferManager;
class CaptureStream;
class DCRejectionFilter;
class SoundTypeCallbackDelegate;
struct Notification;

// The only object that touches live audio. It captures the microphone (the audio session's
// preferred input) through a CaptureStream, or, while a file address is set, plays and analyses
// an audio file through an AUFilePlayer. Every microphone slice goes, in order, to the video
// recorder (raw), through the DC filter, into the FFT input window (BufferManager) and to the
// sound-type classifier. The microphone path never opens an output, so nothing is heard.
// It also records the measurement's audio file (AAC in CAF, plus a ".wav" copy when
// "LOSSLESS_RECORDING_ENABLED_KEY" is true) and answers that recorder's metering level, and it
// reacts to the audio session's interruption, route-change and media-services-reset
// notifications.
//
// Status results: 0 is success; any other value is an error already logged.
//
// Losing the input: while microphone capture is asked for, a watch on the main thread notices
// when no audio has arrived for a while (no server, the source went away, the server ended the
// stream or does not answer). It then reports the audio as missing (isAudioMissing(),
// AudioMissingChangedNotification) until audio really arrives again, also through a rebuild
// of the chain on a new server connection, and keeps opening new capture and record streams,
// so measuring and the record carry on by themselves when the server or the source comes
// back. A capture stream the server leaves unanswered for a few seconds is asked for anew. Streams open without waiting for the server, so a server that hangs never blocks the
// main thread.
//
// Threads: everything here runs on the main thread, except the slice handling, which runs on
// the PulseAudio thread and shares only the buffer manager, the filter, the reconstruction flag
// and the two receivers. Those are replaced only under the PulseAudio loop's lock (or with the
// stream stopped), so the audio thread never sees a half-made change and never waits or
// allocates. Audio-thread events are counted there and logged from the main thread.
class SAudioController : public QObject {
    Q_OBJECT
public:
    /// Frame size 512, rectangular window, no file; builds the chain (session + microphone
    /// set-up). Capture starts only with startIOUnit().
    SAudioController();
    ~SAudioController() override;

    void setupAudioChain();
    /// Registers the three session observers (once) and applies the recording set-up.
    void setupAudioSession();
    /// File set-up while a file address is set, else microphone set-up.
    void setupIOUnit();
    /// New buffer manager (window of the frame size) and filter; a stopped capture stream with
    /// slices of at most min(frame size, the session's preferred slice) frames.
    void setupMicIOUnit();
    /// New buffer manager and filter, and a file player for the file address.
    void setupFileIOUnit();
    /// Rebuilds the chain for the current parameters and file address (capture stopped).
    void reinitIOUnit();

    /// Microphone: asks for capture without waiting for the server (refused, logged "couldn't
    /// start AURemoteIO: %d", while the record permission is not granted or no server is
    /// connected); audio flows once the server made the stream. File: plays the file; 0.
    int32_t startIOUnit();
    /// Stops capture or the file, then empties the FFT input window. Always 0.
    int32_t stopIOUnit();
    /// True while capture or file playback runs.
    bool isIOUnitRunning() const;
    /// True while microphone capture is asked for but no audio has arrived for kNoAudioMs.
    bool isAudioMissing() const { return audioMissing_; }
    /// True once the record's audio file (or its lossless copy) could not be written on.
    bool hasRecordWriteFailed() const;
    /// Posted on the main thread whenever isAudioMissing() changes; user info "missing" (bool).
    static inline const QString AudioMissingChangedNotification = QStringLiteral("SAudioControllerAudioMissingChanged");
    /// How long capture may stay without audio before it counts as missing, in ms.
    static constexpr int kNoAudioMs = 1000;

    /// Stores the parameters for the next reinitIOUnit(). A frame size that is not a power of
    /// two from 256 to 16384 is refused with a logged error; the old parameters stay.
    void setMathParams(MathParams params);
    MathParams mathParams() const { return mathParams_; }
    /// Stores the file for the next reinitIOUnit(); empty selects the microphone.
    void setFileUrl(const QString& path) { fileUrl_ = path; }
    QString fileUrl() const { return fileUrl_; }

    /// The FFT input window; null when none exists. Owned here; valid until the next rebuild.
    BufferManager* getBufferManagerInstance() const { return bufferManager_.get(); }

    /// When the record's files begin: at once, or with beginFileRecord().
    enum class FileRecordStart { Now, OnBegin };
    /// Starts recording the session's input to `cafPath` (AAC, 44100 Hz, 2 channels) and, when
    /// "LOSSLESS_RECORDING_ENABLED_KEY" is true, to the same path with the extension "wav"
    /// (linear PCM). An empty path starts nothing. A recorder that cannot be made is absent.
    /// With FileRecordStart::OnBegin the recorders take and meter the input from now on, but
    /// their files begin only with beginFileRecord().
    void startFileRecord(const QString& cafPath, FileRecordStart start = FileRecordStart::Now);
    /// The record's files begin with the input from now on; what came before is dropped.
    /// Harmless without a held record.
    void beginFileRecord();
    /// Finishes both files when the AAC recorder is recording or paused.
    void stopFileRecord();
    /// Pauses both recorders when the AAC recorder is recording.
    void pauseFileRecord();
    /// The AAC recorder's average power of channel 0 over the last metering interval, in dBFS
    /// truncated toward zero (floor −160); 0 when no record was started yet, and 0 while the
    /// record's recorder has not metered any input yet (its floor would read some 20 dB low in
    /// the dB-A and dB-C formulas).
    int getRecorderPeakPowerForChannel();
    /// Frames the record's AAC file holds so far; 0 without a record (for tests and diagnostics).
    uint64_t recordFramesWritten() const;

    /// File input: stop, move to `percent` (0..100) of the file, start. Microphone: nothing.
    void startProcessingFileFrom(float percent);
    /// File input: the playing position in percent; 0 for the microphone.
    float currentPositionInPercent() const;
    /// The file's duration in seconds; 0 without a file player or a known duration.
    float getFileDuration() const;
    /// The current file player, if any (for the screens that show its state, and for tests).
    AUFilePlayer* filePlayer() const { return auFilePlayer_.get(); }

    /// Receivers of every slice (see their headers); set and cleared on the main thread.
    void setSoundTypeDataProvider(std::shared_ptr<SoundTypeCallbackDelegate> provider);
    /// The registered slice receiver, if any (main thread, which alone replaces it).
    SoundTypeCallbackDelegate* soundTypeDataProvider() const { return soundTypeDataProvider_.get(); }
    void setAudioRecorderDelegate(std::shared_ptr<AudioRecorderDelegate> delegate);
    /// While true the three session observers do nothing.
    void setStopAllActions(bool stop) { stopAllActions_ = stop; }
    bool stopAllActions() const { return stopAllActions_; }
    /// Kept for the interface: the microphone path opens no output, so it is silent either way.
    void setMuteAudio(bool mute) { muteAudio_ = mute; }
    bool muteAudio() const { return muteAudio_; }

    /// Session observers, all doing nothing while stopAllActions(). Interruption: began stops
    /// capture; ended reactivates the session and starts capture again when it had been asked
    /// for (startIOUnit() without a later stopIOUnit(); a file that played to its end stays
    /// stopped). Route change: logs the reason and both routes. Media-services reset: rebuilds
    /// the chain on the new connection, starts capture again when it had been asked for (also
    /// when it failed for want of a server; again not a file that ended), and gives every record
    /// still asked for a new stream (also one that never opened).
    void handleInterruption(const Notification& notification);
    void handleRouteChange(const Notification& notification);
    void handleMediaServerReset(const Notification& notification);

private:
    void renderSlice(const AudioSlice& slice);  // PulseAudio thread
    /// Stops capture or the file and empties the FFT input window; the missing-audio state and
    /// the request stay as they are.
    void stopInput();
    void watchCapture();
    /// Once a reopen interval: replaces a record stream that died or has had no audio since
    /// the last look.
    void watchRecords();
    void setAudioMissing(bool missing);
    /// Replaces the capture stream, unless it still waits for the server's answer and has not
    /// waited longer than the opening limit.
    void reopenCapture();
    /// Whether to play or capture again after an interruption or a reset.
    bool shouldResume() const;
    void createBufferManagerAndFilter();  // a window of the frame size and a fresh filter
    void destroyBufferManagerAndFilter();
    void logAudioThreadEvents();
    template <typename Change>
    void changeSharedState(Change&& change);

    MathParams mathParams_;
    QString fileUrl_;
    bool stopAllActions_ = false;
    bool muteAudio_ = true;
    bool observersRegistered_ = false;
    bool fileInput_ = false;                // the chain was built for the file, not the microphone
    bool captureRequested_ = false;         // startIOUnit() came after the last stopIOUnit()
    bool resumeAfterInterruption_ = false;  // capture was asked for when the interruption began

    // Shared with the PulseAudio thread (replaced only under the loop's lock or while stopped).
    std::unique_ptr<BufferManager> bufferManager_;
    std::unique_ptr<DCRejectionFilter> dcRejectionFilter_;
    std::shared_ptr<SoundTypeCallbackDelegate> soundTypeDataProvider_;
    std::shared_ptr<AudioRecorderDelegate> audioRecorderDelegate_;
    std::atomic<bool> audioChainIsBeingReconstructed_{false};
    std::vector<float> filteredSlice_;  // audio thread: the slice being filtered

    std::unique_ptr<CaptureStream> captureStream_;
    std::unique_ptr<AUFilePlayer> auFilePlayer_;
    std::unique_ptr<AudioRecorder> recorder_;
    std::unique_ptr<AudioRecorder> wavRecorder_;
    QTimer eventLogTimer_;  // logs audio-thread events while capture runs
    QTimer captureWatch_;   // notices missing audio while microphone capture is asked for
    uint64_t framesSeen_ = 0;
    int watchTicksWithoutAudio_ = 0;
    int watchTicksOpening_ = 0;  // watch ticks the current capture stream has waited for the server
    int recordWatchTicks_ = 0;
    bool audioMissing_ = false;
    uint32_t loggedFilterResets_ = 0;
};
