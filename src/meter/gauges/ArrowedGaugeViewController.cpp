/*
 * Configures the arrowed gauge scene for the device and feeds it readings.
 * setupForParentViewController takes insets and fonts from a per-screen table and writes them into
 * the scene's constants. setupScheme colours the readings. sendMeasurements turns each reading map
 * into the needle position, the arc marks and the label texts. The outlet accessors forward to the
 * scene that loadView installs.
 */
#include "meter/gauges/ArrowedGaugeViewController.h"

#include "platform/device/DeviceProfile.h"
#include "engine/recorder/MeterReadings.h"
#include "meter/gauges/ArrowedGaugeSceneView.h"
#include "ui/gauges/ArrowedGaugeView.h"
#include "platform/foundation/Localization.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

// Per-screen tuning. The first three fields go to the scene's inset constants; the last two are
// point sizes of the value fonts and the current-level font.
struct ArrowedLayout {
    double topGaugeInset;
    double verticalTextInset;
    double textBlockVerticalInset;
    double valueFont;
    double currentFont;
};

ArrowedLayout arrowedLayout(ScreenType type)
{
    switch (type) {
    case ScreenType::iPhones_5_5s_5c_SE: return {0, 40, 30, 28, 76};
    case ScreenType::iPhones_6_6s_7_8:
    case ScreenType::iPhones_6Plus_6sPlus_7Plus_8Plus: return {10, 46, 30, 31, 86};
    case ScreenType::iPhones_11Pro_X_XS:
    case ScreenType::iPhone_XR_11:
    case ScreenType::iPhone_XSMax_ProMax:
    case ScreenType::iPhone_12_Pro:
    case ScreenType::iPhone_12_ProMax:
    case ScreenType::iPhone_12_mini: return {48, 54, 40, 34, 96};
    // Unlisted screen types get the insets the scene starts with (20, 20, 10) and the largest
    // fonts.
    default: return {20, 20, 10, 34, 96};
    }
}

}  // namespace

ArrowedGaugeViewController::ArrowedGaugeViewController(QObject* parent) : GaugeViewController(parent) {}

void ArrowedGaugeViewController::loadView()
{
    setSceneView(new ArrowedGaugeSceneView());
}

ArrowedGaugeSceneView* ArrowedGaugeViewController::scene() const { return sceneAs<ArrowedGaugeSceneView>(); }

void ArrowedGaugeViewController::setupForParentViewController()
{
    const DeviceProfile& device = DeviceProfile::current();
    ArrowedLayout layout = arrowedLayout(device.screenType());
    // Tablets widen the side margins and replace the three insets, but keep the fonts chosen by
    // screen type.
    if (device.iPad()) {
        lcGaugeViewTrailing().setConstant(90);
        lcGaugeViewLeading().setConstant(90);
        lcTextBlockTrailing().setConstant(170);
        lcTextBlockLeading().setConstant(170);
        layout.topGaugeInset = 48;
        layout.verticalTextInset = 54;
        layout.textBlockVerticalInset = 40;
    }
    lblAvgTitle()->setText(Localization::localizedString(QStringLiteral("AVG")));
    lblMaxTitle()->setText(Localization::localizedString(QStringLiteral("MAX")));
    // The titles are hidden from accessibility. The readings are given accessibility keys in
    // sendMeasurements.
    lblAvgTitle()->setProperty("accessibilityHidden", true);
    lblMaxTitle()->setProperty("accessibilityHidden", true);
    lblCurrent()->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Thin"), layout.currentFont));
    lblAvg()->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Light"), layout.valueFont));
    lblMax()->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Light"), layout.valueFont));
    lcTopGaugeInset().setConstant(layout.topGaugeInset);
    lcVerticalTextInset().setConstant(layout.verticalTextInset);
    lcTextBlockVerticalInset().setConstant(layout.textBlockVerticalInset);
}

void ArrowedGaugeViewController::setupScheme(bool)
{
    // Only the three readings are recoloured here; the titles and the time keep the colours the
    // scene set.
    showSchemeBackground(gaugeView());
    for (Label* reading : {lblCurrent(), lblMax(), lblAvg()})
        reading->setTextColor(ColorPalette::detailsText());
}

void ArrowedGaugeViewController::sendMeasurements(const QVariantMap& readings, double timeStamp)
{
    const auto max = MeterReadings::wholeValue(readings, MeterReadings::kMax);
    const auto min = MeterReadings::wholeValue(readings, MeterReadings::kMin);
    const auto avg = MeterReadings::wholeValue(readings, MeterReadings::kAvg);
    const auto peak = MeterReadings::wholeValue(readings, MeterReadings::kPeak);
    // wholeValue yields an optional per key. If any one of the four readings is missing, the
    // needle, marks and texts are skipped for this update, but the elapsed time is still shown.
    if (max && min && avg && peak) {
        // Single precision, as the scale's own arithmetic: 0 dB reads -0.1818..., 20 dB falls on 0.
        const double fraction = *peak < 0 ? 0.0 : double((float(*peak) - 20.0f) / 110.0f);
        gaugeView()->updatePercentage(fraction);
        gaugeView()->updateMinMaxAvg(double(*min), double(*max), double(*avg));
        showMaximum(lblMax(), *max, QStringLiteral("MAX"));
        showReading(lblCurrent(), *peak, QStringLiteral("main.accessibility.peak"));
        showStatistic(lblAvg(), *avg, *max, QStringLiteral("main.accessibility.average"));
    }
    showElapsedTime(lblTime(), timeStamp);
}

// Each outlet reads the scene through sceneAs, so the outlets are meaningful only after loadView
// has installed an ArrowedGaugeSceneView.
ArrowedGaugeView* ArrowedGaugeViewController::gaugeView() const { return scene()->gaugeView; }
Label* ArrowedGaugeViewController::lblAvgTitle() const { return scene()->lblAvgTitle; }
Label* ArrowedGaugeViewController::lblMaxTitle() const { return scene()->lblMaxTitle; }
Label* ArrowedGaugeViewController::lblAvg() const { return scene()->lblAvg; }
Label* ArrowedGaugeViewController::lblMax() const { return scene()->lblMax; }
Label* ArrowedGaugeViewController::lblCurrent() const { return scene()->lblCurrent; }
Label* ArrowedGaugeViewController::lblTime() const { return scene()->lblTime; }
LayoutConstraint& ArrowedGaugeViewController::lcTopGaugeInset() const { return scene()->lcTopGaugeInset; }
LayoutConstraint& ArrowedGaugeViewController::lcVerticalTextInset() const { return scene()->lcVerticalTextInset; }
LayoutConstraint& ArrowedGaugeViewController::lcTextBlockVerticalInset() const { return scene()->lcTextBlockVerticalInset; }
LayoutConstraint& ArrowedGaugeViewController::lcGaugeViewTrailing() const { return scene()->lcGaugeViewTrailing; }
LayoutConstraint& ArrowedGaugeViewController::lcGaugeViewLeading() const { return scene()->lcGaugeViewLeading; }
LayoutConstraint& ArrowedGaugeViewController::lcTextBlockTrailing() const { return scene()->lcTextBlockTrailing; }
LayoutConstraint& ArrowedGaugeViewController::lcTextBlockLeading() const { return scene()->lcTextBlockLeading; }
