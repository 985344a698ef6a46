#pragma once
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <optional>
#include <vector>

#include "engine/WeakDelegate.h"
#include "engine/fft/MathParams.h"
#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/DataProvideDelegate.h"
#include "engine/spectrum/MaximusDelegate.h"
#include "engine/spectrum/SpectrumContainerControl.h"

class UISpectrumView;

/// The view that screens and services talk to for spectrum analysis. It makes the spectrum plot
/// (UISpectrumView, which owns the capture chain) in the mode the stored analyser settings
/// select, runs the data tick (every 0.05 s), switches the input between the microphone and an
/// audio file, installs calibration curves, and passes every per-tick result to its one
/// DataProvideDelegate.
///
/// Drawing of the axes and labels, the spectrogram frequency scale and touches on the plot come
/// with the plot's drawing half: until then selectedValues() carries none (no value can be
/// looked up under a marker) and the container paints only its background.
///
/// Main thread only.
class UISpectrumContainerView : public QWidget, public MaximusDelegate, public SpectrumContainerControl {
    Q_OBJECT
public:
    /// Left margin of the plot (room for the level labels), points, whatever the width.
    static constexpr float kLeftPadding = 38.0f;
    static constexpr double kDefaultDataProvideInterval = 0.05;

    /// Reads the stored analyser settings ("FFT_SCALE", "CURRENT_TYPE", "OCTAVE_TYPE"), makes the
    /// plot in that mode (its capture chain stays stopped until startAnimation()), and starts the
    /// data tick, which runs for the life of the container.
    explicit UISpectrumContainerView(QWidget* parent = nullptr);
    ~UISpectrumContainerView() override;

    UISpectrumView* spectrumView() const { return spectrumView_; }

    // ---- SpectrumContainerControl ----

    void setDelegate(DataProvideDelegate* delegate) override { delegate_.set(delegate); }
    DataProvideDelegate* delegate() const override { return delegate_.get(); }
    /// Gives the capture controller the file (empty: the microphone) and rebuilds its chain.
    void setInputFile(const QString& filePath) override;
    /// Marks analysis started, starts the plot's tick and capture, and records to the path.
    void startAnimation(const QString& recordFilePath) override;
    /// Marks analysis stopped, stops the plot's tick and capture, and finishes the record.
    void stopAnimation() override;
    void resetMaxMinData() override;
    int getRecorderPeakPowerForChannel() override;

    /// Marks analysis stopped and stops the plot's tick and capture; the record is left as it is.
    void pauseAnimation();
    void setAnimationInterval(double seconds);
    /// Whether analysis was started through this container (a new layout restarts it).
    bool isStarted() const { return isStarted_; }

    // ---- data tick ----

    void startDataProvide();
    void stopDataProvide();
    /// Seconds between data ticks; restarts a running tick.
    void setDataProvideInterval(double seconds);
    double dataProvideInterval() const { return dataProvideInterval_; }
    bool isDataProvideRunning() const { return dataProvideTimer_.isActive(); }
    /// The data tick: when there is a delegate and new audio, reads one more averaged spectrum
    /// (joining the display tick's 15-frame average), raises each bin's running maximum (never
    /// lowered while the FFT size stays) and sends provideData with every bin's maximum and
    /// frequency j * 44100 / N.
    void provideData();

    // ---- input file ----

    /// Continues the input file from `percent` of its length; nothing for the microphone.
    void setCurrentPositionPercent(float percent);
    float getCurrentPositionPercent() const;

    // ---- calibration ----

    /// Installs a LinearCalibration of the point dictionaries {"frequency", "volume", "phase"}
    /// as the plot's curve; the next display tick uses it.
    void setLinearCalibrationValues(const QVariantList& points);
    /// The installed curve's points; none when no curve is installed.
    std::optional<QVariantList> currentCalibrationValues() const;

    // ---- modes ----

    /// A frame size that is not a power of two from 256 to 16384 is refused with a logged error
    /// and the old parameters stay. Otherwise resizes the data tick's buffer and hands the
    /// parameters to the plot, which rebuilds the capture chain (restarting capture only when it
    /// was running).
    void setMathParams(MathParams params);
    MathParams mathParams() const { return mathParams_; }
    void setAreaParams(AreaParams params);
    AreaParams areaParams() const { return areaParams_; }
    void setScaleType(int scaleType);
    int scaleType() const { return scaleType_; }
    void setGraphType(int graphType);
    int graphType() const { return graphType_; }
    /// Graph mode: axes shown, plot spectrumMode 0.
    void setGraphMode();
    /// Spectrogram mode: axes hidden, the plot offset by `paddings`, plot spectrumMode 1.
    void setSonogramMode(QSizeF paddings);
    bool needShowScale() const { return needShowScale_; }
    void setHoldMaximus(bool hold);
    void setNeedHold(bool hold) { setHoldMaximus(hold); }
    void setHoldMinimus(bool hold);
    void setNeedFill(bool need);
    void setNeedSpline(bool need);
    void setNeedPeakMarker(bool need);

    // ---- MaximusDelegate: results of the plot's display tick ----

    /// Sends fftValues with the levels unchanged.
    void setFullOctaveOutput(const QList<float>& levels) override;
    /// Sends selectedValues, maximusArray, then dbaValue, dbbValue, dbcValue and dbzValue.
    void setMaximus(const QList<QVariantMap>& local, const QList<QVariantMap>& holdedMax,
                    const QList<QVariantMap>& holdedMin, float dba, float dbb, float dbc, float dbz) override;

    // ---- layout ----

    /// The plot's rectangle in points. Axes shown: (round(38 + a/2), a/2, round(W - 38 - a),
    /// round(H - 20 - a)) for the container's size W x H and axis width a, and the left padding
    /// 38 is reported through currentLeftPaddingChanged. Spectrogram: (paddings, W, H - 30).
    QRectF getUpdatedSpectrumRect();
    float currentLeftPadding() const { return currentLeftPadding_; }
    /// The values under the marker: none until the plot can look values up by position.
    std::optional<QList<QVariantMap>> getCurrentValues() const;

protected:
    /// A new layout stops the plot's tick and capture, gives the plot its new rectangle and
    /// restarts them only when analysis was started through this container.
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyStoredSettings();
    void layoutSpectrumView();
    void ensureDataBufferHolds(size_t values);

    UISpectrumView* spectrumView_ = nullptr;  // child widget
    WeakDelegate<DataProvideDelegate> delegate_;

    MathParams mathParams_{MathParams::Rectangle, 0};
    AreaParams areaParams_;
    int scaleType_ = 0;
    int graphType_ = 0;
    unsigned spectrumMode_ = 0;
    bool isStarted_ = false;
    bool needShowScale_ = true;
    QSizeF paddings_;
    float axisWidth_ = 2.0f;
    float currentLeftPadding_ = kLeftPadding;

    // Data tick; the buffers are sized when the FFT size changes, never per tick. The running
    // maximum lives as long as the container (the shared container lives for the process).
    QTimer dataProvideTimer_;
    double dataProvideInterval_ = kDefaultDataProvideInterval;
    std::vector<float> l_fftData_;
    std::vector<float> runningMaximum_;
    std::vector<SpectrumBinValue> providedBins_;
};
