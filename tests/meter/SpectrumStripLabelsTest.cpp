// The main screen's spectrum strip shows its frequency labels whole, at phone and tablet sizes
// in both schemes: looked at in a grab of the window, never through the layout's numbers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include <cstdlib>

#include "MainScreenFixture.h"
#include "meter/MainScreenView.h"
#include "spectrumview/snmSpectrum.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

struct StripLabelsCase {
    const char* preset;
    const char* scheme;
};

/// The band under the plot where the strip writes its frequencies, in points.
constexpr int kStripLabelBand = 20;

/// Whether `row` of `image` holds a pixel of text: one that stands out from the row's
/// background, read at its left end where no label is written.
bool rowHoldsText(const QImage& image, int row)
{
    const QColor background = image.pixelColor(1, row);
    for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, row);
        const int difference = std::abs(pixel.red() - background.red()) + std::abs(pixel.green() - background.green())
                               + std::abs(pixel.blue() - background.blue());
        if (difference > 90)
            return true;
    }
    return false;
}

class SpectrumStripLabels : public MainScreenFixture, public ::testing::WithParamInterface<StripLabelsCase> {
protected:
    void SetUp() override
    {
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
        MainScreenFixture::SetUp();
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
        for (int pass = 0; pass < 4; ++pass)  // layout passes ask for one another
            QCoreApplication::sendPostedEvents();
    }
};

TEST_P(SpectrumStripLabels, TheFrequencyLabelsAreWholeInsideTheStrip)
{
    MainScreenView* scene = screen->scene();
    const snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    ASSERT_EQ(spectrum.parentWidget(), scene->btnStopStart);
    ASSERT_EQ(window->size(), DeviceProfile::current().mainScreenBounds().toSize());

    // What of the strip the window shows: the spectrum as far as its host lets it be seen.
    const QRect host(scene->btnStopStart->mapTo(window.get(), QPoint(0, 0)), scene->btnStopStart->size());
    const QRect strip(spectrum.mapTo(window.get(), QPoint(0, 0)), spectrum.size());
    const QRect shown = host.intersected(strip);
    ASSERT_FALSE(shown.isEmpty());

    QImage grab = window->grab().toImage();
    grab.setDevicePixelRatio(1);
    grab = grab.scaled(window->size());
    const QImage shownStrip = grab.copy(shown);
    const QString name = QStringLiteral("strip-labels-%1-%2.png")
                             .arg(QString::fromLatin1(GetParam().preset).replace(' ', '_'), QString::fromLatin1(GetParam().scheme));
    shownStrip.save(ScreenTestSupport::grabPath(name));

    // Rows of text in the label band, in the shown strip's rows.
    const int bandTop = strip.bottom() + 1 - kStripLabelBand - shown.top();
    QList<int> textRows;
    for (int row = std::max(0, bandTop); row < shownStrip.height(); ++row)
        if (rowHoldsText(shownStrip, row))
            textRows.append(row);
    ASSERT_FALSE(textRows.isEmpty()) << "the strip shows its frequencies";
    EXPECT_LT(textRows.last(), shownStrip.height() - 1) << "the labels are cut off at the strip's bottom edge";
    EXPECT_GE(textRows.size(), 6) << "the labels' text rows are whole";
}

INSTANTIATE_TEST_SUITE_P(Sizes, SpectrumStripLabels,
                         ::testing::Values(StripLabelsCase{"iPad Pro 11", "default"}, StripLabelsCase{"iPad Pro 11", "whiteScheme"},
                                           StripLabelsCase{"iPhone 12", "default"}, StripLabelsCase{"iPhone 12", "whiteScheme"},
                                           StripLabelsCase{"iPhone 8", "default"}));

}  // namespace
