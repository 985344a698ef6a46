/*
 * Drives the divided round gauge. loadView() installs a RoundGaugeView,
 * setupForParentViewController() sizes and styles it for the current device, and
 * sendMeasurements() writes each tick's readings into its labels and ring. Every outlet accessor
 * reaches into the scene through scene(), so none may be called before loadView() has run.
 * Per-screen layout values come from a table keyed by ScreenType. The tap overrides show the
 * calibrated value at once, then hand the reset to the base class and its delegate.
 */
#include "meter/gauges/RoundGaugeViewController.h"

#include "platform/device/DeviceProfile.h"
#include "engine/recorder/RecorderWrapper.h"
#include "engine/recorder/MeterReadings.h"
#include "ui/gauges/DividedRoundGaugeView.h"
#include "meter/gauges/RoundGaugeView.h"
#include "platform/foundation/Localization.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

// One row of per-screen values, in order: the ring's top and bottom indents, the level's offset
// from the ring's centre, the time block's inset, the maximum column's inset (the minimum column
// takes its negation), and the title, value and centre font sizes.
struct RoundLayout {
    double topIndent;
    double bottomIndent;
    double bigValueInCenter;
    double bottomTextInset;
    double maxTitleInset;
    double titleFont;
    double valueFont;
    double centreFont;
};

RoundLayout roundLayout(ScreenType type)
{
    // Screen types that are not listed fall back to the default row.
    switch (type) {
    case ScreenType::iPhones_5_5s_5c_SE: return {-18, -44, 12, -24, -2, 14, 20, 90};
    case ScreenType::iPhones_6_6s_7_8: return {-7, -36, 12, -24, 0, 14, 20, 100};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {0, -8, 12, -24, 0, 16, 20, 130};
    case ScreenType::iPhones_11Pro_X_XS: return {8, -20, 12, -28, 18, 15, 20, 112};
    case ScreenType::iPhone_XR_11: return {24, 8, 10, -24, 12, 15, 20, 130};
    case ScreenType::iPhone_XSMax_ProMax: return {0, -8, 12, -36, 24, 12, 25, 95};
    case ScreenType::iPhone_12_Pro: return {8, -20, 12, -28, 18, 12, 25, 95};
    case ScreenType::iPhone_12_ProMax: return {0, -8, 12, -36, 24, 12, 25, 95};
    case ScreenType::iPhone_12_mini: return {8, -20, 12, -28, 18, 15, 20, 112};
    default: return {0, 0, 12, -24, 12, 12, 25, 95};
    }
}

}  // namespace

RoundGaugeViewController::RoundGaugeViewController(QObject* parent) : CircleGaugeViewController(parent) {}

void RoundGaugeViewController::loadView()
{
    setSceneView(new RoundGaugeView());
}

RoundGaugeView* RoundGaugeViewController::scene() const { return sceneAs<RoundGaugeView>(); }

void RoundGaugeViewController::setupForParentViewController()
{
    const DeviceProfile& device = DeviceProfile::current();
    // Devices for which DeviceProfile reports iPad() get row paddings of 24 here. Further down
    // they also get fixed font sizes of 18, 40 and 250 in place of the table's.
    if (device.iPad()) {
        lcValuesContainerLeading().setConstant(24);
        lcValuesContainerTrailing().setConstant(24);
    }
    const RoundLayout layout = roundLayout(device.screenType());
    fitCircleFrameToDevice(layout.topIndent, layout.bottomIndent);
    lcBigValueInCenter().setConstant(layout.bigValueInCenter);
    lcBottomTextInset().setConstant(layout.bottomTextInset);
    lcMaxTitleInset().setConstant(layout.maxTitleInset);
    // The minimum column's inset mirrors the maximum's. A table value of 18 sets the maximum inset
    // to 18 and the minimum inset to -18, which moves both columns 18 towards the middle.
    lcMinTitleInset().setConstant(-layout.maxTitleInset);
    RefreshColorScheme::setBackgroundColor(circleLoaderView(), PaletteColor::named(QStringLiteral("DarkBackgroundColor")));

    lblAvgTitle()->setText(Localization::localizedString(QStringLiteral("AVG")));
    lblMinTitle()->setText(Localization::localizedString(QStringLiteral("MIN")));
    lblMaxTitle()->setText(Localization::localizedString(QStringLiteral("MAX")));
    lblPeakTitle()->setText(Localization::localizedString(QStringLiteral("TIME")));
    if (device.iPad())
        styleLabels(18, 40, 250);
    else
        styleLabels(layout.titleFont, layout.valueFont, layout.centreFont);
}

// Title labels get the minor text colour and are hidden from accessibility through a dynamic
// property, so only the value labels carry spoken readings. The level label and the four value
// labels start at "0" until the first reading arrives.
void RoundGaugeViewController::styleLabels(double titleSize, double valueSize, double centreSize)
{
    const QFont title = AppFonts::namedFont(QStringLiteral("HelveticaNeue"), titleSize);
    const QFont value = AppFonts::namedFont(QStringLiteral("HelveticaNeue"), valueSize);
    const QFont centre = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-UltraLight"), centreSize);
    for (Label* t : {lblAvgTitle(), lblMinTitle(), lblMaxTitle(), lblPeakTitle()}) {
        styleLabel(t, title, PaletteColor::named(QStringLiteral("minorTextColor")));
        t->setProperty("accessibilityHidden", true);
    }
    const PaletteColor bodyText = PaletteColor::named(QStringLiteral("bodyTextColor"));
    styleLabel(lblCenter(), centre, bodyText);
    lblCenter()->setText(QStringLiteral("0"));
    for (Label* v : {lblAvg(), lblMin(), lblMax(), lblTime()}) {
        styleLabel(v, value, bodyText);
        v->setText(QStringLiteral("0"));
    }
}

void RoundGaugeViewController::setupScheme(bool)
{
    showSchemeBackground(circleLoaderView());
}

void RoundGaugeViewController::setupWeighting(const QString&) {}

void RoundGaugeViewController::sendMeasurements(const QVariantMap& readings, double timeStamp)
{
    const auto max = MeterReadings::wholeValue(readings, MeterReadings::kMax);
    const auto min = MeterReadings::wholeValue(readings, MeterReadings::kMin);
    const auto avg = MeterReadings::wholeValue(readings, MeterReadings::kAvg);
    const auto peak = MeterReadings::wholeValue(readings, MeterReadings::kPeak);
    // wholeValue() gives an empty optional for a reading it cannot use. If any of the four is
    // empty, no label and no ring change on this call.
    if (max && min && avg && peak) {
        showReading(lblCenter(), *peak, QStringLiteral("main.accessibility.peak"));
        // A negative peak empties the ring; otherwise the fraction is peak / kFullScaleDb, so a
        // peak of 60 fills 60 / kFullScaleDb of it.
        circleLoaderView()->setFraction(*peak < 0 ? 0.0 : double(*peak) / kFullScaleDb);
        // Minimum and average are given the maximum so that they follow GaugeStatistic's rule for
        // it: until the maximum counts as a reading, they show the no-value text as well.
        showStatistic(lblMin(), *min, *max, QStringLiteral("MIN"));
        showMaximum(lblMax(), *max, QStringLiteral("MAX"));
        showStatistic(lblAvg(), *avg, *max, QStringLiteral("main.accessibility.average"));
    }
    // The time is written on every call, also when the readings were unusable.
    showElapsedTime(lblTime(), timeStamp);
}

void RoundGaugeViewController::resetMaximum()
{
    // The label changes at once; the base action then tells the delegate, if there is one.
    lblMax()->setText(QString::number(RecorderWrapper::calibratedValue()));
    GaugeViewController::resetMaximum();
}

void RoundGaugeViewController::resetMinimum()
{
    lblMin()->setText(QString::number(RecorderWrapper::calibratedValue()));
    GaugeViewController::resetMinimum();
}

// Each outlet reads through scene(), which casts the root view installed in loadView(); called
// before that, there is no RoundGaugeView to read.
Label* RoundGaugeViewController::lblCenter() const { return scene()->lblCenter; }
Label* RoundGaugeViewController::lblPeakTitle() const { return scene()->lblPeakTitle; }
Label* RoundGaugeViewController::lblMinTitle() const { return scene()->lblMinTitle; }
Label* RoundGaugeViewController::lblMaxTitle() const { return scene()->lblMaxTitle; }
Label* RoundGaugeViewController::lblAvgTitle() const { return scene()->lblAvgTitle; }
Label* RoundGaugeViewController::lblAvg() const { return scene()->lblAvg; }
Label* RoundGaugeViewController::lblTime() const { return scene()->lblTime; }
Label* RoundGaugeViewController::lblMin() const { return scene()->lblMin; }
Label* RoundGaugeViewController::lblMax() const { return scene()->lblMax; }
DividedRoundGaugeView* RoundGaugeViewController::circleLoaderView() const { return scene()->circleLoaderView; }
LayoutConstraint& RoundGaugeViewController::lcBottomTextInset() const { return scene()->lcBottomTextInset; }
LayoutConstraint& RoundGaugeViewController::lcMinTitleInset() const { return scene()->lcMinTitleInset; }
LayoutConstraint& RoundGaugeViewController::lcMaxTitleInset() const { return scene()->lcMaxTitleInset; }
LayoutConstraint& RoundGaugeViewController::lcValuesContainerLeading() const { return scene()->lcValuesContainerLeading; }
LayoutConstraint& RoundGaugeViewController::lcValuesContainerTrailing() const { return scene()->lcValuesContainerTrailing; }
