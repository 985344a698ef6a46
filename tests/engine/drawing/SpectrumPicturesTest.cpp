#include <gtest/gtest.h>

#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

#include "DrawingTestSupport.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "spectrumview/UISpectrumSonogramScaleView.h"
#include "engine/spectrum/drawing/SpectrumPixelMapping.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/audio/AudioSession.h"
#include "support/LogCapture.h"
#include "support/MeterTicks.h"
#include "support/PulseTestSink.h"
#include "support/TestSupport.h"
#include "ui/ColorPalette.h"

using namespace DrawingTestSupport;

namespace {

// The application's spectrum container on a phone-screen background, 1024 x 400 points, fed
// with synthetic audio through its capture buffer; every test saves a picture of it.
class SpectrumPictures : public testing::Test {
protected:
    void SetUp() override
    {
        QPalette background = host_.palette();
        background.setColor(QPalette::Window, ColorPalette::blackBackground());
        host_.setPalette(background);
        host_.setAutoFillBackground(true);
        host_.resize(1024, 400);
        spectrum_ = &snmSpectrum::sharedInstance();
        spectrum_->setParent(&host_);
        spectrum_->setGeometry(0, 0, 1024, 400);
        spectrum_->setMathParams({MathParams::Hann, 4096});
        host_.show();
    }

    void TearDown() override { spectrum_->setParent(nullptr); }  // the shared instance outlives the host

    UISpectrumView& plot() { return *spectrum_->spectrumView(); }
    const SpectrumPlotGeometry& geometry() { return plot().plotGeometry(); }

    /// x of a frequency on the plot's logarithmic axis, drawable pixels.
    double logX(double frequency) { return (std::log10(frequency / 30)) * plot().backingWidth() / 2.8662873390841943; }

    static const QPointF& highest(const std::vector<QPointF>& points)
    {
        return *std::max_element(points.begin(), points.end(), [](auto& a, auto& b) { return a.y() < b.y(); });
    }

    /// Mean y of the points between two frequencies on the logarithmic axis.
    double meanY(const std::vector<QPointF>& points, double fromHz, double toHz)
    {
        double sum = 0;
        int count = 0;
        for (const QPointF& p : points) {
            if (p.x() >= logX(fromHz) && p.x() <= logX(toHz)) {
                sum += p.y();
                ++count;
            }
        }
        return count ? sum / count : std::nan("");
    }

    double pixelsPerDb() { return plot().backingHeight() / 120.0; }

    QWidget host_;
    snmSpectrum* spectrum_ = nullptr;
};

TEST_F(SpectrumPictures, LineOfA1kHzTonePeaksAtThe1kHzPosition)
{
    tickWith(plot(), tone1kHz());
    savePicture(host_, QStringLiteral("line-1khz"));

    ASSERT_EQ(plot().backingWidth(), 1024 - 40);
    const QPointF& peak = highest(geometry().mainData());
    // Kept points lie at least 2 pixels apart; a dropped bin's height moves to the next one.
    EXPECT_GE(peak.x(), logX(1000) - 2.5);
    EXPECT_LE(peak.x(), logX(1000) + 2.5);
    // The tone stands far above the window's side lobes a decade away.
    EXPECT_GT(peak.y() - meanY(geometry().mainData(), 60, 120), 60 * pixelsPerDb());
}

TEST_F(SpectrumPictures, LineOnTheLinearScalePeaksAtThe1kHzPosition)
{
    spectrum_->setScaleType(SpectrumAnalysis::Linear);
    tickWith(plot(), tone1kHz());
    savePicture(host_, QStringLiteral("line-linear-1khz"));

    const double x1k = (1000.0 - 30) * plot().backingWidth() / 22020;
    EXPECT_NEAR(highest(geometry().mainData()).x(), x1k, 2.5);
}

TEST_F(SpectrumPictures, MarkersCrossThePeakAndStandWhereTouched)
{
    plot().setNeedPeakMarker(true);
    tickWith(plot(), tone1kHz());
    const QPoint touch(38 + int(std::lround(logX(250))), 200);
    QTest::mousePress(spectrum_, Qt::LeftButton, {}, touch);
    QTest::mouseRelease(spectrum_, Qt::LeftButton, {}, touch);
    savePicture(host_, QStringLiteral("markers-1khz"));

    const SpectrumGraphFrame& frame = plot().buildGraphFrame();
    const QPointF& peak = highest(geometry().mainData());
    ASSERT_EQ(frame.peakMarker.lines.size(), 2u);
    EXPECT_EQ(frame.peakMarker.lines[0].x1(), peak.x());
    EXPECT_EQ(frame.peakMarker.lines[1].y1(), peak.y());
    EXPECT_EQ(frame.peakMarker.color, PaletteColor::named(QStringLiteral("graphBarsColor")).resolved());
    ASSERT_EQ(frame.touchMarker.lines.size(), 1u);
    EXPECT_NEAR(frame.touchMarker.lines[0].x1(), logX(250), 2.0);  // snapped to a drawn point
}

TEST_F(SpectrumPictures, SplineOfA1kHzTonePeaksNearThe1kHzPosition)
{
    plot().setNeedSpline(true);
    tickWith(plot(), tone1kHz());
    savePicture(host_, QStringLiteral("spline-1khz"));

    const std::vector<QPointF>& samples = geometry().mainData();
    ASSERT_GT(samples.size(), 100u);
    EXPECT_EQ(samples[1].x() - samples[0].x(), 2.0);
    EXPECT_NEAR(highest(samples).x(), logX(1000), 10.0);  // knots lie 10 pixels apart
}

TEST_F(SpectrumPictures, LineOfPinkNoiseFallsAboutTenDecibelsPerDecade)
{
    tickWith(plot(), pinkNoise(16384 * 4), 30);
    savePicture(host_, QStringLiteral("line-pink"));

    const double lowDb = meanY(geometry().mainData(), 100, 200) / pixelsPerDb();
    const double highDb = meanY(geometry().mainData(), 10000, 20000) / pixelsPerDb();
    // Two decades apart: about 20 dB less per bin; thinning keeps the highest of crowded high
    // bins, which lifts the high end a little.
    EXPECT_GT(lowDb - highDb, 14.0);
    EXPECT_LT(lowDb - highDb, 24.0);
}

struct BarsCase {
    const char* name;
    int scaleType;
    size_t bands;
    double gap;
};

class SpectrumBarPictures : public SpectrumPictures, public testing::WithParamInterface<BarsCase> {};

TEST_P(SpectrumBarPictures, HighlightTheBandOfA1kHzTone)
{
    const BarsCase& c = GetParam();
    spectrum_->setScaleType(c.scaleType);
    spectrum_->setGraphType(1);
    tickWith(plot(), tone1kHz());
    savePicture(host_, QStringLiteral("bars-%1-1khz").arg(QLatin1String(c.name)));

    const SpectrumGraphFrame& frame = plot().buildGraphFrame();
    ASSERT_TRUE(frame.isBarsType());
    const SpectrumBarsLayout& bars = frame.bars.layout;
    ASSERT_EQ(bars.bars.size(), c.bands);
    EXPECT_EQ(bars.gap, c.gap);
    EXPECT_DOUBLE_EQ(bars.width, (plot().backingWidth() - (double(c.bands) - 1) * c.gap) / double(c.bands));
    ASSERT_TRUE(bars.highlighted);
    const Octave band = plot().getCurrentOctaves()[qsizetype(*bars.highlighted)];
    EXPECT_LE(band.lowFreq, 1000.0f);
    EXPECT_GE(band.highFreq, 1000.0f);
    EXPECT_FALSE(bars.planks.empty()) << "the application holds the maximum";
}

INSTANTIATE_TEST_SUITE_P(OctaveModes, SpectrumBarPictures,
                         testing::Values(BarsCase{"octave", SpectrumAnalysis::FullOctave, 10, 4},
                                         BarsCase{"third", SpectrumAnalysis::ThirdOctave, 30, 4},
                                         BarsCase{"sixth", SpectrumAnalysis::SixthOctave, 60, 2}),
                         [](const testing::TestParamInfo<BarsCase>& info) { return std::string(info.param.name); });

TEST_F(SpectrumPictures, HeldMaximumKeepsAToneThatMovedOn)
{
    spectrum_->setHoldMinimus(true);
    plot().setNeedFill(false);
    tickWith(plot(), DspTestSignals::sine(0.5, 4000.0, 16384 * 2));
    tickWith(plot(), tone1kHz());
    savePicture(host_, QStringLiteral("holds-4khz-then-1khz"));

    const std::vector<QPointF>& maxes = geometry().maxesData();
    const auto yAt = [&](const std::vector<QPointF>& points, double x) {
        const auto it = std::min_element(points.begin(), points.end(),
                                         [&](auto& a, auto& b) { return std::abs(a.x() - x) < std::abs(b.x() - x); });
        return it->y();
    };
    const double xOf4k = logX(4000);
    // The held maximum still shows the 4 kHz tone, the spectrum no longer does.
    EXPECT_GT(highest(maxes).y() - yAt(maxes, logX(400)), 50 * pixelsPerDb());
    EXPECT_GT(std::max(yAt(maxes, xOf4k), yAt(maxes, xOf4k + 2)) - yAt(geometry().mainData(), xOf4k), 40 * pixelsPerDb());
    // The held minimum lies at or below the spectrum everywhere.
    const std::vector<QPointF>& mins = geometry().minsData();
    ASSERT_EQ(mins.size(), geometry().mainData().size());
    for (size_t i = 0; i < mins.size(); ++i)
        EXPECT_LE(mins[i].y(), geometry().mainData()[i].y() + 1e-9);
}

TEST_F(SpectrumPictures, SpectrogramOfA1kHzToneLightsThe1kHzRow)
{
    spectrum_->setSonogramMode(QSizeF(0, 0));
    tickWith(plot(), tone1kHz(1.0), 60);
    savePicture(host_, QStringLiteral("spectrogram-1khz"));

    EXPECT_TRUE(spectrum_->sonogramScaleView()->isVisible());
    const SpectrogramColumns& columns = plot().spectrogram();
    ASSERT_EQ(columns.backingWidth(), 1024 - int(SonogramScaleLayout::kTickX));  // right of the labels
    ASSERT_EQ(columns.backingHeight(), 400 - 30);
    const double rowsPerDecade = columns.backingHeight() / 2.8662873390841943;
    const int toneRow = int(std::lround(rowsPerDecade * std::log10(1000.0 / 30)));
    const int quietRow = int(std::lround(rowsPerDecade * std::log10(200.0 / 30)));
    // The default palette's top segment runs from red to yellow: green grows with the level.
    for (int age = 0; age < 50; ++age) {
        EXPECT_GT(columns.texel(age, toneRow) >> 8 & 0xFF, 200u) << "age " << age;
        EXPECT_EQ(columns.texel(age, quietRow), 0u) << "age " << age;  // -80 dB and below: transparent
    }
    EXPECT_EQ(columns.texel(columns.columnCount() - 1, toneRow), plot().sonogramColors().clearTexel());  // not reached yet
}

TEST_F(SpectrumPictures, SpectrogramOfPinkNoiseIsBrighterLow)
{
    // The black-and-white palette of the analyser: every channel grows with the level.
    const auto stop = [](double level, const QColor& color) { return QVariantMap{{"level", level}, {"color", color}}; };
    spectrum_->setSonogramColors({stop(0, QColor(0, 0, 0, 0)), stop(0.333, QColor::fromRgbF(0.1, 0.1, 0.1)),
                                  stop(0.667, QColor::fromRgbF(0.5, 0.5, 0.5)), stop(1.0, Qt::white)});
    spectrum_->setSonogramMode(QSizeF(0, 0));
    tickWith(plot(), pinkNoise(16384 * 4), 60);
    savePicture(host_, QStringLiteral("spectrogram-pink"));

    const SpectrogramColumns& columns = plot().spectrogram();
    const auto meanGreen = [&](int fromRow, int toRow) {
        double sum = 0;
        for (int row = fromRow; row < toRow; ++row)
            sum += columns.texel(0, row) >> 8 & 0xFF;
        return sum / (toRow - fromRow);
    };
    const int quarter = columns.backingHeight() / 4;
    EXPECT_GT(meanGreen(0, quarter), meanGreen(3 * quarter, 4 * quarter) + 20);
}

TEST_F(SpectrumPictures, FrameOfLevelsThatAreNotNumbersIsLoggedAndLeftEmpty)
{
    std::vector<float> broken = tone1kHz();
    broken[100] = std::nanf("");
    TestSupport::LogCapture log;
    tickWith(plot(), broken, 1);
    const QImage picture = savePicture(host_, QStringLiteral("line-not-a-number"));

    EXPECT_TRUE(log.contains(QStringLiteral("left out")));
    // Nothing of the spectrum's colours shows; the axes and background do.
    const QColor fill = ColorPalette::colorWithHex(0xBD3541);
    for (int y = 10; y < 370; y += 10)
        EXPECT_NE(picture.pixelColor(500, y), fill) << y;
}

// ---- with the audio server: the real capture path ----

TEST_F(SpectrumPictures, CapturedToneDrawsItsPeakAtThe1kHzPosition)
{
    SONARIUM_REQUIRE_AUDIO_SERVER();
    PulseTestSink sink(QStringLiteral("drawing"));
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(1000, 0.5, 441)));
    AudioSession::sharedInstance().setPreferredInput(sink.sourceName());

    spectrum_->startAnimation(QString());
    ASSERT_TRUE(TestSupport::waitUntil(
        [&] {
            const auto& points = geometry().mainData();
            return !points.empty() && std::abs(highest(points).x() - logX(1000)) <= 2.5
                   && highest(points).y() > 100 * pixelsPerDb();
        }));
    // Every tick with new audio reads the window once more into the 15-read average: after more
    // such ticks than it spans, it holds nothing from the start of the stream. (Ticks between
    // two looks count as one: the wait only gets longer.)
    size_t ticks = 0;
    std::vector<QPointF> last = geometry().mainData();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        if (geometry().mainData() != last) {
            last = geometry().mainData();
            ++ticks;
        }
        return ticks >= TestSupport::kMeterSettlingTicks;
    }));
    spectrum_->stopAnimation();
    EXPECT_NEAR(highest(geometry().mainData()).x(), logX(1000), 2.5);
    savePicture(host_, QStringLiteral("line-1khz-captured"));
}

}  // namespace
