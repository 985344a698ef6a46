#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

#include "engine/fft/MathParams.h"
#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/SpectrumAnalysis.h"

class Calibration;
class MaximusDelegate;
class SAudioController;

// The spectrum plot. It owns the process's one SAudioController (the capture chain) and a
// SpectrumAnalysis, runs the display tick (every 1/24 s while animating) and hands each tick's
// results to its maximus delegate (the spectrum container): setFullOctaveOutput, then setMaximus.
// This widget is the analysis half; it draws nothing of its own yet.
//
// Capture starts only through startAnimation(): making the view opens no capture stream, so
// nothing records before the measurement controller has the record permission.
//
// Main thread only.
class UISpectrumView : public QWidget {
    Q_OBJECT
public:
    /// Graph mode, line graph, logarithmic scale.
    explicit UISpectrumView(QWidget* parent = nullptr);
    /// `spectrumMode` 0 graph / 1 spectrogram, `graphType` 0 line / 1 bars, `scaleType` as
    /// SpectrumAnalysis::ScaleType.
    UISpectrumView(unsigned spectrumMode, int graphType, int scaleType, QWidget* parent = nullptr);
    ~UISpectrumView() override;

    // ---- display tick ----

    /// The display tick: when the capture chain has new data, computes the spectrum and levels,
    /// redraws when needDrawPlot(), and hands the results to the maximus delegate.
    void invalidate();

    static float aWeight(float frequencyHz);
    static float bWeight(float frequencyHz);
    static float cWeight(float frequencyHz);
    static float zWeight(float frequencyHz);

    QList<float> processData(const QList<float>& bins) const;
    /// Computes the ten full-octave levels of `bins` and sends them to the maximus delegate.
    void processAndSendFullOctaveOutput(const QList<float>& bins);
    QList<Octave> getCurrentOctaves() const;
    /// The peak dictionary of `values`; empty when there are no values in the linear and
    /// logarithmic modes.
    QVariantMap getLocalMaximumOf(const QList<float>& values) const;
    static QVariantMap getDictionaryFromVolume(float volume, float frequency);

    /// Asks the next tick to restart the held maximum and minimum curves (a spike was seen).
    void resetMaxMinData();
    void setHoldMaximum(bool hold);
    void setHoldMinimum(bool hold);
    bool isHoldMaximum() const;
    bool isHoldMinimum() const;

    /// A copy of the processed spectrum of the last tick (`l_fftData`).
    QList<float> getFftArray() const;

    /// The computation state and last results, for drawing and for tests.
    const SpectrumAnalysis& analysis() const { return analysis_; }

    // ---- settings ----

    /// Takes a new FFT window and size. A frame size that is not a power of two from 256 to
    /// 16384 is refused with a logged error and the old parameters stay. Otherwise the capture
    /// chain is rebuilt for the new size (new window, new average) and capture is restarted
    /// only when it was running.
    void setMathParams(MathParams params);
    MathParams mathParams() const { return mathParams_; }

    void setScaleType(int scaleType);
    int scaleType() const { return analysis_.scaleType(); }

    void setCurrentCalibration(std::shared_ptr<Calibration> calibration);
    const std::shared_ptr<Calibration>& currentCalibration() const;

    AreaParams areaParams() const { return areaParams_; }
    void setAreaParams(AreaParams params) { areaParams_ = params; }
    unsigned spectrumMode() const { return spectrumMode_; }
    void setSpectrumMode(unsigned mode) { spectrumMode_ = mode; }
    int graphType() const { return graphType_; }
    void setGraphType(int type) { graphType_ = type; }
    bool needDrawPlot() const { return needDrawPlot_; }
    void setNeedDrawPlot(bool need) { needDrawPlot_ = need; }
    bool isNeedFill() const { return needFill_; }
    void setNeedFill(bool need) { needFill_ = need; }
    bool isNeedSpline() const { return needSpline_; }
    void setNeedSpline(bool need) { needSpline_ = need; }
    bool needPeakMarker() const { return needPeakMarker_; }
    void setNeedPeakMarker(bool need) { needPeakMarker_ = need; }

    /// The receiver of every tick's results. When it is a QObject it is held weakly; otherwise
    /// it must clear itself (setMaximusDelegate(nullptr)) before it goes away.
    void setMaximusDelegate(MaximusDelegate* delegate);
    MaximusDelegate* maximusDelegate() const;

    /// Forwarded to the audio controller, which then ignores interruptions and route changes.
    void setStopAllActions(bool stop);
    bool stopAllActions() const { return stopAllActions_; }

    // ---- capture and the display tick timer ----

    SAudioController* audioController() const { return audioController_.get(); }

    /// Starts the display tick and the capture stream (stopping them first).
    void startAnimation();
    /// Stops the display tick and the capture stream; the last results stay.
    void stopAnimation();
    void pauseAnimation();
    /// Seconds between display ticks (default 1/24); restarts a running tick.
    void setAnimationInterval(double seconds);
    double animationInterval() const { return animationInterval_; }
    /// Whether the display tick (and with it capture) was started and not stopped since.
    bool isAnimating() const { return animationTimer_.isActive(); }

    /// Forwarded to the audio controller's record of the analysed audio.
    void startFileRecord(const QString& cafPath);
    void stopFileRecord();
    void pauseFileRecord();

private:
    void sendResultsToDelegate();
    MaximusDelegate* liveDelegate() const;

    SpectrumAnalysis analysis_;
    std::unique_ptr<SAudioController> audioController_;
    MathParams mathParams_;
    AreaParams areaParams_;
    unsigned spectrumMode_ = 0;
    int graphType_ = 0;
    bool needDrawPlot_ = true;
    bool needFill_ = false;
    bool needSpline_ = true;
    bool needPeakMarker_ = false;
    bool stopAllActions_ = false;

    MaximusDelegate* maximusDelegate_ = nullptr;
    QPointer<QObject> maximusDelegateObject_;  // set when the delegate is a QObject
    bool maximusDelegateIsObject_ = false;

    QTimer animationTimer_;
    double animationInterval_ = 1.0 / 24.0;
};
