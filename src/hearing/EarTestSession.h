#pragma once
#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "hearing/HearingTestClock.h"
#include "hearing/NativeTestController.h"
#include "hearing/ResultItemModel.h"

class UserTestController;

/// What an ear-test screen runs: one NativeTestController for its ear, the samples taken twice a
/// second while the hearing button is held, the progress clock, and pausing when the
/// application leaves the front ("appWasMinimized"). When the test time is over the samples go
/// to the UserTestController (which moves the flow on).
///
/// Samples are taken only while the tone really plays. When the output fails (the audio server
/// went away or hung, the stream moved to another device) or can no longer carry the test
/// (HearingOutputCheck: muted, its volume out of the volume step's window, a one-ear test off
/// stereo headphones, the both-ears test on headphones), nobody knows what the listener heard:
/// the session pauses, drops this ear's samples and resets its clock (the ear starts again on
/// resume), and says why (outputInterrupted). The same check refuses to start or resume the
/// ear (paused, with the same signal) while the output cannot carry it. A change of output
/// device is checked at once, so the ear pauses even when the new device passes the check.
///
/// The screen calls start() when it appears, pauseTest() when it disappears, binds the hearing
/// button's press and release (every way of releasing) to pressHearingButton() and
/// releaseHearingButton(), and paints the button with kPressedColor or kReleasedColor as they
/// answer. Main thread only.
class EarTestSession : public QObject, private TestControllerDelegate {
    Q_OBJECT
public:
    static constexpr unsigned kPressedColor = 0xE54B54;
    static constexpr unsigned kReleasedColor = 0xCA3947;
    static constexpr int kSampleIntervalMs = 500;
    static constexpr int kProgressIntervalMs = 1000;

    /// What an interruption took from the listener, so the screen can say so truly.
    enum class RunLoss {
        HeardRun,    ///< a tone of this run played: the run's answers are dropped
        Nothing,     ///< no tone of this ear has played: nothing is lost
        EarlierRun,  ///< no tone played since this ear's last run was set aside (its answers went then)
    };
    Q_ENUM(RunLoss)

    /// Tones through `output` (default: HearingToneOutputs::make()).
    EarTestSession(TestEar ear, std::shared_ptr<UserTestController> flow, std::unique_ptr<ToneOutput> output = {},
                   QObject* parent = nullptr);
    ~EarTestSession() override;

    TestEar testEar() const { return ear_; }
    NativeTestController& testController() { return *controller_; }
    const std::vector<ResultItemModel>& resultsArray() const { return results_; }
    bool isPaused() const { return paused_; }

    /// Starts the tone and the progress clock (once); on an output that cannot carry the ear it
    /// stays paused and says why (outputInterrupted).
    void start();
    /// Only while the test runs and the tone plays: the button counts as held, a sample is taken
    /// now and every 0.5 s after. Answers whether the press was taken (paint kPressedColor).
    bool pressHearingButton();
    /// The button counts as released and sampling stops, running or not (paint kReleasedColor).
    void releaseHearingButton();
    /// Pauses the tone and the clock; a held button counts as released (paint kReleasedColor).
    void pauseTest();
    void resumeTest();
    /// Pauses, resets the controller and drops the samples: the user resumes from 0.
    void restartTest();
    /// Stops both clocks (the stop button leaves the flow; nothing is stored).
    void invalidateTimers();

signals:
    /// The progress bar's value, 0 to 1, every second while the screen runs.
    void progressChanged(float progress);
    /// Paused or resumed: the screen swaps its pause and play buttons.
    void pausedChanged(bool paused);
    /// The run was stopped, or could not start, because the tone output failed, changed or cannot
    /// carry the ear (`reason`, a text for the user): the session is paused and this ear starts
    /// again on resume. `loss` says what the listener lost: the run they heard, nothing (the ear
    /// never started), or nothing more (the ear did not start again after its run was set aside).
    void outputInterrupted(const QString& reason, EarTestSession::RunLoss loss);

private:
    void testFinished() override;
    void testOutputFailed(const QString& reason) override;
    void addResult();
    void setPaused(bool paused);
    /// Why the current output cannot carry this ear's test, for the user; empty when it can.
    QString outputProblem() const;
    RunLoss runLoss() const;
    void followOutputRoute();

    const TestEar ear_;
    std::shared_ptr<UserTestController> flow_;
    std::unique_ptr<NativeTestController> controller_;
    std::vector<ResultItemModel> results_;
    std::unique_ptr<HearingTestTimer> getDataTimer_;
    std::unique_ptr<HearingTestTimer> updateProgressTimer_;
    bool started_ = false;
    bool paused_ = false;
    bool runSetAside_ = false;  // a run of this ear played and its answers were dropped
};
