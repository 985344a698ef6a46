/*
 * Checks the main screen's layout and look across device presets and colour schemes. A
 * parameterised grab test sets a preset before the fixture builds the screen and applies a scheme
 * afterwards. It then drives a short measurement, checks that every major part lies inside the
 * window and saves a PNG. Table-driven tests compare the per-device layout constants. Fixture
 * tests check the spectrum strip's hairlines and parenting, the hidden-spectrum round trip, scheme
 * switching on a live screen and the home button's accessible name.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>

#include "meter/MainScreenButton.h"
#include "meter/MainScreenDeviceClass.h"
#include "meter/MainScreenView.h"
#include "meter/SpectrumStripSeparator.h"
#include "shell/snmNavigationTabBar.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/Localization.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/StyledViews.h"
#include "MainScreenFixture.h"

namespace {

struct GrabCase {
    const char* preset;
    const char* scheme;
};

class MainScreenGrabTest : public MainScreenFixture, public ::testing::WithParamInterface<GrabCase> {
protected:
    void SetUp() override
    {
        // The preset must be current before MainScreenFixture::SetUp builds the screen, so the
        // layout is computed for that device; the scheme is set only afterwards, so it is applied
        // to a screen that already exists.
        DeviceProfile::setCurrent(DeviceProfile::preset(QString::fromLatin1(GetParam().preset)));
        MainScreenFixture::SetUp();
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(GetParam().scheme));
    }
};

TEST_P(MainScreenGrabTest, MeasuringScreenIsLaidOutInsideTheWindow)
{
    // The recorder becomes active only after the start, so the test waits for it before feeding
    // any level.
    screen->startStopMeasurements();  // the user's start
    ASSERT_TRUE(TestSupport::waitUntil([] { return snmRecorder::sharedInstance().isActive(); }));
    // Four ticks at a fixed level of 72, each after advancing the fixture's clock by 19, give the
    // gauge readings to show; the final spin lets pending layout and repaint events run before
    // geometry is read.
    setLevel(72);
    for (int tick = 0; tick < 4; ++tick) {
        advanceClock(19);
        screen->measureDB();
    }
    TestSupport::spin(50);

    MainScreenView* scene = screen->scene();
    const QRect screenRect = window->rect();
    // These widgets sit at different depths of the scene, so each frame is mapped to window
    // coordinates before the containment check; the class name and origin in the failure message
    // identify the part that spills out.
    const QList<QWidget*> parts{scene->vGaugeContainer, scene->weightningViewBackground, scene->mainTextViewBackground,
                                scene->btnStopStart, scene->btnPlay, scene->btnRecords, scene->btnSaveRecord,
                                scene->animationTabBar};
    for (QWidget* part : parts) {
        const QRect frame(part->mapTo(window.get(), QPoint(0, 0)), part->size());
        EXPECT_TRUE(screenRect.contains(frame)) << part->metaObject()->className() << " " << frame.x() << "," << frame.y();
    }
    // The expected order from top to bottom is start/stop block, play button, tab bar; strict
    // less-than also rules out shared edges.
    EXPECT_LT(scene->btnStopStart->geometry().bottom(), scene->btnPlay->geometry().top());
    EXPECT_LT(scene->btnPlay->geometry().bottom(), scene->animationTabBar->geometry().top());
    EXPECT_GT(scene->vGaugeContainer->height(), scene->btnStopStart->height());
    // The grab expects the circle loader gauge; its view must fill the container exactly and its
    // centre label must show the level of 72 fed above.
    auto* gauge = dynamic_cast<CircleLoaderGaugeViewController*>(screen->gaugeViewController());
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->view()->size(), scene->vGaugeContainer->size());
    EXPECT_EQ(gauge->lblCenter()->text(), QStringLiteral("72"));
    // After the start, the play button is in its selected state.
    EXPECT_TRUE(screen->btnPlay()->isSelected());

    // Grabs go to a grabs folder next to the test binary's directory, and spaces in the preset
    // become underscores, so a preset "A B" with scheme "default" is saved as
    // main-A_B-default.png.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    const QString name = QStringLiteral("main-%1-%2.png").arg(QString::fromLatin1(GetParam().preset).replace(' ', '_'),
                                                            QString::fromLatin1(GetParam().scheme));
    EXPECT_TRUE(window->grab().save(folder + '/' + name));
}

// Two presets times two schemes give four grabs.
INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, MainScreenGrabTest,
                         ::testing::Values(GrabCase{"iPhone 12", "default"}, GrabCase{"iPhone 12", "whiteScheme"},
                                           GrabCase{"iPhone 8", "default"}, GrabCase{"iPhone 8", "whiteScheme"}));

// One row of expected layout values per device preset; the doubles are compared with
// EXPECT_DOUBLE_EQ, so they must match to within a few ulps.
struct DeviceClassCase {
    const char* preset;
    MainScreenDeviceClass deviceClass;
    double scale;
    double buttonsBlockBottomIndent;
    double stripExtension;
};

class MainScreenDeviceClassTest : public ::testing::TestWithParam<DeviceClassCase> {};

TEST_P(MainScreenDeviceClassTest, ConstantsFollowTheDeviceClass)
{
    const DeviceProfile device = DeviceProfile::preset(QString::fromLatin1(GetParam().preset));
    EXPECT_EQ(MainScreenLayout::deviceClass(device), GetParam().deviceClass);
    const MainScreenLayoutConstants c = MainScreenLayout::constants(device);
    EXPECT_DOUBLE_EQ(c.layoutScaleFactor, GetParam().scale);
    EXPECT_DOUBLE_EQ(c.buttonsBlockBottomIndent, GetParam().buttonsBlockBottomIndent);
    EXPECT_DOUBLE_EQ(c.stripExtension, GetParam().stripExtension);
}

// double(…f) widens the float literal, which differs in its low bits from the plain double
// literal; matching it means the scale passes through float precision. Compact and Other keep a
// scale of 1.0 and a zero bottom indent; Plus shares NotchB's 1.29375 scale but uses an indent of
// 10 and an extension of 19.
INSTANTIATE_TEST_SUITE_P(
    Devices, MainScreenDeviceClassTest,
    ::testing::Values(DeviceClassCase{"iPhone 12", MainScreenDeviceClass::NotchA, double(1.1742f), 30, 18},
                      DeviceClassCase{"iPhone XR", MainScreenDeviceClass::NotchB, double(1.29375f), 30, 18},
                      DeviceClassCase{"iPhone 8 Plus", MainScreenDeviceClass::Plus, double(1.29375f), 10, 19},
                      DeviceClassCase{"iPhone 8", MainScreenDeviceClass::Standard, double(1.1742f), 16, 19},
                      DeviceClassCase{"iPhone SE", MainScreenDeviceClass::Compact, 1.0, 0, 10},
                      DeviceClassCase{"iPhone 4S", MainScreenDeviceClass::Other, 1.0, 0, 10},
                      DeviceClassCase{"iPad Pro 11", MainScreenDeviceClass::Pad, double(1.3f), 52, 10}));

// The second preset widens the side constraint from 65 to 75.
TEST(MainScreenSideConstantsTest, DynamicIslandWidensTheSideConstants)
{
    EXPECT_EQ(MainScreenLayout::constants(DeviceProfile::preset(QStringLiteral("iPhone 12"))).sideConstraint, 65);
    EXPECT_EQ(MainScreenLayout::constants(DeviceProfile::preset(QStringLiteral("iPhone 14 Pro"))).sideConstraint, 75);
}

class MainScreenLayoutTest : public MainScreenFixture {};

TEST_F(MainScreenLayoutTest, StandardPhoneGrowsTheMainButtonAndScalesTheStrip)
{
    // The preset is set before showMainScreen, so the layout constants are read for it.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone 8")));
    showMainScreen();
    MainScreenView* scene = screen->scene();
    // The strip height is 89 points times the preset's scale, 89 × 1.1742 ≈ 104.50; the main
    // button height is expected as 72 + 8, that is 80.
    EXPECT_DOUBLE_EQ(scene->lcSpectrumHeight.constant(), 89 * double(1.1742f));
    EXPECT_DOUBLE_EQ(scene->lcButtonsBlockBottomIndent.constant(), 16);
    EXPECT_DOUBLE_EQ(scene->lcBtnMainHeight.constant(), 72 + 8);
}

// The same btnRecords widget is queried before and after the switch, so its picture must change in
// place; under the white scheme the home-button stroke is expected to be visible.
TEST_F(MainScreenLayoutTest, SchemeSwitchSwapsButtonPicturesWithoutReloading)
{
    PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));
    const QImage dark = screen->btnRecords()->image().toImage();
    PBAppearance::appearance().setSchemeWithId(QStringLiteral("whiteScheme"));
    EXPECT_NE(screen->btnRecords()->image().toImage(), dark);
    EXPECT_TRUE(screen->scene()->vHomeButtonStroke->isVisibleTo(screen->view()));
}

TEST_F(MainScreenLayoutTest, TheSpectrumStripHasItsHairlinesAndNoAxisFrame)
{
    MainScreenView* scene = screen->scene();
    SpectrumStripSeparator* top = scene->topSpectrumOnePxView;
    SpectrumStripSeparator* bottom = scene->bottomSpectrumOnePxView;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(bottom, nullptr);
    // The top hairline is a child of the start/stop block, sits at its top edge and spans the
    // portrait screen width.
    EXPECT_EQ(top->parentWidget(), scene->btnStopStart);
    EXPECT_EQ(top->y(), 0);
    const double lift = MainScreenLayout::constants(DeviceProfile::current()).bottomSeparatorLift;
    // The bottom hairline sits one pixel above the strip's bottom, raised by bottomSeparatorLift
    // and rounded with lround: a strip of 104.5 with a lift of 0.5 gives lround(103.0) = 103.
    EXPECT_EQ(bottom->y(), int(std::lround(scene->spectrumStripHeight() - 1 - lift)));
    EXPECT_EQ(top->width(), MainScreenState::shared().portraitScreenWidth);
    // A widget's children list follows stacking order, with later entries drawn on top, so the
    // bottom hairline's index must exceed the spectrum's.
    const QList<QWidget*> onTop = scene->btnStopStart->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    EXPECT_GT(onTop.indexOf(bottom), onTop.indexOf(&snmSpectrum::sharedInstance())) << "the lines lie over the strip";
    // A fully transparent axis colour means the spectrum draws no axis frame.
    EXPECT_EQ(snmSpectrum::sharedInstance().axisColor().resolved().alpha(), 0);

    // Rendering into a transparent image captures only the separator's own painting, without
    // anything behind it.
    QImage line(top->size(), QImage::Format_ARGB32);
    line.fill(Qt::transparent);
    top->render(&line);
    EXPECT_GT(QColor(line.pixel(10, 0)).alpha(), 0) << "the line is drawn";
}

TEST_F(MainScreenLayoutTest, AHiddenSpectrumStaysInsideTheScreenAndComesBackAsPartOfIt)
{
    // Hiding keeps the spectrum parented, because a parentless widget would become a top-level
    // window when shown; showSpectrum must then put it back under the start/stop block.
    screen->hideSpectrum();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_FALSE(spectrum.isVisible());
    EXPECT_NE(spectrum.parentWidget(), nullptr);
    spectrum.show();  // what a later holder does
    EXPECT_FALSE(spectrum.isWindow()) << "a shown spectrum must not become a window of its own";
    screen->showSpectrum();
    EXPECT_EQ(spectrum.parentWidget(), screen->scene()->btnStopStart);
    EXPECT_TRUE(spectrum.isVisibleTo(screen->view()));
}

TEST_F(MainScreenLayoutTest, OnlyTheHomeButtonOfTheTabBarIsAnnouncedAsTheMeter)
{
    // The localized home string must be the accessible name of the home button only; the tab bar's
    // own name must differ from it.
    const QString meter = Localization::localizedString(QStringLiteral("main.accessibility.home"));
    EXPECT_EQ(screen->navigationTabBar()->btnHome()->accessibleName(), meter);
    EXPECT_NE(screen->navigationTabBar()->accessibleName(), meter) << "the bar itself is not the meter";
}

}  // namespace
