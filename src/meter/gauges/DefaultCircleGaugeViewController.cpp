/*
 * Drives the default circle gauge by picking indents and font sizes for the current screen,
 * styling the scene's six labels, and feeding each batch of readings to the labels and the circle.
 * setupForParentViewController must run once the scene is loaded, because every outlet goes
 * through scene(). It registers this controller as the circle's delegate, so the circle's resetMax
 * and resetMin calls arrive here and pass on to resetMaximum and resetMinimum. sendMeasurements
 * changes each part only when the readings it needs are present.
 */
#include "meter/gauges/DefaultCircleGaugeViewController.h"

#include <optional>

#include "platform/device/DeviceProfile.h"
#include "engine/recorder/MeterReadings.h"
#include "meter/gauges/DefaultCircleGaugeSceneView.h"
#include "meter/gauges/ElapsedTime.h"
#include "platform/foundation/Localization.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

struct DefaultCircleIndents {
    double top;
    double bottom;
};

// Top and bottom adjustments go to fitCircleFrameToDevice. Any screen type not listed gets zero
// for both.
DefaultCircleIndents defaultCircleIndentAdjustment(ScreenType type)
{
    switch (type) {
    case ScreenType::iPhones_6_6s_7_8: return {6, -10};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {0, -8};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_12_mini: return {37, -10};
    case ScreenType::iPhone_XR_11: return {49, 8};
    default: return {0, 0};
    }
}

struct DefaultCircleFontSizes {
    double readings;
    double centre;
    double centreTitle;
    double titles;
};

// On a tablet the screen type is ignored, because the tablet check returns before the switch.
DefaultCircleFontSizes defaultCircleFontSizes(const DeviceProfile& device)
{
    if (device.iPad())
        return {40, 250, 28, 18};
    switch (device.screenType()) {
    case ScreenType::iPhones_5_5s_5c_SE: return {25, 100, 14, 14};
    case ScreenType::iPhones_6_6s_7_8: return {25, 118, 14, 14};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {25, 130, 17, 16};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_12_Pro:
    case ScreenType::iPhone_12_mini: return {25, 112, 14, 15};
    case ScreenType::iPhone_XR_11: return {31, 130, 14, 15};
    case ScreenType::iPhone_XSMax_ProMax:
    case ScreenType::iPhone_12_ProMax: return {25, 118, 14, 12};
    default: return {25, 95, 12, 12};
    }
}

}  // namespace

DefaultCircleGaugeViewController::DefaultCircleGaugeViewController(QObject* parent) : CircleGaugeViewController(parent) {}

void DefaultCircleGaugeViewController::loadView()
{
    setSceneView(new DefaultCircleGaugeSceneView());
}

DefaultCircleGaugeSceneView* DefaultCircleGaugeViewController::scene() const
{
    return sceneAs<DefaultCircleGaugeSceneView>();
}

void DefaultCircleGaugeViewController::setupForParentViewController()
{
    // The delegate must be set before the user can tap the maximum or minimum on the circle, or
    // the resets go nowhere.
    circleLoaderView()->setDelegate(this);
    const DefaultCircleIndents indents = defaultCircleIndentAdjustment(DeviceProfile::current().screenType());
    fitCircleFrameToDevice(indents.top, indents.bottom);
    RefreshColorScheme::setBackgroundColor(circleLoaderView(), PaletteColor::named(QStringLiteral("DarkBackgroundColor")));
    lblAvgTitle()->setText(Localization::localizedString(QStringLiteral("AVG")));
    // Both column titles are set here because configureLabels leaves their text untouched
    // (nullopt) and only restyles them.
    lblTimeTitle()->setText(Localization::localizedString(QStringLiteral("main_screen.gauge.default.time")));
    // configureLabels sets this same title again, so running configureLabels after setupWeighting
    // replaces the weighting name with this title.
    lblCenterTitle()->setText(Localization::localizedString(QStringLiteral("PEAK")));
    configureLabels();
}

void DefaultCircleGaugeViewController::configureLabels()
{
    const DefaultCircleFontSizes sizes = defaultCircleFontSizes(DeviceProfile::current());
    const QFont titles = AppFonts::namedFont(QStringLiteral("Gotham-Book"), sizes.titles);
    const QFont centreTitle = AppFonts::namedFont(QStringLiteral("Gotham-Book"), sizes.centreTitle);
    const QFont readings = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Roman"), sizes.readings);
    const QFont centre = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-UltraLight"), sizes.centre);
    const PaletteColor brandRed = PaletteColor::named(QStringLiteral("brandRed"));
    const PaletteColor bodyText = PaletteColor::named(QStringLiteral("bodyTextColor"));
    const struct {
        Label* label;
        QFont font;
        std::optional<QString> text;  // nothing: keeps the text set before
        PaletteColor color;
    } styles[] = {
        {lblAvgTitle(), titles, std::nullopt, brandRed},
        {lblTimeTitle(), titles, std::nullopt, brandRed},
        {lblCenterTitle(), centreTitle, Localization::localizedString(QStringLiteral("PEAK")), bodyText},
        {lblCenter(), centre, QStringLiteral("0"), bodyText},
        {lblAvg(), readings, QStringLiteral("0"), bodyText},
        {lblTime(), readings, QStringLiteral("0"), bodyText},
    };
    // Styling comes first for every label, and the text is replaced only where the table provides
    // one.
    for (const auto& style : styles) {
        styleLabel(style.label, style.font, style.color);
        if (style.text)
            style.label->setText(*style.text);
    }
}

void DefaultCircleGaugeViewController::setupScheme(bool isDefaultScheme)
{
    showSchemeOnCircle(circleLoaderView(), isDefaultScheme);
}

void DefaultCircleGaugeViewController::setupWeighting(const QString& weighting)
{
    lblCenterTitle()->setText(weighting);
}

void DefaultCircleGaugeViewController::sendMeasurements(const QVariantMap& readings, double timeStamp)
{
    // A batch without a numeric peak leaves the level text and the arcs at their last values. A
    // negative peak is clamped to zero before the division.
    if (const auto peak = MeterReadings::wholeValue(readings, MeterReadings::kPeak)) {
        lblCenter()->setText(QString::number(*peak));
        circleLoaderView()->updateDbStrokeEnd(std::max<qint64>(*peak, 0) / kFullScaleDb);
    }
    const auto max = MeterReadings::wholeValue(readings, MeterReadings::kMax);
    const auto min = MeterReadings::wholeValue(readings, MeterReadings::kMin);
    // The circle's maximum and minimum marks move only when both numbers are present in the same
    // batch.
    if (max && min)
        circleLoaderView()->updateMax(*max, *min);
    // The average is shown relative to the maximum, so a batch without a maximum leaves the
    // average text as it was.
    if (const auto avg = MeterReadings::wholeValue(readings, MeterReadings::kAvg); avg && max)
        lblAvg()->setText(GaugeStatistic::text(*avg, *max));
    // The time is rewritten on every batch. For example, 3725 seconds shows as "02:05".
    lblTime()->setText(formatElapsedTime(timeStamp));
}

void DefaultCircleGaugeViewController::resetMax()
{
    resetMaximum();
}

void DefaultCircleGaugeViewController::resetMin()
{
    resetMinimum();
}

Label* DefaultCircleGaugeViewController::lblAvgTitle() const { return scene()->lblAvgTitle; }
Label* DefaultCircleGaugeViewController::lblAvg() const { return scene()->lblAvg; }
Label* DefaultCircleGaugeViewController::lblCenterTitle() const { return scene()->lblCenterTitle; }
Label* DefaultCircleGaugeViewController::lblCenter() const { return scene()->lblCenter; }
Label* DefaultCircleGaugeViewController::lblTimeTitle() const { return scene()->lblTimeTitle; }
Label* DefaultCircleGaugeViewController::lblTime() const { return scene()->lblTime; }
// Every outlet dereferences scene(), so none of them is valid before loadView has set the scene
// view.
DefaultCircleGaugeView* DefaultCircleGaugeViewController::circleLoaderView() const { return scene()->circleLoaderView; }
