#pragma once
#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <optional>
#include <utility>
#include <vector>

#include "platform/foundation/WeakDelegate.h"
#include "engine/fft/MathParams.h"
#include "engine/spectrum/AreaParams.h"
#include "engine/spectrum/DataProvideDelegate.h"
#include "engine/spectrum/MaximusDelegate.h"
#include "engine/spectrum/SpectrumContainerControl.h"
#include "spectrumview/UIScaleView.h"
#include "engine/spectrum/axes/ScaleDrawing.h"
#include "ui/PaletteColor.h"

class UISpectrumSonogramScaleView;
class UISpectrumView;

/// The view that screens and services talk to for spectrum analysis. It makes the spectrum plot
/// (UISpectrumView, which owns the capture chain) in the mode the stored analyser settings
/// select, runs the data tick (every 0.05 s), switches the input between the microphone and an
/// audio file, installs calibration curves, and passes every per-tick result to its one
/// DataProvideDelegate.
///
/// In the graph mode it draws the level and frequency axes, the grid and the frame around the
/// plot (SpectrumAxesLayout); in the spectrogram mode a UISpectrumSonogramScaleView over the
/// plot shows the frequency scale instead. Mouse presses, drags and releases on the container
/// are its touches: they move the plot's marker and report the values under it; with the
/// keyboard focus, Left and Right move the marker the same way.
///
/// Main thread only.
class UISpectrumContainerView : public UIScaleView, public MaximusDelegate, public SpectrumContainerControl {
    Q_OBJECT
public:
    /// Left margin of the plot (room for the level labels), points, whatever the width.
    static constexpr float kLeftPadding = 38.0f;
    static constexpr double kDefaultDataProvideInterval = 0.05;
    /// How far Left and Right move the marker, points.
    static constexpr double kMarkerKeyStep = 4.0;

    /// Reads the stored analyser settings ("FFT_SCALE", "CURRENT_TYPE", "OCTAVE_TYPE"), makes the
    /// plot in that mode (its capture chain stays stopped until startAnimation()), and starts the
    /// data tick, which runs for the life of the container.
    explicit UISpectrumContainerView(QWidget* parent = nullptr);
    ~UISpectrumContainerView() override;

    UISpectrumView* spectrumView() const { return spectrumView_; }
    UISpectrumSonogramScaleView* sonogramScaleView() const { return sonogramScaleView_; }

    // ---- SpectrumContainerControl ----

    void setDelegate(DataProvideDelegate* delegate) override { delegate_.set(delegate); }
    DataProvideDelegate* delegate() const override { return delegate_.get(); }
    /// Gives the capture controller the file (empty: the microphone) and rebuilds its chain.
    void setInputFile(const QString& filePath) override;
    /// Marks analysis started, starts the plot's tick and capture, and records to the path from
    /// beginRecordAudio() on.
    void startAnimation(const QString& recordFilePath) override;
    void beginRecordAudio() override;
    /// Marks analysis stopped, stops the plot's tick and capture, and finishes the record.
    void stopAnimation() override;
    void resetMaxMinData() override;
    /// An empty plot until results of the current input come (UISpectrumView::clearPlot).
    void clearPlot();
    int getRecorderPeakPowerForChannel() override;
    bool isAudioMissing() const override;
    bool hasRecordWriteFailed() const override;
    void setStopAllActions(bool stop) override;

    /// Marks analysis stopped and stops the plot's tick and capture; the record is left as it is.
    void pauseAnimation();
    void setAnimationInterval(double seconds);
    /// Least seconds between two spectrogram columns of the plot.
    void setSonogramUpdateInterval(double seconds);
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
    void setLinearCalibrationValues(const QVariantList& points) override;
    /// The installed curve's points; none when no curve is installed.
    std::optional<QVariantList> currentCalibrationValues() const override;
    void setMainGain(int decibels) override;
    int mainGain() const override;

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
    /// Spectrogram mode: axes hidden, the plot offset by `paddings`, plot spectrumMode 1, the
    /// spectrogram's frequency scale shown.
    void setSonogramMode(QSizeF paddings);
    bool needShowScale() const { return needShowScale_; }
    QSizeF paddings() const { return paddings_; }
    void setHoldMaximus(bool hold);
    void setNeedHold(bool hold) { setHoldMaximus(hold); }
    void setHoldMinimus(bool hold);
    void setNeedFill(bool need);
    void setNeedSpline(bool need);
    void setNeedPeakMarker(bool need);

    // ---- plot styling (widths in drawable pixels) ----

    void setMainChartColor(const PaletteColor& color, double width);
    void setSupportChartColor(const PaletteColor& color, double width);
    void setMarkerColor(const PaletteColor& color, double width);
    void setPeakMarkerColor(const PaletteColor& color, double width);
    void setMainChartFill(const PaletteColor& color);
    void setSupportChartFill(const PaletteColor& color);
    /// Spectrogram palette: stops {"level": 0 .. 1, "color": QColor} in ascending level.
    void setSonogramColors(const QVariantList& stops);
    /// The palette every container starts with: transparent, then (0.7, 0, 0), (0, 0, 1) and
    /// (0, 1, 1) as stored, which show as dark blue, red and yellow.
    static QVariantList defaultSonogramColors();

    // ---- axis styling (points); each setter redraws the axes ----

    PaletteColor axisColor() const { return axisColor_; }
    void setAxisColor(const PaletteColor& color) { axisColor_ = color; update(); }
    double axisWidth() const { return axisWidth_; }
    void setAxisWidth(double width) { axisWidth_ = width; update(); }
    PaletteColor subAxisColor() const { return subAxisColor_; }
    void setSubAxisColor(const PaletteColor& color) { subAxisColor_ = color; update(); }
    double subAxisWidth() const { return subAxisWidth_; }
    void setSubAxisWidth(double width) { subAxisWidth_ = width; update(); }
    PaletteColor subAxisColorHorizontal() const { return subAxisColorHorizontal_; }
    void setSubAxisColorHorizontal(const PaletteColor& color) { subAxisColorHorizontal_ = color; update(); }
    /// Stored only: the horizontal grid is always 0.5 points wide.
    double subAxisWidthHorizontal() const { return subAxisWidthHorizontal_; }
    void setSubAxisWidthHorizontal(double width) { subAxisWidthHorizontal_ = width; }
    PaletteColor axisLabelsColor() const { return axisLabelsColor_; }
    void setAxisLabelsColor(const PaletteColor& color) { axisLabelsColor_ = color; update(); }
    QFont axisLablesFont() const { return axisLablesFont_; }
    void setAxisLablesFont(const QFont& font) { axisLablesFont_ = font; update(); }
    PaletteColor axisVerticalLabelsColor() const { return axisVerticalLabelsColor_; }
    void setAxisVerticalLabelsColor(const PaletteColor& color) { axisVerticalLabelsColor_ = color; update(); }
    QFont axisVerticalLablesFont() const { return axisVerticalLablesFont_; }
    void setAxisVerticalLablesFont(const QFont& font) { axisVerticalLablesFont_ = font; update(); }
    /// Level labels; drawing the axes resets it from the container's height.
    int verticalLabelsCount() const { return verticalLabelsCount_; }
    void setVerticalLabelsCount(int count) { verticalLabelsCount_ = count; }
    int horizontalLabelsCount() const { return horizontalLabelsCount_; }
    void setHorizontalLabelsCount(int count) { horizontalLabelsCount_ = count; update(); }
    /// Attributes of the frequency labels and of the level labels (and the spectrogram scale).
    ScaleTextAttributes horizontalAttrsDictionary() const;
    ScaleTextAttributes verticalAttrsDictionary() const;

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
    /// The values at the last touched x (0 before any touch): the spectrum's value, then the
    /// held maximum and minimum there when held; none when the plot has no values. Re-snaps the
    /// marker to the current spectrum.
    std::optional<QList<QVariantMap>> getCurrentValues();

    /// Resets verticalLabelsCount from the height and answers the axes, grid and frame to draw
    /// in the graph mode. The plot repaints the container under it on every display tick, so
    /// the drawing is kept until something it depends on changes.
    const ScaleDrawing& layOutScale();

    // ---- touches (positions in container points) ----

    /// Moves the marker to the plot pixel under `position` and sends onTouch with the values there.
    void touchToDelegate(QPointF position);
    void touchesBegan(QPointF position);
    /// As touchesBegan, then onRemoveMarker when the marker ended up hidden.
    void touchesMoved(QPointF position);
    void touchesEnded();

protected:
    /// A new layout stops the plot's tick and capture, gives the plot and the spectrogram scale
    /// their new rectangle and restarts them only when analysis was started through this container.
    void resizeEvent(QResizeEvent* event) override;
    /// The axes in the graph mode.
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    /// Left and Right move the marker a step, as a drag would.
    void keyPressEvent(QKeyEvent* event) override;

signals:
    /// Analysis started (true) or stopped (false); isStarted() answers the same from now on.
    void startedChanged(bool started);

private:
    /// What the axes drawing was last built from (the octave tables follow the plot's scale type).
    struct AxesKey {
        QSizeF size;
        double leftPadding = 0;
        int scaleType = 0;
        int plotScaleType = 0;
        AreaParams area;
        int verticalLabelsCount = 0;
        int horizontalLabelsCount = 0;
        QRgb axisColor = 0, subAxisColor = 0, subAxisColorHorizontal = 0;
        double axisWidth = 0, subAxisWidth = 0;
        QFont horizontalFont, verticalFont;
        bool operator==(const AxesKey& other) const;
    };
    std::optional<std::pair<AxesKey, ScaleDrawing>> axesDrawing_;

    void layoutSpectrumView();
    void ensureDataBufferHolds(size_t values);
    /// `value` (when there is one), then the held maximum and minimum at plot pixel x when held.
    QList<QVariantMap> valuesAt(float x, const QVariantMap& value) const;

    /// Where the marker was last put (container points), for the keys to move it on from.
    std::optional<double> keyboardMarkerX_;
    UISpectrumView* spectrumView_ = nullptr;  // child widget
    UISpectrumSonogramScaleView* sonogramScaleView_ = nullptr;  // child widget
    WeakDelegate<DataProvideDelegate> delegate_;

    MathParams mathParams_{MathParams::Rectangle, 0};
    AreaParams areaParams_;
    int scaleType_ = 0;
    int graphType_ = 0;
    unsigned spectrumMode_ = 0;
    void setStarted(bool started);

    bool isStarted_ = false;
    bool needShowScale_ = true;
    QSizeF paddings_;
    float currentLeftPadding_ = kLeftPadding;

    PaletteColor axisColor_ = QColor::fromRgbF(0.5, 0.5, 0.5);
    double axisWidth_ = 2;
    PaletteColor subAxisColor_ = QColor::fromRgbF(0.25, 0.25, 0.25);
    double subAxisWidth_ = 1;
    PaletteColor subAxisColorHorizontal_ = QColor::fromRgbF(0.25, 0.25, 0.25);
    double subAxisWidthHorizontal_ = 0.5;
    PaletteColor axisLabelsColor_ = QColor(Qt::white);
    QFont axisLablesFont_;
    PaletteColor axisVerticalLabelsColor_ = QColor(Qt::white);
    QFont axisVerticalLablesFont_;
    int verticalLabelsCount_ = 10;
    int horizontalLabelsCount_ = 15;

    // Data tick; the buffers are sized when the FFT size changes, never per tick. The running
    // maximum lives as long as the container (the shared container lives for the process).
    QTimer dataProvideTimer_;
    double dataProvideInterval_ = kDefaultDataProvideInterval;
    std::vector<float> l_fftData_;
    std::vector<float> runningMaximum_;
    std::vector<SpectrumBinValue> providedBins_;
};
