/*
 * Builds the spectrum plot and the spectrogram scale as child widgets. Forwards mode, styling,
 * calibration and capture calls to the plot, and relays results to the single delegate. Two ticks
 * feed the delegate: the container's own data timer (provideData) reads averaged spectra from the
 * buffer manager and keeps a per-bin running maximum, and the plot's display tick calls back
 * setMaximus and setFullOctaveOutput. Mouse presses, drags and arrow keys become touches that move
 * the plot's marker and report its values. Layout branches on needShowScale_ and spectrumMode_, so
 * the mode setters change both before relaying out, and the axes drawing is cached under an
 * AxesKey.
 */
#include "spectrumview/UISpectrumContainerView.h"

#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/calibration/LinearCalibration.h"
#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "engine/spectrum/SpectrumModeSettings.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"
#include "spectrumview/UISpectrumSonogramScaleView.h"
#include "spectrumview/UISpectrumView.h"
#include "engine/spectrum/axes/SpectrumAxesLayout.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/Fonts.h"

Q_LOGGING_CATEGORY(lcSpectrumContainer, "sonarium.engine.spectrum.container")

namespace {
// Sample rate assumed when turning a bin index into its frequency in provideData.
constexpr double kCaptureRateHz = 44100.0;
constexpr float kBottomMargin = float(SpectrumAxesLayout::kBottomMargin);  // room for the frequency labels
// Room below the spectrogram plot, in points.
constexpr float kSonogramBottomMargin = 30.0f;
constexpr double kDefaultLabelFontSize = 12;
const QString kDefaultLabelFont = QStringLiteral("Avenir-Medium");

int roundHalfAway(double value)
{
    // std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(value));
}
}  // namespace

UISpectrumContainerView::UISpectrumContainerView(QWidget* parent)
    : UIScaleView(parent)
    , axisLablesFont_(AppFonts::namedFont(kDefaultLabelFont, kDefaultLabelFontSize))
    , axisVerticalLablesFont_(AppFonts::namedFont(kDefaultLabelFont, kDefaultLabelFontSize))
{
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(40, 46, 46));
    setPalette(background);
    setAutoFillBackground(true);

    // The mode is read before the plot is made, because the plot is constructed in that mode.
    const SpectrumModeSettings mode = SpectrumModeSettings::fromStoredSettings(UserDefaults::standard());
    scaleType_ = mode.scaleType;
    graphType_ = mode.graphType;
    spectrumMode_ = mode.spectrumMode;

    // At this point the rectangle comes from the container's size at construction; resizeEvent
    // lays it out again once the real size is known.
    const QRect plotRect = getUpdatedSpectrumRect().toRect();
    spectrumView_ = new UISpectrumView(spectrumMode_, graphType_, scaleType_, this);
    spectrumView_->setGeometry(plotRect);
    // Touches on the plot are the container's.
    spectrumView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The marker moves from the keyboard too (Left and Right), with the ring round the plot.
    KeyboardActivation::install(this, [] {});
    spectrumView_->setSonogramColors(defaultSonogramColors());
    spectrumView_->setMaximusDelegate(this);

    // The FFT length comes from the buffer manager when there is a capture chain, otherwise from
    // the plot's frame size. The data buffer then needs one value per bin, which is half that
    // length.
    const BufferManager* manager = spectrumView_->audioController()
                                       ? spectrumView_->audioController()->getBufferManagerInstance()
                                       : nullptr;
    const uint32_t frameLength = manager ? manager->mFFTInputBufferLen()
                                         : static_cast<uint32_t>(spectrumView_->mathParams().frameSize);
    ensureDataBufferHolds(frameLength / 2);

    sonogramScaleView_ = new UISpectrumSonogramScaleView(this, this);
    sonogramScaleView_->setGeometry(plotRect);
    // Hidden until setSonogramMode; the graph mode draws its own axes instead.
    sonogramScaleView_->hide();
    needShowScale_ = true;

    connect(&dataProvideTimer_, &QTimer::timeout, this, &UISpectrumContainerView::provideData);
    startDataProvide();
}

UISpectrumContainerView::~UISpectrumContainerView()
{
    // Children are deleted after this body runs, so the plot's callback to this object is cleared
    // first.
    if (spectrumView_)
        spectrumView_->setMaximusDelegate(nullptr);
}

// ---- analysis ----

void UISpectrumContainerView::startAnimation(const QString& recordFilePath)
{
    // The started flag is set before the plot starts, so a layout during start-up restarts the
    // plot.
    setStarted(true);
    spectrumView_->startAnimation();
    spectrumView_->startFileRecord(recordFilePath);
}

void UISpectrumContainerView::beginRecordAudio()
{
    spectrumView_->beginFileRecord();
}

void UISpectrumContainerView::stopAnimation()
{
    setStarted(false);
    spectrumView_->stopAnimation();
    spectrumView_->stopFileRecord();
}

void UISpectrumContainerView::pauseAnimation()
{
    setStarted(false);
    spectrumView_->pauseAnimation();
}

void UISpectrumContainerView::setStarted(bool started)
{
    // startedChanged is emitted only on a real change; repeated stops emit nothing.
    if (isStarted_ == started)
        return;
    isStarted_ = started;
    emit startedChanged(started);
}

void UISpectrumContainerView::setAnimationInterval(double seconds)
{
    spectrumView_->setAnimationInterval(seconds);
}

void UISpectrumContainerView::setSonogramUpdateInterval(double seconds)
{
    spectrumView_->setSonogramMinimumUpdateInterval(seconds);
}

void UISpectrumContainerView::resetMaxMinData()
{
    spectrumView_->resetMaxMinData();
}

void UISpectrumContainerView::clearPlot()
{
    spectrumView_->clearPlot();
}

int UISpectrumContainerView::getRecorderPeakPowerForChannel()
{
    SAudioController* audio = spectrumView_->audioController();
    return audio ? audio->getRecorderPeakPowerForChannel() : 0;
}

// ---- data tick ----

void UISpectrumContainerView::startDataProvide()
{
    // Seconds are converted to whole milliseconds, so the default 0.05 gives a 50 ms timer.
    dataProvideTimer_.start(static_cast<int>(std::lround(dataProvideInterval_ * 1000.0)));
}

void UISpectrumContainerView::stopDataProvide()
{
    dataProvideTimer_.stop();
}

void UISpectrumContainerView::setDataProvideInterval(double seconds)
{
    dataProvideInterval_ = seconds;
    // QTimer::start restarts an active timer with the new interval; a stopped tick stays stopped.
    if (dataProvideTimer_.isActive())
        startDataProvide();
}

void UISpectrumContainerView::provideData()
{
    // Without a delegate nothing is read, so the spectrum is left for the display tick.
    if (!delegate_.get())
        return;
    SAudioController* audio = spectrumView_->audioController();
    BufferManager* manager = audio ? audio->getBufferManagerInstance() : nullptr;
    // With no new FFT data since the last read there is nothing new to send.
    if (!manager || manager->mNewFFTDataCount() == 0)
        return;

    const uint32_t frameLength = manager->mFFTInputBufferLen();
    const size_t bins = frameLength / 2;
    // The buffer only grows here; setMathParams is where it is resized to a new FFT size.
    ensureDataBufferHolds(bins);
    manager->ReadSpectrum(l_fftData_.data(), mathParams_);

    // A change in bin count (a new FFT size) restarts the running maximum from this read and
    // recomputes the bin frequencies. For example, N = 2048 puts bin 1 at 44100 / 2048 ≈ 21.53 Hz.
    if (runningMaximum_.size() != bins) {
        runningMaximum_.assign(l_fftData_.begin(), l_fftData_.begin() + static_cast<std::ptrdiff_t>(bins));
        providedBins_.resize(bins);
        for (size_t j = 0; j < bins; ++j)
            providedBins_[j].frequency = static_cast<float>(j * kCaptureRateHz / frameLength);
    }
    // Each bin keeps the highest level seen since the last reset, and the sent volume is that
    // maximum, not the current level.
    for (size_t j = 0; j < bins; ++j) {
        runningMaximum_[j] = std::max(runningMaximum_[j], l_fftData_[j]);
        providedBins_[j].volume = runningMaximum_[j];
    }

    // The delegate may have changed while the spectrum was read.
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->provideData(providedBins_);
}

void UISpectrumContainerView::ensureDataBufferHolds(size_t values)
{
    // The buffer is never shrunk; growing it discards its contents and fills it with zeros.
    if (l_fftData_.size() < values)
        l_fftData_.assign(values, 0.0f);
}

// ---- input file ----

void UISpectrumContainerView::setInputFile(const QString& filePath)
{
    SAudioController* audio = spectrumView_->audioController();
    // Without a capture controller the request is ignored.
    if (!audio)
        return;
    audio->setFileUrl(filePath);
    audio->reinitIOUnit();
}

void UISpectrumContainerView::setCurrentPositionPercent(float percent)
{
    if (SAudioController* audio = spectrumView_->audioController())
        audio->startProcessingFileFrom(percent);
}

float UISpectrumContainerView::getCurrentPositionPercent() const
{
    const SAudioController* audio = spectrumView_->audioController();
    return audio ? audio->currentPositionInPercent() : 0.0f;
}

// ---- calibration ----

void UISpectrumContainerView::setLinearCalibrationValues(const QVariantList& points)
{
    // The plot takes shared ownership of the new curve and replaces any previous one.
    spectrumView_->setCurrentCalibration(std::make_shared<LinearCalibration>(points));
}

std::optional<QVariantList> UISpectrumContainerView::currentCalibrationValues() const
{
    const auto& calibration = spectrumView_->currentCalibration();
    if (!calibration)
        return std::nullopt;
    return calibration->calibrations();
}

void UISpectrumContainerView::setMainGain(int decibels)
{
    spectrumView_->setMainGain(decibels);
}

int UISpectrumContainerView::mainGain() const
{
    return spectrumView_->mainGain();
}

// ---- modes ----

void UISpectrumContainerView::setMathParams(MathParams params)
{
    // A refused size leaves the buffer, the stored parameters and the plot unchanged.
    if (!MathParams::isSupportedFrameSize(params.frameSize)) {
        qCCritical(lcSpectrumContainer) << "Refusing FFT size" << params.frameSize
                                        << "(powers of two from 256 to 16384 only); keeping"
                                        << spectrumView_->mathParams().frameSize;
        return;
    }
    // The buffer is reallocated to the frame size and zeroed before the plot rebuilds its chain.
    l_fftData_.assign(static_cast<size_t>(params.frameSize), 0.0f);
    mathParams_ = params;
    spectrumView_->setMathParams(params);
}

void UISpectrumContainerView::setAreaParams(AreaParams params)
{
    areaParams_ = params;
    spectrumView_->setAreaParams(params);
}

void UISpectrumContainerView::setScaleType(int scaleType)
{
    scaleType_ = scaleType;
    spectrumView_->setScaleType(scaleType);
    update();
    // The spectrogram scale is a separate widget, so it needs its own repaint for the new scale
    // type.
    sonogramScaleView_->update();
}

void UISpectrumContainerView::setGraphType(int graphType)
{
    graphType_ = graphType;
    spectrumView_->setGraphType(graphType);
    update();
}

void UISpectrumContainerView::setGraphMode()
{
    // needShowScale_ and spectrumMode_ are set before layoutSpectrumView, because the plot
    // rectangle and the label column are computed from them.
    needShowScale_ = true;
    spectrumMode_ = 0;
    layoutSpectrumView();
    spectrumView_->setSpectrumMode(spectrumMode_);
    // Hidden after the layout, so the spectrogram scale never covers the axes drawn in graph mode.
    sonogramScaleView_->hide();
}

void UISpectrumContainerView::setSonogramMode(QSizeF paddings)
{
    // The paddings are stored before layout, because getUpdatedSpectrumRect offsets the plot by
    // them.
    paddings_ = paddings;
    needShowScale_ = false;
    spectrumMode_ = 1;
    layoutSpectrumView();
    spectrumView_->setSpectrumMode(spectrumMode_);
    sonogramScaleView_->show();
}

void UISpectrumContainerView::setHoldMaximus(bool hold)
{
    spectrumView_->setHoldMaximum(hold);
}

void UISpectrumContainerView::setHoldMinimus(bool hold)
{
    spectrumView_->setHoldMinimum(hold);
}

void UISpectrumContainerView::setNeedFill(bool need)
{
    spectrumView_->setNeedFill(need);
}

void UISpectrumContainerView::setNeedSpline(bool need)
{
    spectrumView_->setNeedSpline(need);
}

void UISpectrumContainerView::setNeedPeakMarker(bool need)
{
    spectrumView_->setNeedPeakMarker(need);
}

// ---- plot styling ----

void UISpectrumContainerView::setMainChartColor(const PaletteColor& color, double width)
{
    spectrumView_->setMainChartColor(color);
    spectrumView_->setMainChartWidth(width);
}

void UISpectrumContainerView::setSupportChartColor(const PaletteColor& color, double width)
{
    spectrumView_->setSupportChartColor(color);
    spectrumView_->setSupportChartWidth(width);
}

void UISpectrumContainerView::setMarkerColor(const PaletteColor& color, double width)
{
    spectrumView_->setMarkerColor(color);
    spectrumView_->setMarkerWidth(width);
}

void UISpectrumContainerView::setPeakMarkerColor(const PaletteColor& color, double width)
{
    spectrumView_->setPeakMarkerColor(color);
    spectrumView_->setPeakMarkerWidth(width);
}

void UISpectrumContainerView::setMainChartFill(const PaletteColor& color)
{
    spectrumView_->setMainFillColor(color);
}

void UISpectrumContainerView::setSupportChartFill(const PaletteColor& color)
{
    spectrumView_->setSupportFillColor(color);
}

void UISpectrumContainerView::setSonogramColors(const QVariantList& stops)
{
    spectrumView_->setSonogramColors(stops);
}

QVariantList UISpectrumContainerView::defaultSonogramColors()
{
    const auto stop = [](double level, const QColor& color) {
        return QVariantMap{{QStringLiteral("level"), level}, {QStringLiteral("color"), color}};
    };
    // Four stops in ascending level, starting from a fully transparent colour at level 0.
    return {stop(0, QColor::fromRgbF(0, 0, 0, 0)), stop(0.333, QColor::fromRgbF(0.7, 0, 0, 1)),
            stop(0.667, QColor::fromRgbF(0, 0, 1, 1)), stop(1.0, QColor::fromRgbF(0, 1, 1, 1))};
}

// ---- axes ----

ScaleTextAttributes UISpectrumContainerView::horizontalAttrsDictionary() const
{
    return {axisLablesFont_, axisLabelsColor_.resolved()};
}

ScaleTextAttributes UISpectrumContainerView::verticalAttrsDictionary() const
{
    return {axisVerticalLablesFont_, axisVerticalLabelsColor_.resolved()};
}

bool UISpectrumContainerView::AxesKey::operator==(const AxesKey& other) const
{
    // Every input of the layout takes part, so a change to any of them rebuilds the drawing.
    // Colours are compared as resolved RGBA values.
    return size == other.size && leftPadding == other.leftPadding && scaleType == other.scaleType
           && plotScaleType == other.plotScaleType && area == other.area && verticalLabelsCount == other.verticalLabelsCount
           && horizontalLabelsCount == other.horizontalLabelsCount && axisColor == other.axisColor
           && subAxisColor == other.subAxisColor && subAxisColorHorizontal == other.subAxisColorHorizontal
           && axisWidth == other.axisWidth && subAxisWidth == other.subAxisWidth && horizontalFont == other.horizontalFont
           && verticalFont == other.verticalFont;
}

const ScaleDrawing& UISpectrumContainerView::layOutScale()
{
    // The label count follows the current height and is overwritten on every call, so a value set
    // through setVerticalLabelsCount lasts only until the next paint.
    verticalLabelsCount_ = SpectrumAxesLayout::verticalLabelsCountForHeight(height());
    SpectrumAxesLayout::Input input;
    input.size = size();
    input.frameHeight = height();
    input.leftPadding = currentLeftPadding_;
    input.scaleType = scaleType_;
    input.area = areaParams_;
    input.verticalLabelsCount = verticalLabelsCount_;
    input.horizontalLabelsCount = horizontalLabelsCount_;
    input.axisColor = axisColor_.resolved();
    input.axisWidth = axisWidth_;
    input.subAxisColor = subAxisColor_.resolved();
    input.subAxisWidth = subAxisWidth_;
    input.subAxisColorHorizontal = subAxisColorHorizontal_.resolved();
    input.horizontalFont = axisLablesFont_;
    input.verticalFont = axisVerticalLablesFont_;
    // The key includes the plot's own scale type, because the octave bands used for the labels
    // come from the plot.
    const AxesKey key{input.size,
                      input.leftPadding,
                      input.scaleType,
                      spectrumView_->scaleType(),
                      input.area,
                      input.verticalLabelsCount,
                      input.horizontalLabelsCount,
                      input.axisColor.rgba(),
                      input.subAxisColor.rgba(),
                      input.subAxisColorHorizontal.rgba(),
                      input.axisWidth,
                      input.subAxisWidth,
                      input.horizontalFont,
                      input.verticalFont};
    // On a cache hit the octave tables are neither parsed nor fetched again.
    if (axesDrawing_ && axesDrawing_->first == key)
        return axesDrawing_->second;
    input.fullOctaveBands = Octave::parseOctavesResources(QStringLiteral("1"));
    input.currentBands = spectrumView_->getCurrentOctaves();
    axesDrawing_.emplace(key, SpectrumAxesLayout::build(input));
    return axesDrawing_->second;
}

void UISpectrumContainerView::paintEvent(QPaintEvent*)
{
    // In the spectrogram mode there is nothing of the container's own to draw: the spectrogram
    // scale is a child, repainted with every repaint of the area under it.
    if (!needShowScale_)
        return;
    QPainter painter(this);
    paintScale(painter, layOutScale(), horizontalAttrsDictionary(), verticalAttrsDictionary());
}

// ---- touches ----

QList<QVariantMap> UISpectrumContainerView::valuesAt(float x, const QVariantMap& value) const
{
    QList<QVariantMap> values;
    if (!value.isEmpty())
        values.append(value);
    // Order matters to the receiver: the current value first, then the held maximum, then the held
    // minimum, each only when holding is on.
    if (spectrumView_->isHoldMaximum())
        values.append(spectrumView_->getValueMaximumByX(x));
    if (spectrumView_->isHoldMinimum())
        values.append(spectrumView_->getValueMinimumByX(x));
    return values;
}

void UISpectrumContainerView::touchToDelegate(QPointF position)
{
    // Converts container points to plot device pixels. For example, x = 138, left padding 38 and
    // ratio 2 give 200.
    const float x = float((position.x() - currentLeftPadding_) * spectrumView_->devicePixelRatioF());
    const QList<QVariantMap> values = valuesAt(x, spectrumView_->getValueByX(x));
    // The marker is moved before the delegate hears of it, so a query from the handler sees the
    // new position.
    spectrumView_->setMarkerAt(x);
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->onTouch(values);
}

void UISpectrumContainerView::touchesBegan(QPointF position)
{
    touchToDelegate(position);
}

void UISpectrumContainerView::touchesMoved(QPointF position)
{
    touchToDelegate(position);
    // A drag off the plot leaves the marker hidden, and the delegate is told to drop its own
    // marker.
    if (!spectrumView_->isMarkerVisible()) {
        if (DataProvideDelegate* receiver = delegate_.get())
            receiver->onRemoveMarker();
    }
}

void UISpectrumContainerView::touchesEnded()
{
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->onTouchEnd();
}

void UISpectrumContainerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Keeps the pointer position, so arrow keys continue from where the mouse left the marker.
        keyboardMarkerX_ = event->position().x();
        touchesBegan(event->position());
    }
}

void UISpectrumContainerView::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton) {
        keyboardMarkerX_ = event->position().x();
        touchesMoved(event->position());
    }
}

void UISpectrumContainerView::keyPressEvent(QKeyEvent* event)
{
    const int direction = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    // Any modifier other than the keypad one passes the key to the base class, so shortcuts are
    // not taken over.
    if (direction == 0 || (event->modifiers() & ~Qt::KeypadModifier)) {
        UIScaleView::keyPressEvent(event);
        return;
    }
    // The first key puts the marker in the middle of the plot; each key then moves it a step,
    // never off the plot (where a drag would take it away).
    const double left = currentLeftPadding_;
    // The allowed range is the plot's columns in container points. With a 38-point padding and a
    // 300-pixel plot, x stays within 38 to 337. The first key puts the marker at 187.5, and Right
    // then moves it to 191.5.
    const double right = left + std::max(0, spectrumView_->width() - 1);
    const double x = keyboardMarkerX_ ? *keyboardMarkerX_ + direction * kMarkerKeyStep : (left + right) / 2;
    keyboardMarkerX_ = std::clamp(x, left, right);
    // The marker moves at the plot's vertical centre, followed by an end, just like a one-step
    // drag.
    touchesMoved(QPointF(*keyboardMarkerX_, spectrumView_->geometry().center().y()));
    touchesEnded();
}

void UISpectrumContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        touchesEnded();
}

// ---- results of the display tick ----

void UISpectrumContainerView::setFullOctaveOutput(const QList<float>& levels)
{
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->fftValues(levels);
}

void UISpectrumContainerView::setMaximus(const QList<QVariantMap>& local, const QList<QVariantMap>& holdedMax,
                                         const QList<QVariantMap>& holdedMin, float dba, float dbb, float dbc,
                                         float dbz)
{
    // Each handler may hand the delegate role on, so it is looked up before every call.
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->selectedValues(getCurrentValues());
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->maximusArray(local, holdedMax, holdedMin);
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->dbaValue(dba);
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->dbbValue(dbb);
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->dbcValue(dbc);
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->dbzValue(dbz);
}

std::optional<QList<QVariantMap>> UISpectrumContainerView::getCurrentValues()
{
    // The last x the marker was put at; an empty value means the plot has nothing to report yet.
    const float x = spectrumView_->getCurrentX();
    const QVariantMap value = spectrumView_->getValueByX(x);
    if (value.isEmpty())
        return std::nullopt;
    const QList<QVariantMap> values = valuesAt(x, value);
    // Puts the marker back at that x on the freshly drawn spectrum.
    spectrumView_->setMarkerAt(x);
    return values;
}

bool UISpectrumContainerView::isAudioMissing() const
{
    // Answers false until the plot exists and has a capture controller.
    const SAudioController* audio = spectrumView_ ? spectrumView_->audioController() : nullptr;
    return audio && audio->isAudioMissing();
}

bool UISpectrumContainerView::hasRecordWriteFailed() const
{
    const SAudioController* audio = spectrumView_ ? spectrumView_->audioController() : nullptr;
    return audio && audio->hasRecordWriteFailed();
}

void UISpectrumContainerView::setStopAllActions(bool stop)
{
    if (spectrumView_)
        spectrumView_->setStopAllActions(stop);
}

// ---- layout ----

QRectF UISpectrumContainerView::getUpdatedSpectrumRect()
{
    const double width = this->width();
    const double height = this->height();
    // Spectrogram: the plot is offset by the paddings and leaves the bottom margin free; the left
    // padding is neither changed nor reported.
    if (!needShowScale_)
        return QRectF(paddings_.width(), paddings_.height(), width, height - kSonogramBottomMargin);

    currentLeftPadding_ = kLeftPadding;
    // Reported on every graph-mode layout, so the delegate can align its own elements with the
    // plot.
    if (DataProvideDelegate* receiver = delegate_.get())
        receiver->currentLeftPaddingChanged(currentLeftPadding_);
    qCDebug(lcSpectrumContainer) << "Spectrum container height" << height;
    const double a = axisWidth_;
    // The frame is drawn a units wide, so the plot is inset by half of it on each side. For
    // example, W = 400 and a = 2 give x 39, y 1 and width 360.
    return QRectF(roundHalfAway(currentLeftPadding_ + a / 2), a / 2, roundHalfAway(width - kLeftPadding - a),
                  roundHalfAway(height - kBottomMargin - a));
}

void UISpectrumContainerView::layoutSpectrumView()
{
    // The plot is stopped before its geometry changes and restarted only when analysis was started
    // through this container.
    spectrumView_->stopAnimation();
    const QRect plotRect = getUpdatedSpectrumRect().toRect();
    sonogramScaleView_->setGeometry(plotRect);
    // The spectrogram starts at the ticks of its frequency scale: the labels keep a column of
    // their own instead of being drawn over the columns' colours.
    const int labelColumn = spectrumMode_ == 1 ? int(SonogramScaleLayout::kTickX) : 0;
    // The plot starts right of the label column, while the scale view keeps the full rectangle so
    // its labels sit to the left of the plot.
    spectrumView_->setGeometry(plotRect.adjusted(labelColumn, 0, 0, 0));
    if (isStarted_)
        spectrumView_->startAnimation();
    update();
}

void UISpectrumContainerView::resizeEvent(QResizeEvent* event)
{
    // The base handler runs first, so the new size is in place before the rectangle is computed
    // from it.
    QWidget::resizeEvent(event);
    layoutSpectrumView();
}
