/*
 * Drives the spectrum plot. A QTimer calls invalidate on each display tick, which asks
 * SpectrumAnalysis to process the capture chain's buffers, rebuilds geometry_, draws when enabled
 * and pushes levels and peaks to the maximus delegate. Most settings calls forward to
 * SpectrumAnalysis or the audio controller. Drawing splits by spectrumMode_: a nonzero mode adds
 * columns to SpectrogramColumns and paints them as pixels, while zero builds a SpectrumGraphFrame
 * from geometry_ and paints it in y-up drawable coordinates. geometry_ needs the backing size,
 * which is set at construction and on every resize.
 */
#include "spectrumview/UISpectrumView.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QResizeEvent>

#include <cmath>

#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "engine/spectrum/MaximusDelegate.h"
#include "engine/spectrum/Weighting.h"

Q_LOGGING_CATEGORY(lcSpectrumView, "sonarium.spectrum")

UISpectrumView::UISpectrumView(QWidget* parent)
    : UISpectrumView(0, 0, SpectrumAnalysis::Logarithmic, parent)
{
}

UISpectrumView::UISpectrumView(unsigned spectrumMode, int graphType, int scaleType, QWidget* parent)
    : QWidget(parent)
    , audioController_(std::make_unique<SAudioController>())
    , spectrumMode_(spectrumMode)
    , graphType_(graphType)
{
    // Transparent: the container's axes and grid show through where nothing is drawn.
    setAttribute(Qt::WA_NoSystemBackground);
    // The backing size must be known before drawView, which sets up the spectrogram columns at
    // that size.
    updateBackingSize();

    analysis_.setScaleType(scaleType);
    // The controller starts with the view's stopAllActions_ value, so both agree before any setter
    // call.
    audioController_->setStopAllActions(stopAllActions_);
    animationTimer_.setTimerType(Qt::PreciseTimer);
    connect(&animationTimer_, &QTimer::timeout, this, &UISpectrumView::invalidate);
    drawView();
}

UISpectrumView::~UISpectrumView()
{
    animationTimer_.stop();
}

// ---- display tick ----

void UISpectrumView::invalidate()
{
    BufferManager* manager = audioController_->getBufferManagerInstance();
    // processTick returns false when it takes no new data; the previous results, geometry and
    // plotCleared_ state then stay as they were.
    if (!analysis_.processTick(manager, mathParams_.window))
        return;
    // Results now come from the current input, so a cleared plot shows data again.
    plotCleared_ = false;
    // Full-octave levels reach the delegate before setMaximus is called in sendResultsToDelegate.
    sendFullOctaveOutput(analysis_.fullOctaveOutput());
    // Smoothing applies only to the line graph (graphType_ 0); bars keep their straight vertices.
    geometry_.rebuildVertexLists(needSpline_ && graphType_ == 0);
    // With needDrawPlot_ false, the geometry and the delegate still update, but the tick schedules
    // no repaint.
    if (needDrawPlot_)
        drawView();
    sendResultsToDelegate();
}

void UISpectrumView::sendResultsToDelegate()
{
    // liveDelegate returns null once a QObject delegate has been destroyed.
    MaximusDelegate* delegate = liveDelegate();
    if (!delegate)
        return;
    const SpectrumAnalysis::WeightedLevels& levels = analysis_.weightedLevels();
    const SpectrumAnalysis::PeakDictionaries& peaks = analysis_.peakDictionaries();
    delegate->setMaximus(peaks.local, peaks.holdedMax, peaks.holdedMin, levels.dba, levels.dbb, levels.dbc,
                         levels.dbz);
}

float UISpectrumView::aWeight(float frequencyHz)
{
    return Weighting::aWeight(frequencyHz);
}

float UISpectrumView::bWeight(float frequencyHz)
{
    return Weighting::bWeight(frequencyHz);
}

float UISpectrumView::cWeight(float frequencyHz)
{
    return Weighting::cWeight(frequencyHz);
}

float UISpectrumView::zWeight(float frequencyHz)
{
    return Weighting::zWeight(frequencyHz);
}

QList<float> UISpectrumView::processData(const QList<float>& bins) const
{
    return analysis_.processData(bins);
}

void UISpectrumView::processAndSendFullOctaveOutput(const QList<float>& bins)
{
    sendFullOctaveOutput(SpectrumAnalysis::fullOctaveLevels(bins));
}

void UISpectrumView::sendFullOctaveOutput(const QList<float>& levels)
{
    MaximusDelegate* delegate = liveDelegate();
    // A list of any other length is dropped without a call.
    if (delegate && levels.size() == SpectrumAnalysis::kFullOctaveBands)
        delegate->setFullOctaveOutput(levels);
}

QList<Octave> UISpectrumView::getCurrentOctaves() const
{
    return analysis_.getCurrentOctaves();
}

QVariantMap UISpectrumView::getLocalMaximumOf(const QList<float>& values) const
{
    const auto peak = analysis_.getLocalMaximumOf(values.constData(), size_t(values.size()));
    // An absent peak gives an empty map rather than a dictionary of defaults.
    return peak ? peak->toDictionary() : QVariantMap{};
}

QVariantMap UISpectrumView::getDictionaryFromVolume(float volume, float frequency)
{
    return SpectrumAnalysis::getDictionaryFromVolume(volume, frequency);
}

void UISpectrumView::resetMaxMinData()
{
    analysis_.resetMaxMinData();
}

void UISpectrumView::clearPlot()
{
    // buildGraphFrame draws empty data while this flag is set; only invalidate's next successful
    // tick clears it.
    plotCleared_ = true;
    analysis_.resetMaxMinData();
    // Columns are wiped only when they exist; otherwise setUpSpectrogram later creates them empty.
    if (spectrogram_.isSetUp())
        spectrogram_.clearTextures(sonogramPalette_);
    update();
}

void UISpectrumView::setHoldMaximum(bool hold)
{
    analysis_.setHoldMaximum(hold);
}

void UISpectrumView::setHoldMinimum(bool hold)
{
    analysis_.setHoldMinimum(hold);
}

bool UISpectrumView::isHoldMaximum() const
{
    return analysis_.isHoldMaximum();
}

bool UISpectrumView::isHoldMinimum() const
{
    return analysis_.isHoldMinimum();
}

QList<float> UISpectrumView::getFftArray() const
{
    return QList<float>(analysis_.fftData().begin(), analysis_.fftData().end());
}

// ---- settings ----

void UISpectrumView::setMathParams(MathParams params)
{
    // The check runs before any state changes, so a refused size leaves mathParams_ and the
    // running capture untouched.
    if (!MathParams::isSupportedFrameSize(params.frameSize)) {
        qCCritical(lcSpectrumView, "FFT size %d refused: only powers of two from %d to %d; keeping %d",
                   params.frameSize, MathParams::kMinFrameSize, MathParams::kMaxFrameSize, mathParams_.frameSize);
        return;
    }
    mathParams_ = params;
    // The running state is sampled before the stop, so capture resumes only when it was active; a
    // stopped view stays stopped after a size change.
    const bool captureWasRunning = audioController_->isIOUnitRunning();
    audioController_->stopIOUnit();
    audioController_->setMathParams(params);
    audioController_->reinitIOUnit();
    if (captureWasRunning)
        audioController_->startIOUnit();
}

void UISpectrumView::setScaleType(int scaleType)
{
    analysis_.setScaleType(scaleType);
    // Existing columns were drawn under the previous scale; clearing them restarts the spectrogram
    // under the new one.
    if (spectrogram_.isSetUp())
        spectrogram_.clearTextures(sonogramPalette_);
}

void UISpectrumView::setCurrentCalibration(std::shared_ptr<Calibration> calibration)
{
    analysis_.setCurrentCalibration(std::move(calibration));
}

const std::shared_ptr<Calibration>& UISpectrumView::currentCalibration() const
{
    return analysis_.currentCalibration();
}

void UISpectrumView::setMainGain(int decibels)
{
    analysis_.setMainGain(decibels);
}

int UISpectrumView::mainGain() const
{
    return analysis_.mainGain();
}

void UISpectrumView::setMaximusDelegate(MaximusDelegate* delegate)
{
    maximusDelegate_ = delegate;
    // dynamic_cast yields null for a delegate that is not a QObject. The flag records which case
    // applies, so liveDelegate can tell a destroyed QObject from a plain pointer.
    maximusDelegateObject_ = dynamic_cast<QObject*>(delegate);
    maximusDelegateIsObject_ = !maximusDelegateObject_.isNull();
}

MaximusDelegate* UISpectrumView::maximusDelegate() const
{
    return liveDelegate();
}

MaximusDelegate* UISpectrumView::liveDelegate() const
{
    if (maximusDelegateIsObject_ && maximusDelegateObject_.isNull())
        return nullptr;  // the delegate object was destroyed
    return maximusDelegate_;
}

void UISpectrumView::setStopAllActions(bool stop)
{
    stopAllActions_ = stop;
    audioController_->setStopAllActions(stop);
}

// ---- capture and the display tick timer ----

void UISpectrumView::startAnimation()
{
    // Stopping first lets repeated calls restart both the timer and the capture with the current
    // interval.
    stopAnimation();
    // Converts seconds to milliseconds, with a floor of 1. The default 1/24 s becomes
    // lround(41.67) = 42 ms, while 0.0004 s would round to 0 and is raised to 1.
    animationTimer_.start(std::max(1, int(std::lround(animationInterval_ * 1000.0))));
    audioController_->startIOUnit();
}

void UISpectrumView::stopAnimation()
{
    animationTimer_.stop();
    audioController_->stopIOUnit();
}

void UISpectrumView::pauseAnimation()
{
    stopAnimation();
}

void UISpectrumView::setAnimationInterval(double seconds)
{
    animationInterval_ = seconds;
    // Only a running tick is restarted; a stopped view keeps the new interval for its next
    // startAnimation.
    if (animationTimer_.isActive())
        startAnimation();
}

void UISpectrumView::startFileRecord(const QString& cafPath)
{
    audioController_->startFileRecord(cafPath, SAudioController::FileRecordStart::OnBegin);
}

void UISpectrumView::beginFileRecord()
{
    audioController_->beginFileRecord();
}

void UISpectrumView::stopFileRecord()
{
    audioController_->stopFileRecord();
}

void UISpectrumView::pauseFileRecord()
{
    audioController_->pauseFileRecord();
}

// ---- drawing ----

void UISpectrumView::drawView()
{
    if (spectrumMode_ != 0) {
        if (!spectrogram_.isSetUp())
            setUpSpectrogram();
        // Without this throttle, every tick that reaches drawView would add a column.
        if (isSpectrogramColumnDue()) {
            const std::vector<float>& bins = analysis_.sonogramData();
            spectrogram_.renderColumn(bins.data(), bins.size(), analysis_.scaleType(), sonogramPalette_);
            // emplace replaces any earlier timer, and start measures from this column.
            sonogramLastUpdate_.emplace();
            sonogramLastUpdate_->start();
        }
    } else if (!SpectrumPixelMapping::isOctaveScale(analysis_.scaleType())) {
        // graphType_ itself is overwritten, so a later switch to an octave scale does not restore
        // bars on its own.
        graphType_ = 0;  // bars exist only in the octave modes
    }
    update();
}

bool UISpectrumView::isSpectrogramColumnDue() const
{
    // A column is due before the first column, when the interval is 0 or less, or once more than
    // the interval has passed. For example, with 0.1 s a tick at 0.08 s is skipped and one at 0.12
    // s draws.
    return !sonogramLastUpdate_ || sonogramMinimumUpdateInterval_ <= 0
           || double(sonogramLastUpdate_->nsecsElapsed()) / 1e9 > sonogramMinimumUpdateInterval_;
}

void UISpectrumView::setUpSpectrogram()
{
    // Failure is logged once per run of failures: the flag resets on success, so a later failure
    // is logged again.
    if (spectrogram_.setUp(backingWidth(), backingHeight(), sonogramPalette_)) {
        loggedSpectrogramFailure_ = false;
        return;
    }
    if (!loggedSpectrogramFailure_)
        qCCritical(lcSpectrumView, "No memory for the spectrogram of %d x %d pixels: it stays empty", backingWidth(),
                   backingHeight());
    loggedSpectrogramFailure_ = true;
}

const SpectrumGraphFrame& UISpectrumView::buildGraphFrame()
{
    SpectrumGraphFrame::Input input;
    input.backingWidth = backingWidth();
    input.backingHeight = backingHeight();
    input.scaleType = analysis_.scaleType();
    input.graphType = graphType_;
    input.needFill = needFill_;
    input.holdMaximum = analysis_.isHoldMaximum();
    input.holdMinimum = analysis_.isHoldMinimum();
    input.isMaxReady = analysis_.isMaxReady();
    input.needPeakMarker = needPeakMarker_;
    // The static empty vector gives the frame valid pointers while the plot is cleared, and it
    // outlives graphFrame_.
    static const std::vector<QPointF> nothingToDraw;
    // -1 means no peak marker position.
    input.markerPosition = plotCleared_ ? -1 : geometry_.markerPosition();
    input.mainData = plotCleared_ ? &nothingToDraw : &geometry_.mainData();
    input.maxesData = plotCleared_ ? &nothingToDraw : &geometry_.maxesData();
    input.minsData = plotCleared_ ? &nothingToDraw : &geometry_.minsData();
    graphFrame_.build(input, resolvedStyle());
    return graphFrame_;
}

bool UISpectrumView::isBarsType() const
{
    return graphType_ == 1 && SpectrumPixelMapping::isOctaveScale(analysis_.scaleType());
}

SpectrumStyle UISpectrumView::resolvedStyle() const
{
    // Each PaletteColor is resolved when the style is requested, so a colour scheme change shows
    // on the next paint.
    return style_.map([](const PaletteColor& color) { return color.resolved(); });
}

void UISpectrumView::setSonogramColors(const QVariantList& stops)
{
    sonogramPalette_ = SpectrogramPalette::fromDictionaries(stops);
}

QVariantMap UISpectrumView::getValueByX(double x) const
{
    const auto value = geometry_.getValueByX(x);
    // Only the plain look-up can come back empty; the maximum and minimum look-ups always give a
    // dictionary.
    return value ? value->toDictionary() : QVariantMap{};
}

QVariantMap UISpectrumView::getValueMaximumByX(double x) const
{
    return geometry_.getValueMaximumByX(x).toDictionary();
}

QVariantMap UISpectrumView::getValueMinimumByX(double x) const
{
    return geometry_.getValueMinimumByX(x).toDictionary();
}

void UISpectrumView::setMarkerAt(float x)
{
    geometry_.setMarkerAt(x);
    update();
}

void UISpectrumView::updateBackingSize()
{
    const double ratio = devicePixelRatioF();
    // The widget size times the device pixel ratio, rounded: a 400 x 300 widget at ratio 1.5 gives
    // 600 x 450 drawable pixels.
    geometry_.setBackingSize(int(std::lround(width() * ratio)), int(std::lround(height() * ratio)));
}

void UISpectrumView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The old columns are freed before the new size is stored, so drawView finds none and builds
    // them at the new size.
    spectrogram_.freeSpectrumObjects();
    updateBackingSize();
    if (spectrumMode_ != 0)
        drawView();
}

void UISpectrumView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Without an active painter the frame is logged and left empty.
    if (!painter.isActive()) {
        qCWarning(lcSpectrumView) << "Spectrum plot not drawn: no painter for the widget";
        return;
    }
    const double ratio = devicePixelRatioF();
    if (spectrumMode_ != 0) {
        // The spectrogram is drawn in raw drawable pixels, while the graph gets coordinates
        // flipped by the backing height so that y grows up from the bottom, as geometry_ expects.
        SpectrumPainter::useDrawablePixels(painter, ratio);
        SpectrumPainter::paintSpectrogram(painter, spectrogram_);
    } else {
        SpectrumPainter::useDrawableCoordinates(painter, ratio, backingHeight());
        painter_.paintGraph(painter, buildGraphFrame());
    }
}
