// The NC and NR curves over the analyser's full-octave bars: the rating read out is the rating
// of the bars as they are drawn, and no bar stands above the curve of that rating.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>

#include "AnalyserFixture.h"
#include "engine/capture/SAudioController.h"
#include "engine/fft/BufferManager.h"
#include "engine/ratings/NCCalculator.h"
#include "engine/ratings/NRCalculator.h"
#include "spectrumview/SpectrumOverlayView.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "support/PinkNoise.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

// The fixed seed 11 makes every run draw the same samples, so the measured rating repeats. Samples
// are uniform in [-amplitude, amplitude).
std::vector<float> whiteNoiseForRatings(size_t frames, float amplitude)
{
    std::mt19937 generator(11);
    std::uniform_real_distribution<float> white(-amplitude, amplitude);
    std::vector<float> samples(frames);
    for (float& sample : samples)
        sample = white(generator);
    return samples;
}

// Takes TestSupport's pink noise and multiplies each sample by gain.
std::vector<float> scaledPinkNoise(size_t frames, float gain)
{
    std::vector<float> samples = TestSupport::pinkNoise(frames);
    for (float& sample : samples)
        sample *= gain;
    return samples;
}

// Describes one rating family. lowestCurve, step and highestCurve map rating numbers onto the
// calculator's curve functions, rate computes a rating from band levels, and curve returns one
// published curve's levels.
struct RatingFamily {
    const char* weighting;
    int firstBand;    // of the ten full-octave bands, the first the rating uses (31.5 Hz or 63 Hz)
    int lowestCurve;  // the lowest published curve and the step between curves
    int step;
    int highestCurve;
    int (*rate)(std::span<const float>);
    QList<int> (*curve)(int number);
};

// number / 10 - 1 indexes the table, so 40 gives index 3, which is nr40. Only multiples of 10 from
// 10 to 130 are valid.
QList<int> nrCurveLevels(int number)
{
    static QList<int> (*const curves[])() = {&NRCalculator::nr10, &NRCalculator::nr20, &NRCalculator::nr30, &NRCalculator::nr40,
                                             &NRCalculator::nr50, &NRCalculator::nr60, &NRCalculator::nr70, &NRCalculator::nr80,
                                             &NRCalculator::nr90, &NRCalculator::nr100, &NRCalculator::nr110, &NRCalculator::nr120,
                                             &NRCalculator::nr130};
    return curves[number / 10 - 1]();
}

// (number - 15) / 5 indexes the table, so 45 gives index 6, which is nc45. Only multiples of 5
// from 15 to 90 are valid.
QList<int> ncCurveLevels(int number)
{
    static QList<int> (*const curves[])() = {&NCCalculator::nc15, &NCCalculator::nc20, &NCCalculator::nc25, &NCCalculator::nc30,
                                             &NCCalculator::nc35, &NCCalculator::nc40, &NCCalculator::nc45, &NCCalculator::nc50,
                                             &NCCalculator::nc55, &NCCalculator::nc60, &NCCalculator::nc65, &NCCalculator::nc70,
                                             &NCCalculator::nc75, &NCCalculator::nc80, &NCCalculator::nc85, &NCCalculator::nc90};
    return curves[(number - 15) / 5]();
}

const RatingFamily kNR{"NR", 0, 10, 10, 130, &NRCalculator::calculateWithValues, &nrCurveLevels};
const RatingFamily kNC{"NC", 1, 15, 5, 90, &NCCalculator::calculateWithValues, &ncCurveLevels};

/// The level of the curve of `rating` at curve position `position`, between the published curves.
double ratingCurveLevel(const RatingFamily& family, int rating, int position)
{
    // Rounds the rating down to a published curve and interpolates toward the next one. For NC 37:
    // below = 15 + 22 / 5 * 5 = 35 and above = 40, giving nc35 plus 2/5 of the gap to nc40. At
    // highestCurve, above equals below and the curve is used as published.
    const int below = family.lowestCurve + (rating - family.lowestCurve) / family.step * family.step;
    const int above = std::min(below + family.step, family.highestCurve);
    const double low = family.curve(below)[position];
    const double high = family.curve(above)[position];
    return above == below ? low : low + (high - low) * double(rating - below) / double(above - below);
}

struct RatingNoiseCase {
    const char* name;
    const RatingFamily* family;
    std::vector<float> (*signal)();
};

class RatingCurvesOverBars : public AnalyserFixture, public testing::WithParamInterface<RatingNoiseCase> {};

TEST_P(RatingCurvesOverBars, TheRatingIsTheBarsRatingAndNoBarStandsAboveItsCurve)
{
    const RatingNoiseCase& c = GetParam();
    const RatingFamily& family = *c.family;
    // Value first, key second: octave mode with full-octave bands is stored before activate, so
    // activation builds the ten-bar plot.
    UserDefaults::standard().setString(QStringLiteral("octave"), QStringLiteral("CURRENT_TYPE"));
    UserDefaults::standard().setString(QStringLiteral("octaveFull"), QStringLiteral("OCTAVE_TYPE"));
    analyser->activate();
    analyser->setWeighting(QString::fromLatin1(family.weighting));
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    UISpectrumView* plot = spectrum.spectrumView();
    // Graph type 1 is the one this test expects to draw bars, as the isBarsType assert below
    // checks.
    spectrum.setGraphType(1);
    plot->stopAnimation();  // the test's noise is the only input
    SpectrumOverlayView* overlay = analyser->spectrumViewOverlay();
    ASSERT_NE(overlay, nullptr);
    // Waits until layout has given the plot real height, so the bar geometry read later is
    // meaningful.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return overlay->isVisible() && plot->height() > 100; }));

    BufferManager* manager = plot->audioController()->getBufferManagerInstance();
    ASSERT_NE(manager, nullptr);
    const std::vector<float> noise = c.signal();
    // Each of the 20 reads starts half a window after the previous one. With windows up to 16384
    // samples, the last read ends within the 196,608 samples of noise.
    const size_t window = manager->mFFTInputBufferLen();
    for (int t = 0; t < 20; ++t) {  // the 15-frame average settles
        manager->CopyAudioDataToFFTInputBuffer(noise.data() + size_t(t) * window / 2, uint32_t(window));
        plot->invalidate();
    }

    const QList<float> bandLevels = plot->analysis().fullOctaveOutput();
    ASSERT_EQ(bandLevels.size(), 10);
    const int rating = family.rate(std::span<const float>(bandLevels.constData(), size_t(bandLevels.size())));
    // These bounds keep the rating strictly between the lowest curve and the last curve that still
    // has one above it, which ratingCurveLevel needs.
    ASSERT_GT(rating, family.lowestCurve) << "the noise reaches above the lowest curve";
    ASSERT_LT(rating, family.highestCurve - family.step) << "and stays under the highest";

    // Each bar's top as drawn, read on the overlay's level scale.
    const SpectrumGraphFrame& frame = plot->buildGraphFrame();
    ASSERT_TRUE(frame.isBarsType());
    const std::vector<SpectrumBarRect>& bars = frame.bars.layout.bars;
    ASSERT_EQ(bars.size(), 10u);
    // Ratio of backing pixels to widget points. bar.top is counted upward from the plot's bottom:
    // with height 200 and ratio 2, bar.top 100 lies at y = 150.
    const double pixelsPerPoint = double(plot->backingHeight()) / double(plot->height());
    QList<float> drawnLevels;
    for (const SpectrumBarRect& bar : bars) {
        const double topInPlot = double(plot->height()) - bar.top / pixelsPerPoint;
        QWidget* top = plot->window();
        // Maps the bar's top-left through the window into overlay coordinates, so each level is
        // read on the same scale the curves are drawn on.
        const QPointF topInOverlay = overlay->mapFrom(top, plot->mapTo(top, QPointF(bar.left / pixelsPerPoint, topInPlot)));
        drawnLevels << float(overlay->noisePressureForY(topInOverlay.y()));
    }
    const int drawnRating = family.rate(std::span<const float>(drawnLevels.constData(), size_t(drawnLevels.size())));
    // The rating of the bars as drawn may differ from the computed rating by at most 1.
    EXPECT_NEAR(drawnRating, rating, 1) << "the rating of the bars as drawn";

    const int curvePoints = int(family.curve(family.lowestCurve).size());
    for (int position = 0; position < curvePoints; ++position) {
        // NC curve points begin at the second band, so for NC position 0 is band 1.
        const int band = family.firstBand + position;
        // Allows 1 dB of slack above the interpolated curve of the measured rating.
        EXPECT_LE(drawnLevels[band], ratingCurveLevel(family, rating, position) + 1.0)
            << "band " << band << " stands above the curve of " << family.weighting << " " << rating;
    }

    // For a look at the curves over the bars, in both schemes.
    for (const char* scheme : {PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        // Saves one screenshot per scheme, named by case, scheme and rating.
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QCoreApplication::processEvents();
        this->window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("rating-curves-%1-%2-%3.png")
                                                            .arg(QString::fromLatin1(c.name), QString::fromLatin1(scheme))
                                                            .arg(rating)));
    }
    // Restores the default scheme so later tests do not start in the white one.
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

// The name generator turns each case's name field into the test name.
INSTANTIATE_TEST_SUITE_P(
    BroadbandNoise, RatingCurvesOverBars,
    testing::Values(RatingNoiseCase{"PinkNR", &kNR, [] { return scaledPinkNoise(16384 * 12, 0.05f); }},
                    RatingNoiseCase{"PinkNC", &kNC, [] { return scaledPinkNoise(16384 * 12, 0.05f); }},
                    RatingNoiseCase{"WhiteNR", &kNR, [] { return whiteNoiseForRatings(16384 * 12, 0.002f); }},
                    RatingNoiseCase{"WhiteNC", &kNC, [] { return whiteNoiseForRatings(16384 * 12, 0.002f); }}),
    [](const testing::TestParamInfo<RatingNoiseCase>& info) { return std::string(info.param.name); });

}  // namespace
