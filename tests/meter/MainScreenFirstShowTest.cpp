#include <gtest/gtest.h>

#include "support/AppTestSupport.h"
#include "meter/MainScreenButton.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "ui/Label.h"
#include "MainScreenFixture.h"

namespace {

class MainScreenFirstShowTest : public MainScreenFixture {
protected:
    /// The side of `button`'s picture as it is drawn, points.
    static int shownImageSide(const MainScreenButton* button)
    {
        return qRound(button->image().deviceIndependentSize().height());
    }

    CircleLoaderGaugeViewController* circleGauge() const
    {
        return dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    }
};

TEST_F(MainScreenFirstShowTest, ButtonPicturesFitTheButtonsFromTheFirstShowAndAfterEveryResize)
{
    MainScreenButton* play = screen->btnPlay();
    ASSERT_GT(play->height(), 40) << "the layout gives the start button its size";
    EXPECT_EQ(shownImageSide(play), play->height()) << "the start button's picture fills the button";
    for (MainScreenButton* small : {screen->btnRecords(), screen->btnSaveRecord()})
        EXPECT_EQ(shownImageSide(small), small->imageSide());

    play->resize(play->width() + 30, play->height() + 30);
    EXPECT_EQ(shownImageSide(play), play->height()) << "a new size draws the picture again";
    play->setSelected(true);
    EXPECT_EQ(shownImageSide(play), play->height()) << "the stop picture has the same size";
}

TEST_F(MainScreenFirstShowTest, MaximumShowsNoNumberBeforeTheFirstReadingAndNeverZero)
{
    ASSERT_NE(circleGauge(), nullptr);
    EXPECT_EQ(circleGauge()->lblMax()->text(), QStringLiteral("--")) << "before measuring";
    startMeasuring();
    // Before the first reading is counted the statistics hold their starting values.
    MainScreenState::shared().measuringTimer->stop();
    snmRecorder::sharedInstance().resetLocalValues();
    circleGauge()->sendMeasurements(snmRecorder::sharedInstance().getReadings(), 0);
    for (Label* statistic : {circleGauge()->lblMax(), circleGauge()->lblAvg(), circleGauge()->lblMin()})
        EXPECT_EQ(statistic->text(), QStringLiteral("--")) << "no number before the first reading, not 0 or 120";
    setLevel(64);
    screen->measureDB();
    EXPECT_EQ(circleGauge()->lblCenter()->text(), QStringLiteral("64"));
    EXPECT_EQ(circleGauge()->lblMax()->text(), QStringLiteral("64")) << "the first reading is the maximum, never 0";
    EXPECT_EQ(circleGauge()->lblAvg()->text(), QStringLiteral("64"));
    EXPECT_EQ(circleGauge()->lblMin()->text(), QStringLiteral("64"));

    setLevel(70);
    for (int tick = 0; tick < 3; ++tick)
        screen->measureDB();
    EXPECT_EQ(circleGauge()->lblMax()->text(), QStringLiteral("70")) << "louder readings raise the maximum";
}

}  // namespace
