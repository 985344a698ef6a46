/*
 * Builds and styles the process's single spectrum container and tracks whether it exists yet. A
 * file-local pointer lets existingInstance() and setSharedDrawing() reach the container without
 * creating it; the constructor sets it and the destructor clears it. A drawing choice made before
 * the container exists is parked in a file-local optional, and the constructor applies it.
 * Construction then sizes the widget, applies the application style and, on the two listed screen
 * heights, a short FFT. The watch-session flag is a separate atomic that any thread may read or
 * set.
 */
#include "spectrumview/snmSpectrum.h"

#include <QLoggingCategory>

#include <atomic>
#include <numbers>
#include <optional>
#include <utility>

#include "platform/device/DeviceProfile.h"
#include "engine/fft/MathParams.h"

#include "spectrumview/UISpectrumView.h"
#include "platform/registry/SharedInstance.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"

Q_LOGGING_CATEGORY(lcSnmSpectrum, "sonarium.engine.spectrum")

namespace {
constexpr int kInitialHeightPoints = 100;
constexpr int kSmallFftSize = 512;
// Atomic because the watch-session setters and reader may run off the main thread; it starts
// false.
std::atomic<bool> watchSession{false};
const QString kLabelFont = QStringLiteral("HelveticaNeueCyr-UltraLight");
constexpr double kFrequencyLabelSize = 11;
constexpr double kLevelLabelSize = 10;
}  // namespace

namespace {
// Non-owning: null until the constructor runs and null again once the destructor has run.
snmSpectrum*& madeSpectrum()
{
    static snmSpectrum* made = nullptr;
    return made;
}

/// The drawing choice made before the shared instance existed.
std::optional<bool>& drawingForUnmadeSpectrum()
{
    static std::optional<bool> drawing;
    return drawing;
}
}  // namespace

snmSpectrum& snmSpectrum::sharedInstance()
{
    return SharedInstance<snmSpectrum>::get([] {
        qCInfo(lcSnmSpectrum) << "Create snmSpectrum";
        return new snmSpectrum;
    });
}

snmSpectrum* snmSpectrum::existingInstance()
{
    return madeSpectrum();
}

void snmSpectrum::setSharedDrawing(bool on)
{
    if (snmSpectrum* spectrum = madeSpectrum()) {
        spectrum->spectrumView()->setNeedDrawPlot(on);
        return;
    }
    // Only the last choice survives: calling with true and then false before creation leaves false
    // to be applied.
    drawingForUnmadeSpectrum() = on;
    // Lets a shared-instance reset also drop a parked choice that no container has consumed.
    SharedInstances::registerReset([] { drawingForUnmadeSpectrum().reset(); });
}

snmSpectrum::snmSpectrum()
{
    // Set first, so existingInstance() already answers this container while the rest of the
    // constructor runs.
    madeSpectrum() = this;
    // std::exchange empties the parked choice while reading it, so a later container would not
    // apply it again.
    if (const std::optional<bool> drawing = std::exchange(drawingForUnmadeSpectrum(), std::nullopt))
        spectrumView()->setNeedDrawPlot(*drawing);
    resize(int(DeviceProfile::current().mainScreenBounds().width()), kInitialHeightPoints);
    applyApplicationStyle();
    applySmallScreenFftSize();
}

snmSpectrum::~snmSpectrum()
{
    madeSpectrum() = nullptr;
}

void snmSpectrum::applySmallScreenFftSize()
{
    // The oldest, slowest phones have these screen heights: a short FFT keeps them responsive.
    const double screenHeight = DeviceProfile::current().portraitSize().height();
    // Exact comparison: a height of, say, 567.5 keeps the default FFT settings.
    if (screenHeight == 480 || screenHeight == 568)
        setMathParams(MathParams{MathParams::Rectangle, kSmallFftSize});
}

void snmSpectrum::rotateRightWithFrame(const QRect& frame)
{
    // About −1.5708 radians. It is only stored here; the parent reads it through
    // rotationRadians().
    rotationRadians_ = -std::numbers::pi / 2;
    setGeometry(frame);
    spectrumView()->setGeometry(frame);
}

void snmSpectrum::setupIsWatchSession()
{
    watchSession.store(true);
}

void snmSpectrum::setupIsForeground()
{
    watchSession.store(false);
}

bool snmSpectrum::isWatchSession()
{
    return watchSession.load();
}

void snmSpectrum::applyApplicationStyle()
{
    const QColor labels = QColor::fromRgbF(0.733f, 0.733f, 0.764f);
    setAxisVerticalLabelsColor(labels);
    setAxisLabelsColor(labels);
    setSubAxisColorHorizontal(ColorPalette::colorWithHex(0x28282E, 0.03f));
    setSubAxisWidthHorizontal(0.5);
    setAxisColor(ColorPalette::colorWithHex(0x494952));
    setSubAxisColor(ColorPalette::colorWithHex(0x28282E, 0.75f));
    setAxisLablesFont(AppFonts::namedFont(kLabelFont, kFrequencyLabelSize));
    setAxisVerticalLablesFont(AppFonts::namedFont(kLabelFont, kLevelLabelSize));

    UISpectrumView* plot = spectrumView();
    plot->setBarsColor(ColorPalette::colorWithHex(0xC93642));
    plot->setMaxBarColor(ColorPalette::colorWithHex(0xC93642));
    plot->setPlanchesColor(ColorPalette::colorWithHex(0x929295));
    plot->setNeedFill(true);
    plot->setMainFillColor(ColorPalette::colorWithHex(0xBD3541));
    plot->setMainChartColor(ColorPalette::colorWithHex(0xFFFFFF));
    plot->setSupportChartColor(ColorPalette::colorWithHex(0x969699));
    plot->setSupportFillColor(ColorPalette::colorWithHex(0xFFFFFF, 0.2f));
    plot->setMainChartWidth(2);
    plot->setSupportChartWidth(1);
    plot->setNeedSpline(false);
    setHoldMaximus(true);
    setHoldMinimus(false);
    plot->setPeakMarkerColor(PaletteColor::named(QStringLiteral("graphBarsColor")));
    plot->setPeakMarkerWidth(1);
    setAutoFillBackground(false);  // clear: the screen behind shows through
}
