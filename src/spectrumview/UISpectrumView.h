#pragma once
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

#include "engine/fft/MathParams.h"
#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "engine/spectrum/SpectrumPainter.h"
#include "engine/spectrum/drawing/SpectrogramColumns.h"
#include "engine/spectrum/drawing/SpectrogramPalette.h"
#include "engine/spectrum/drawing/SpectrumGraphFrame.h"
#include "engine/spectrum/drawing/SpectrumPlotGeometry.h"
#include "engine/spectrum/drawing/SpectrumStyle.h"
#include "ui/PaletteColor.h"

class Calibration;
class MaximusDelegate;
class SAudioController;

// The spectrum plot. It owns the process's one SAudioController (the capture chain) and a
// SpectrumAnalysis, runs the display tick (every 1/24 s while animating) and hands each tick's
// results to its maximus delegate (the spectrum container): setFullOctaveOutput, then setMaximus.
//
// Drawing: in the graph mode (spectrumMode 0) each tick rebuilds the vertex lists
// (SpectrumPlotGeometry) and the widget paints a SpectrumGraphFrame: a line (smoothed or plain,
// optionally filled) or octave bars, the held maximum and minimum curves, the peak marker and the
// touch marker. In the spectrogram mode (1) each tick adds one column to the scrolling
// SpectrogramColumns (at most one per sonogramMinimumUpdateInterval seconds). The widget's
// background stays transparent so the container's axes and grid show through. Geometry is in
// pixels of the drawable (widget size x device pixel ratio), origin bottom left, y up; the
// container converts touches to these pixels. A frame that cannot be drawn is logged and
// left empty.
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
    /// Shows an empty plot (no spectrum, held curves or marker; an empty spectrogram) until a
    /// tick brings results of the current input, and restarts the held curves then: what an
    /// earlier input left on the plot must not pass for the current input's.
    void clearPlot();
    bool isPlotCleared() const { return plotCleared_; }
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

    /// Also clears the spectrogram columns when they exist.
    void setScaleType(int scaleType);
    int scaleType() const { return analysis_.scaleType(); }

    void setCurrentCalibration(std::shared_ptr<Calibration> calibration);
    const std::shared_ptr<Calibration>& currentCalibration() const;
    /// A gain in dB added to every bin on top of the curve (SpectrumAnalysis::setMainGain).
    void setMainGain(int decibels);
    int mainGain() const;

    AreaParams areaParams() const { return geometry_.areaParams(); }
    void setAreaParams(AreaParams params) { geometry_.setAreaParams(params); }
    /// 0 graph, 1 spectrogram.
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

    /// Forwarded to the audio controller's record of the analysed audio. The record's files
    /// begin with beginFileRecord(); until then its recorders only meter the input.
    void startFileRecord(const QString& cafPath);
    void beginFileRecord();
    void stopFileRecord();
    void pauseFileRecord();

    // ---- drawing ----

    /// One frame: in the spectrogram mode makes the columns when missing and adds a column
    /// when one is due; in the graph mode drops graph type 1 outside the octave modes. Then
    /// schedules a repaint.
    void drawView();
    /// Drawable size in pixels.
    int backingWidth() const { return geometry_.backingWidth(); }
    int backingHeight() const { return geometry_.backingHeight(); }
    /// The vertex lists, marker and look-ups of the last tick.
    const SpectrumPlotGeometry& plotGeometry() const { return geometry_; }
    /// The graph frame as the next paint draws it, built from the current state.
    const SpectrumGraphFrame& buildGraphFrame();
    /// Whether bars are drawn: graph type 1 in an octave mode.
    bool isBarsType() const;

    // ---- style (colours follow the colour scheme when given as palette names) ----

    PaletteColor mainChartColor() const { return style_.mainChartColor; }
    void setMainChartColor(const PaletteColor& color) { style_.mainChartColor = color; }
    PaletteColor mainFillColor() const { return style_.mainFillColor; }
    void setMainFillColor(const PaletteColor& color) { style_.mainFillColor = color; }
    double mainChartWidth() const { return style_.mainChartWidth; }
    void setMainChartWidth(double pixels) { style_.mainChartWidth = pixels; }
    PaletteColor supportChartColor() const { return style_.supportChartColor; }
    void setSupportChartColor(const PaletteColor& color) { style_.supportChartColor = color; }
    PaletteColor supportFillColor() const { return style_.supportFillColor; }
    void setSupportFillColor(const PaletteColor& color) { style_.supportFillColor = color; }
    double supportChartWidth() const { return style_.supportChartWidth; }
    void setSupportChartWidth(double pixels) { style_.supportChartWidth = pixels; }
    PaletteColor markerColor() const { return style_.markerColor; }
    void setMarkerColor(const PaletteColor& color) { style_.markerColor = color; }
    double markerWidth() const { return style_.markerWidth; }
    void setMarkerWidth(double pixels) { style_.markerWidth = pixels; }
    PaletteColor barsColor() const { return style_.barsColor; }
    void setBarsColor(const PaletteColor& color) { style_.barsColor = color; }
    PaletteColor maxBarColor() const { return style_.maxBarColor; }
    void setMaxBarColor(const PaletteColor& color) { style_.maxBarColor = color; }
    PaletteColor planchesColor() const { return style_.planchesColor; }
    void setPlanchesColor(const PaletteColor& color) { style_.planchesColor = color; }
    /// None until set: no peak marker is drawn without a colour.
    PaletteColor peakMarkerColor() const { return style_.peakMarkerColor; }
    void setPeakMarkerColor(const PaletteColor& color) { style_.peakMarkerColor = color; }
    double peakMarkerWidth() const { return style_.peakMarkerWidth; }
    void setPeakMarkerWidth(double pixels) { style_.peakMarkerWidth = pixels; }
    /// The style resolved under the current colour scheme.
    SpectrumStyle resolvedStyle() const;

    // ---- spectrogram ----

    /// Palette stops {"level": 0 .. 1, "color": QColor} in ascending level; malformed stops are
    /// logged and left out. Applies to columns drawn from now on.
    void setSonogramColors(const QVariantList& stops);
    const SpectrogramPalette& sonogramColors() const { return sonogramPalette_; }
    /// Least seconds between two spectrogram columns (0: a column every tick).
    void setSonogramMinimumUpdateInterval(double seconds) { sonogramMinimumUpdateInterval_ = seconds; }
    double sonogramMinimumUpdateInterval() const { return sonogramMinimumUpdateInterval_; }
    bool isSpectrogramInited() const { return spectrogram_.isSetUp(); }
    const SpectrogramColumns& spectrogram() const { return spectrogram_; }

    // ---- pixel look-ups and the touch marker (x in drawable pixels) ----

    double getScale() const { return geometry_.getScale(); }
    double getFreqForX(double x) const { return geometry_.getFreqForX(x); }
    size_t getIndexForX(double x) const { return geometry_.getIndexForX(x); }
    double getFreqMaximumForX(double x) const { return geometry_.getFreqMaximumForX(x); }
    /// {"volume", "frequency"} of the spectrum under x; empty when there are no values.
    QVariantMap getValueByX(double x) const;
    QVariantMap getValueMaximumByX(double x) const;
    QVariantMap getValueMinimumByX(double x) const;
    /// Snaps the marker to the nearest drawn point (SpectrumMarker) and repaints.
    void setMarkerAt(float x);
    bool isMarkerVisible() const { return geometry_.isMarkerVisible(); }
    float getCurrentX() const { return geometry_.getCurrentX(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    /// A new size restarts the spectrogram empty at that size and redraws at once in the
    /// spectrogram mode.
    void resizeEvent(QResizeEvent* event) override;

private:
    void sendFullOctaveOutput(const QList<float>& levels);  // the ten levels, when there are ten
    void sendResultsToDelegate();
    MaximusDelegate* liveDelegate() const;
    void updateBackingSize();
    void setUpSpectrogram();
    bool isSpectrogramColumnDue() const;

    SpectrumAnalysis analysis_;
    SpectrumPlotGeometry geometry_{analysis_};
    std::unique_ptr<SAudioController> audioController_;
    MathParams mathParams_;
    unsigned spectrumMode_ = 0;
    int graphType_ = 0;
    bool needDrawPlot_ = true;
    bool plotCleared_ = false;  // nothing of the current input to show yet
    bool needFill_ = false;
    bool needSpline_ = true;
    bool needPeakMarker_ = false;
    bool stopAllActions_ = false;

    MaximusDelegate* maximusDelegate_ = nullptr;
    QPointer<QObject> maximusDelegateObject_;  // set when the delegate is a QObject
    bool maximusDelegateIsObject_ = false;

    QTimer animationTimer_;
    double animationInterval_ = 1.0 / 24.0;

    // Drawing.
    SpectrumGraphFrame graphFrame_;
    SpectrumPainter painter_;
    SpectrogramColumns spectrogram_;
    SpectrogramPalette sonogramPalette_;
    double sonogramMinimumUpdateInterval_ = 0;
    std::optional<QElapsedTimer> sonogramLastUpdate_;  // none before the first column
    bool loggedSpectrogramFailure_ = false;

    SpectrumStyleOf<PaletteColor> style_;
};
