/*
 * Drives a spectrum container widget with synthetic audio and simulated mouse presses, moves and
 * releases, then checks what it reports to its delegate and how the plot's marker and highlighted
 * bar follow. A recorder object stands in as the delegate. It logs the order of the touch
 * callbacks, each touch's value list and the latest selected values. The fixture sets up a
 * full-octave bar display of known width, so band centres sit at fixed pixel positions. Each touch
 * test first feeds a tone through tickWith so the analysis holds a spectrum, then acts on the
 * widget. The last tests check calibration lift, the switch between spectrogram and graph layout,
 * and that the chart colour set on the container reaches the drawn pixels.
 */
#include <gtest/gtest.h>

#include <QTest>

#include <optional>

#include "DrawingTestSupport.h"
#include "engine/spectrum/axes/SonogramScaleLayout.h"
#include "engine/spectrum/DataProvideDelegate.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "spectrumview/UISpectrumContainerView.h"
#include "spectrumview/UISpectrumSonogramScaleView.h"

using namespace DrawingTestSupport;

namespace {

/// Keeps what the container reports of touches and of the values under the marker.
class TouchRecorder : public QObject, public DataProvideDelegate {
public:
    // Only the touch, marker-removal, touch-end and selected-value callbacks are recorded. Every
    // other delegate callback is accepted and dropped.
    void fftValues(const QList<float>&) override {}
    // Overwritten on each report, so it holds only the latest one. It stays empty until the
    // container makes its first report.
    void selectedValues(const std::optional<QList<QVariantMap>>& values) override { selected = values; }
    void maximusArray(const QList<QVariantMap>&, const QList<QVariantMap>&, const QList<QVariantMap>&) override {}
    void dbaValue(float) override {}
    void dbbValue(float) override {}
    void dbcValue(float) override {}
    void dbzValue(float) override {}
    void provideData(std::span<const SpectrumBinValue>) override {}
    void onTouch(const QList<QVariantMap>& values) override
    {
        calls.append(QStringLiteral("onTouch"));
        touches.append(values);
    }
    void onRemoveMarker() override { calls.append(QStringLiteral("onRemoveMarker")); }
    void onTouchEnd() override { calls.append(QStringLiteral("onTouchEnd")); }
    void currentLeftPaddingChanged(float) override {}

    // Callback names in arrival order, so a test can compare the whole sequence and not just
    // counts.
    QStringList calls;
    // One entry per onTouch call. Within an entry, the current value comes first, followed by the
    // held maximum and minimum when those holds are on.
    QList<QList<QVariantMap>> touches;
    std::optional<QList<QVariantMap>> selected;
};

// A missing key converts to 0, so a touch without values would read as 0 Hz rather than fail here.
float frequencyOf(const QVariantMap& value)
{
    return value.value(QStringLiteral("frequency")).toFloat();
}

float volumeOf(const QVariantMap& value)
{
    return value.value(QStringLiteral("volume")).toFloat();
}

// A 500 x 300 point container in the full-octave bar mode: its plot is 460 pixels wide, so band
// i is centred at pixel 23 + 46 i, container x 38 + 23 + 46 i.
class SpectrumTouches : public testing::Test {
protected:
    void SetUp() override
    {
        container_.resize(500, 300);
        // The delegate must be set before any tick or touch, or the recorder misses the reports.
        container_.setDelegate(&recorder_);
        container_.setScaleType(SpectrumAnalysis::FullOctave);
        // Graph type 1 draws bars, which the marker snapping and bar highlight checks rely on.
        container_.setGraphType(1);
        container_.show();
    }

    UISpectrumView& plot() { return *container_.spectrumView(); }
    // Band 5 gives x = 38 + 23 + 230 = 291. y = 150 is mid-height of the 300-point container,
    // inside the plot.
    static QPoint bandCentre(int band) { return QPoint(38 + 23 + 46 * band, 150); }
    // The analysis' current level for each band, read back so reported volumes can be compared
    // exactly.
    float levelOfBand(int band) { return plot().analysis().fftData()[size_t(band)]; }

    UISpectrumContainerView container_;
    TouchRecorder recorder_;
};

TEST_F(SpectrumTouches, PressOnTheFirstBandReportsItsCentre)
{
    tickWith(plot(), tone1kHz());
    // Guards the arithmetic in bandCentre. A different plot width would shift every band centre
    // and put presses on the wrong bands.
    ASSERT_EQ(plot().backingWidth(), 460);
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(0));

    ASSERT_EQ(recorder_.touches.size(), 1);
    ASSERT_EQ(recorder_.touches[0].size(), 1);  // no holds: the value alone
    EXPECT_EQ(frequencyOf(recorder_.touches[0][0]), 31.5f);
    EXPECT_EQ(volumeOf(recorder_.touches[0][0]), levelOfBand(0));
    EXPECT_FALSE(plot().isMarkerVisible());  // the marker shows from the second bar on
}

TEST_F(SpectrumTouches, PressSnapsTheMarkerToTheBandAndHighlightsIt)
{
    tickWith(plot(), DspTestSignals::sine(0.5, 125.0, 16384));
    // The press lands 10 pixels right of band 7's centre, still within its 46-pixel band (23 on
    // each side), so it must snap back to x = 23 + 46 * 7 = 345.
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(7) + QPoint(10, 0));

    EXPECT_EQ(frequencyOf(recorder_.touches.last()[0]), 4000.0f);
    EXPECT_FLOAT_EQ(plot().plotGeometry().markerPosition(), 23 + 46 * 7);
    EXPECT_EQ(plot().buildGraphFrame().bars.layout.highlighted, 7u);  // not the loudest band (125 Hz)
}

TEST_F(SpectrumTouches, DragLeftOfThePlotRemovesTheMarkerAndReleaseEndsTheTouch)
{
    tickWith(plot(), tone1kHz());
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(5));
    ASSERT_TRUE(plot().isMarkerVisible());
    // x = 20 is left of the plot, which starts at container x 38, so the plot sees a negative
    // position.
    QTest::mouseMove(&container_, QPoint(20, 150));
    QTest::mouseRelease(&container_, Qt::LeftButton, {}, QPoint(20, 150));

    // The drag outside still yields one more clamped onTouch before onRemoveMarker. The release
    // then gives onTouchEnd.
    EXPECT_EQ(recorder_.calls, (QStringList{"onTouch", "onTouch", "onRemoveMarker", "onTouchEnd"}));
    EXPECT_EQ(frequencyOf(recorder_.touches[0][0]), 1000.0f);
    EXPECT_EQ(frequencyOf(recorder_.touches[1][0]), 31.5f);  // the look-up clamps to the first band
    EXPECT_FALSE(plot().isMarkerVisible());
}

TEST_F(SpectrumTouches, DragInsideThePlotMovesTheMarkerWithoutRemovingIt)
{
    tickWith(plot(), tone1kHz());
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(5));
    // Octave bands double in frequency, so moving from band 5 (1000 Hz) to band 6 gives 2000 Hz.
    QTest::mouseMove(&container_, bandCentre(6));
    QTest::mouseRelease(&container_, Qt::LeftButton, {}, bandCentre(6));

    EXPECT_EQ(recorder_.calls, (QStringList{"onTouch", "onTouch", "onTouchEnd"}));
    EXPECT_EQ(frequencyOf(recorder_.touches[1][0]), 2000.0f);
    EXPECT_FLOAT_EQ(plot().plotGeometry().markerPosition(), 23 + 46 * 6);
}

TEST_F(SpectrumTouches, TouchValuesAddTheHeldCurvesThere)
{
    // Holds are switched on before the ticks so the held curves build up over them.
    container_.setHoldMaximus(true);
    container_.setHoldMinimus(true);
    tickWith(plot(), tone1kHz());
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(5));

    const QList<QVariantMap>& values = recorder_.touches.last();
    // The current value, the held maximum and the held minimum, all taken at the touched band.
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(volumeOf(values[1]), plot().analysis().maxData()[5]);
    EXPECT_EQ(volumeOf(values[2]), plot().analysis().minData()[5]);
    for (const QVariantMap& value : values)
        EXPECT_EQ(frequencyOf(value), 1000.0f);
}

TEST_F(SpectrumTouches, WithoutSpectrumATouchCarriesNoValue)
{
    // No tickWith here, so there is no spectrum yet. The press still calls onTouch, but with an
    // empty list.
    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(3));
    ASSERT_EQ(recorder_.touches.size(), 1);
    EXPECT_TRUE(recorder_.touches[0].isEmpty());
}

TEST_F(SpectrumTouches, SelectedValuesDescribeTheLastTouchedPositionOnEveryTick)
{
    container_.setHoldMaximus(true);
    // Selected values are reported per tick, so a single tick is enough to fill them.
    tickWith(plot(), tone1kHz(), 1);
    ASSERT_TRUE(recorder_.selected);
    EXPECT_EQ(frequencyOf((*recorder_.selected)[0]), 31.5f);  // before any touch: x = 0
    EXPECT_FALSE(plot().isMarkerVisible());

    QTest::mousePress(&container_, Qt::LeftButton, {}, bandCentre(5));
    tickWith(plot(), tone1kHz(), 1);
    ASSERT_TRUE(recorder_.selected);
    // Two entries: the current value and the held maximum, since the minimum hold is off.
    ASSERT_EQ(recorder_.selected->size(), 2);
    EXPECT_EQ(frequencyOf((*recorder_.selected)[0]), 1000.0f);
    EXPECT_EQ(volumeOf((*recorder_.selected)[0]), levelOfBand(5));
    EXPECT_EQ(volumeOf((*recorder_.selected)[1]), plot().analysis().maxData()[5]);
    EXPECT_FLOAT_EQ(plot().plotGeometry().markerPosition(), 23 + 46 * 5);
}

TEST_F(SpectrumTouches, SelectedValuesAreNoneBeforeTheFirstSpectrum)
{
    // Reporting maxima before any spectrum has been analysed must leave the selected values unset.
    container_.setMaximus({}, {}, {}, -1, -1, -1, -1);
    EXPECT_FALSE(recorder_.selected.has_value());
}

// ---- calibration and modes ----

TEST(SpectrumContainerDrawing, InstalledCalibrationLiftsTheDrawnSpectrum)
{
    // A local container with the default scale and graph type, unlike the fixture's bar mode.
    UISpectrumContainerView container;
    container.resize(500, 300);
    container.show();
    UISpectrumView& plot = *container.spectrumView();
    tickWith(plot, tone1kHz());
    const std::vector<QPointF> before = plot.plotGeometry().mainData();

    // A flat 12 dB correction from 20 Hz to 22050 Hz, so every point should move by the same
    // amount.
    container.setLinearCalibrationValues({QVariantMap{{"frequency", 20}, {"volume", 12}, {"phase", 0}},
                                          QVariantMap{{"frequency", 22050}, {"volume", 12}, {"phase", 0}}});
    tickWith(plot, tone1kHz());
    const std::vector<QPointF>& after = plot.plotGeometry().mainData();
    ASSERT_EQ(after.size(), before.size());
    // The test takes the level axis as 120 dB over the backing height. So 12 dB is a tenth of it:
    // a 240-pixel height gives a 24-pixel lift, with x untouched.
    const double lift = 12 * plot.backingHeight() / 120.0;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].x(), before[i].x());
        EXPECT_NEAR(after[i].y() - before[i].y(), lift, 1e-3) << "point " << i;
    }
}

TEST(SpectrumContainerDrawing, SpectrogramModeSwapsTheAxesForTheFrequencyScale)
{
    UISpectrumContainerView container;
    container.resize(600, 300);
    container.show();
    UISpectrumSonogramScaleView* scale = container.sonogramScaleView();
    ASSERT_FALSE(scale->isVisible());
    EXPECT_TRUE(container.needShowScale());

    // The size passed becomes the top-left offset of both the scale and the plot, as the geometry
    // checks below show.
    container.setSonogramMode(QSizeF(4, 6));
    EXPECT_FALSE(container.needShowScale());
    EXPECT_TRUE(scale->isVisible());
    EXPECT_EQ(container.spectrumView()->spectrumMode(), 1u);
    EXPECT_EQ(scale->geometry(), QRect(4, 6, 600, 270));
    // The columns start at the scale's ticks: the labels keep a column of their own.
    EXPECT_EQ(container.spectrumView()->geometry(), QRect(4 + int(SonogramScaleLayout::kTickX), 6, 600 - int(SonogramScaleLayout::kTickX), 270));
    // The scale view keeps a link back to the container it belongs to.
    EXPECT_EQ(scale->containerView(), &container);

    container.setGraphMode();
    EXPECT_TRUE(container.needShowScale());
    EXPECT_FALSE(scale->isVisible());
    EXPECT_EQ(container.spectrumView()->spectrumMode(), 0u);
    // Back in graph mode the plot returns to its frame inside the axes, and the sonogram scale is
    // hidden.
    EXPECT_EQ(container.spectrumView()->geometry(), QRect(39, 1, 560, 278));
}

/// How many pixels of `image` are mostly `channel` (0 red, 1 green, 2 blue) and little else.
int pixelsMostly(const QImage& image, int channel)
{
    // A pixel counts when the chosen channel is above 180 and both others, picked by (channel + 1)
    // % 3 and (channel + 2) % 3, are below 70. For blue (2) those are red (0) and green (1).
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int v[3] = {c.red(), c.green(), c.blue()};
            count += v[channel] > 180 && v[(channel + 1) % 3] < 70 && v[(channel + 2) % 3] < 70;
        }
    return count;
}

TEST(SpectrumContainerDrawing, TheChartColourSetOnTheContainerIsTheColourDrawn)
{
    UISpectrumContainerView container;
    container.resize(500, 300);
    // The fill and support curves are made transparent so that only the main line can add strongly
    // coloured pixels.
    container.setMainChartFill(QColor(Qt::transparent));
    container.setSupportChartColor(QColor(Qt::transparent), 1);
    container.setMainChartColor(QColor(0, 255, 0), 3);
    container.show();
    tickWith(*container.spectrumView(), tone1kHz());
    // The grab renders the whole container, axes included, so the threshold of 100 leaves room for
    // other pixels.
    const int green = pixelsMostly(container.grab().toImage(), 1);
    EXPECT_GT(green, 100) << "the spectrum line is drawn in the colour set";

    container.setMainChartColor(QColor(0, 0, 255), 3);
    // Two ticks are enough to redraw the line in the new colour.
    tickWith(*container.spectrumView(), tone1kHz(), 2);
    const QImage recoloured = container.grab().toImage();
    // Fewer than a tenth of the earlier green count means the line no longer uses the old colour.
    EXPECT_LT(pixelsMostly(recoloured, 1), green / 10) << "the old colour is gone";
    EXPECT_GT(pixelsMostly(recoloured, 2), 100) << "the new one drawn";
}

}  // namespace
