/*
 * Drives the circle-loader gauge by choosing indents and font sizes for the current screen,
 * styling the scene's nine labels, and pushing each batch of readings into the labels and the
 * circle. setupForParentViewController must run once the scene is loaded, because every outlet
 * getter reaches the labels through scene(). It adjusts the layout constants, colours the circle
 * and then calls configureLabels. After that, sendMeasurements refreshes only the parts whose
 * readings are present, while the elapsed time changes on every call.
 */
#include "meter/gauges/CircleLoaderGaugeViewController.h"

#include "platform/device/DeviceProfile.h"
#include "engine/recorder/MeterReadings.h"
#include "meter/gauges/CircleLoaderGaugeView.h"
#include "ui/gauges/SSCircleLoaderView.h"
#include "platform/foundation/Localization.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

// betweenTopAndMaxAvg is optional: nullopt keeps the scene's own gap above the readings row, while
// the two indents are always passed to fitCircleFrameToDevice.
struct IndentAdjustment {
    std::optional<double> betweenTopAndMaxAvg;
    double topIndent;
    double bottomIndent;
};

// Screen types that are not listed get no row change and zero indents.
IndentAdjustment indentAdjustment(ScreenType type)
{
    // Screen types that share a case share one adjustment, so changing one of those values changes
    // it for every type in that group.
    switch (type) {
    case ScreenType::iPhones_5_5s_5c_SE: return {15, 6, -18};
    case ScreenType::iPhones_6_6s_7_8: return {25, 2, -36};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {27, 12, -8};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_12_Pro:
    case ScreenType::iPhone_12_mini: return {40, 46, -20};
    case ScreenType::iPhone_XR_11:
    case ScreenType::iPhone_XSMax_ProMax:
    case ScreenType::iPhone_12_ProMax: return {std::nullopt, 50, 8};
    default: return {std::nullopt, 0, 0};
    }
}

struct FontSizes {
    double readings;
    double centre;
    double centreTitle;
    double titles;
    double time;
};

// The tablet check runs before the switch, so on a tablet the screen type plays no part in the
// font sizes.
FontSizes fontSizes(const DeviceProfile& device)
{
    if (device.iPad())
        return {44, 250, 28, 18, 26};
    switch (device.screenType()) {
    case ScreenType::iPhones_5_5s_5c_SE: return {29, 110, 12, 13, 22};
    case ScreenType::iPhones_6_6s_7_8: return {29, 108, 14, 14, 22};
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {29, 115, 17, 16, 22};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_12_Pro:
    case ScreenType::iPhone_12_mini: return {29, 112, 14, 15, 22};
    case ScreenType::iPhone_XR_11:
    case ScreenType::iPhone_XSMax_ProMax:
    case ScreenType::iPhone_12_ProMax: return {35, 130, 14, 15, 22};
    default: return {29, 95, 12, 12, 22};
    }
}

// Stores the value as the dynamic property "accessibilityHidden". Only the three column titles get
// true here; every other label gets false.
void hideFromAccessibility(Label* label, bool hidden)
{
    label->setProperty("accessibilityHidden", hidden);
}

}  // namespace

CircleLoaderGaugeViewController::CircleLoaderGaugeViewController(QObject* parent) : CircleGaugeViewController(parent) {}

void CircleLoaderGaugeViewController::loadView()
{
    setSceneView(new CircleLoaderGaugeView());
}

CircleLoaderGaugeView* CircleLoaderGaugeViewController::scene() const { return sceneAs<CircleLoaderGaugeView>(); }

void CircleLoaderGaugeViewController::setupForParentViewController()
{
    const IndentAdjustment adjustment = indentAdjustment(DeviceProfile::current().screenType());
    // Only adjustments that carry a row gap overwrite lcBetweenTopAndMaxAvg; the others leave the
    // scene's default in place.
    if (adjustment.betweenTopAndMaxAvg)
        lcBetweenTopAndMaxAvg().setConstant(*adjustment.betweenTopAndMaxAvg);
    fitCircleFrameToDevice(adjustment.topIndent, adjustment.bottomIndent);
    RefreshColorScheme::setBackgroundColor(circleLoaderView(), PaletteColor::named(QStringLiteral("DarkBackgroundColor")));
    lblAvgTitle()->setText(Localization::localizedString(QStringLiteral("AVG")));
    lblCenterTitle()->setText(Localization::localizedString(QStringLiteral("PEAK")));
    // This runs after the title texts are set above, and configureLabels sets label texts of its
    // own, so its table decides what the labels finally show.
    configureLabels();
}

void CircleLoaderGaugeViewController::configureLabels()
{
    // All fonts are built once per call from the table for the current device and then shared by
    // the labels in the table below.
    const FontSizes sizes = fontSizes(DeviceProfile::current());
    const QFont titles = AppFonts::namedFont(QStringLiteral("Gotham-Book"), sizes.titles);
    const QFont readings = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-Bold"), sizes.readings);
    const QFont centre = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-UltraLight"), sizes.centre);
    const QFont time = AppFonts::namedFont(QStringLiteral("HelveticaNeueCyr-UltraLight"), sizes.time);
    const QFont centreTitle = AppFonts::namedFont(QStringLiteral("Gotham-Book"), sizes.centreTitle);
    const PaletteColor brandRed = PaletteColor::named(QStringLiteral("brandRed"));
    const PaletteColor bodyText = PaletteColor::named(QStringLiteral("bodyTextColor"));

    const struct {
        Label* label;
        QFont font;
        QString text;
        PaletteColor color;
        bool hidden;
    } styles[] = {
        {lblAvgTitle(), titles, Localization::localizedString(QStringLiteral("AVG")), brandRed, true},
        {lblMaxTitle(), titles, Localization::localizedString(QStringLiteral("MAX")), brandRed, true},
        {lblMinTitle(), titles, Localization::localizedString(QStringLiteral("MIN")), brandRed, true},
        {lblCenterTitle(), centreTitle, QString(), brandRed, false},
        {lblCenter(), centre, QStringLiteral("0"), bodyText, false},
        {lblAvg(), readings, QStringLiteral("0"), brandRed, false},
        {lblMax(), readings, QString::fromLatin1(GaugeStatistic::kNoValueText), brandRed, false},
        {lblMin(), readings, QStringLiteral("0"), brandRed, false},
        {lblTime(), time, QStringLiteral("0"), bodyText, false},
    };
    // Each label gets its font and colour through styleLabel first, then its text, then its
    // accessibility flag.
    for (const auto& style : styles) {
        styleLabel(style.label, style.font, style.color);
        style.label->setText(style.text);
        hideFromAccessibility(style.label, style.hidden);
    }
}

void CircleLoaderGaugeViewController::setupScheme(bool isDefaultScheme)
{
    showSchemeOnCircle(circleLoaderView(), isDefaultScheme);
}

void CircleLoaderGaugeViewController::setupWeighting(const QString& weighting)
{
    lblCenterTitle()->setText(weighting);
}

bool CircleLoaderGaugeViewController::showReadingOf(const QVariantMap& readings, const QString& key, Label* label,
                                                    const QString& accessibilityKey, int* value)
{
    // A key that is missing or does not hold a number gives nullopt, so the label and *value stay
    // as they were.
    const std::optional<qint64> whole = MeterReadings::wholeValue(readings, key);
    if (!whole)
        return false;
    showReading(label, *whole, accessibilityKey);
    // The caller may pass nullptr when it only needs the label updated.
    if (value)
        *value = static_cast<int>(*whole);
    return true;
}

void CircleLoaderGaugeViewController::sendMeasurements(const QVariantMap& readings, double timeStamp)
{
    // The maximum is read first because the minimum and the average are both shown relative to it.
    // Without a maximum, neither of them changes in this batch.
    const std::optional<qint64> max = MeterReadings::wholeValue(readings, MeterReadings::kMax);
    if (max)
        showMaximum(lblMax(), *max, QStringLiteral("main.accessibility.max"));
    if (const std::optional<qint64> min = MeterReadings::wholeValue(readings, MeterReadings::kMin); min && max)
        showStatistic(lblMin(), *min, *max, QStringLiteral("main.accessibility.min"));
    int peak = 0;
    // The arcs move only when a peak arrives. A negative peak is clamped to zero before it is
    // divided by kFullScaleDb.
    if (showReadingOf(readings, MeterReadings::kPeak, lblCenter(), QStringLiteral("main.accessibility.peak"), &peak))
        circleLoaderView()->updateDbStrokeEnd(std::max(peak, 0) / kFullScaleDb);
    if (const std::optional<qint64> avg = MeterReadings::wholeValue(readings, MeterReadings::kAvg); avg && max)
        showStatistic(lblAvg(), *avg, *max, QStringLiteral("main.accessibility.average"));
    // The time label is rewritten on every batch, even when the batch holds no readings.
    showElapsedTime(lblTime(), timeStamp);
}

// Each outlet dereferences scene(), so calling one before loadView has set the scene view is not
// valid.
Label* CircleLoaderGaugeViewController::lblAvgTitle() const { return scene()->lblAvgTitle; }
Label* CircleLoaderGaugeViewController::lblAvg() const { return scene()->lblAvg; }
Label* CircleLoaderGaugeViewController::lblMaxTitle() const { return scene()->lblMaxTitle; }
Label* CircleLoaderGaugeViewController::lblMax() const { return scene()->lblMax; }
Label* CircleLoaderGaugeViewController::lblMinTitle() const { return scene()->lblMinTitle; }
Label* CircleLoaderGaugeViewController::lblMin() const { return scene()->lblMin; }
Label* CircleLoaderGaugeViewController::lblCenterTitle() const { return scene()->lblCenterTitle; }
Label* CircleLoaderGaugeViewController::lblCenter() const { return scene()->lblCenter; }
Label* CircleLoaderGaugeViewController::lblTime() const { return scene()->lblTime; }
SSCircleLoaderView* CircleLoaderGaugeViewController::circleLoaderView() const { return scene()->circleLoaderView; }
