// The main screen's gauge: choosing the style, embedding it and answering its taps.
#include <QLoggingCategory>

#include "services/AppSettingsState.h"
#include "services/Localised.h"
#include "services/RemoteFeatureFlags.h"
#include "engine/recorder/snmRecorder.h"
#include "meter/MainScreenView.h"
#include "meter/snmMainViewController.h"
#include "platform/views/ContentSizeCategory.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/ViewTools.h"
#include "shell/FeatureScreens.h"

Q_LOGGING_CATEGORY(lcMainGauge, "sonarium.main.gauge")

namespace {
const QString kGaugesStoryboard = QStringLiteral("Gauges");
const QString kCircleLoaderIdentifier = QStringLiteral("CircleLoaderGaugeViewController");

/// Whether the user's preferred text size is one of the accessibility sizes.
bool accessibilityTextSize()
{
    return isAccessibilityCategory(ContentSizeCategory::preferred());
}
}  // namespace

// Accessibility text sizes override every style. Traced: (3, false) gives the arrowed gauge; (3,
// true) and (4, false) give the accessibility gauge; (2, false) gives the round one; any other
// type, 0 and 1 included, gives the circle-loader.
QString snmMainViewController::gaugeIdentifier(qint64 mainGaugeType, bool accessibilitySize)
{
    if (accessibilitySize || mainGaugeType == 4)
        return QStringLiteral("AccessibilityGaugeViewController");
    if (mainGaugeType == 2)
        return QStringLiteral("RoundGaugeViewController");
    if (mainGaugeType == 3)
        return QStringLiteral("ArrowedGaugeViewController");
    return kCircleLoaderIdentifier;
}

GaugeViewControllerProtocol* snmMainViewController::gaugeViewController() const
{
    // Null when no gauge is embedded or the embedded controller does not implement the gauge
    // protocol.
    return dynamic_cast<GaugeViewControllerProtocol*>(gaugeViewController_.data());
}

void snmMainViewController::updateGaugeForTraitCollection()
{
    AppSettingsState& settings = AppSettingsState::currentState();
    qint64 type = settings.mainGaugeType();
    // A stored type of 0 is replaced by initiateMainGaugeStyle's value before the scene is chosen.
    if (type == 0)
        type = settings.initiateMainGaugeStyle();
    setupGaugeWithKey(gaugeIdentifier(type, accessibilityTextSize()));
}

void snmMainViewController::traitCollectionDidChange(const QString& previousContentSizeCategory)
{
    // Rebuilds only when the size crosses into or out of the accessibility range; a change between
    // two ordinary sizes keeps the gauge.
    if (isAccessibilityCategory(previousContentSizeCategory) != accessibilityTextSize())
        updateGaugeForTraitCollection();
}

void snmMainViewController::setupGaugeWithKey(const QString& identifier)
{
    const std::optional<Storyboard> storyboard = Storyboard::storyboardWithName(kGaugesStoryboard);
    ViewController* gauge = storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
    // With no storyboard both attempts yield null; the retry is skipped when the circle-loader
    // itself was the one asked for.
    if (!gauge && identifier != kCircleLoaderIdentifier) {
        // A style without its scene is a resource fault: show the default style instead.
        qCWarning(lcMainGauge) << "No gauge scene" << identifier << "- showing the circle-loader gauge";
        gauge = storyboard ? storyboard->instantiateViewControllerWithIdentifier(kCircleLoaderIdentifier) : nullptr;
    }
    if (!gauge) {
        qCCritical(lcMainGauge) << "The \"Gauges\" storyboard has no circle-loader gauge";
        return;
    }
    setGaugeViewControllerToContainerView(gauge);
}

void snmMainViewController::setGaugeViewControllerToContainerView(ViewController* gauge)
{
    auto* protocol = dynamic_cast<GaugeViewControllerProtocol*>(gauge);
    // A scene that is not a gauge is discarded and the current gauge stays.
    if (!protocol) {
        qCCritical(lcMainGauge) << "Scene" << gauge->sceneIdentifier() << "is not a gauge";
        gauge->deleteLater();
        return;
    }
    gauge->willMoveToParentViewController(this);
    // When the embedded gauge's class is the new one's class or a subclass of it, the new instance
    // is dropped. Asking again for the same style, as a trait change does, therefore keeps the
    // running gauge.
    if (gaugeViewController_ && gaugeViewController_->metaObject()->inherits(gauge->metaObject())) {
        gauge->deleteLater();  // the same style stays, with its state
        return;
    }
    if (ViewController* old = gaugeViewController_) {
        // The old gauge's delegate is cleared first, so it stops calling back into this screen
        // while it is taken out.
        if (auto* oldGauge = dynamic_cast<GaugeViewControllerProtocol*>(old))
            oldGauge->setDelegate(nullptr);
        old->willMoveToParentViewController(nullptr);
        ViewTools::removeFromSuperview(old->view());
        old->removeFromParentViewController();
    }
    gaugeViewController_ = gauge;
    protocol->setDelegate(this);
    addChildViewController(gauge);
    QWidget* container = vGaugeContainer();
    ViewTools::addSubview(container, gauge->view());
    gauge->view()->setGeometry(container->rect());
    gauge->didMoveToParentViewController(this);
    // Called last, once the gauge is a child, its view sits in the container and is sized to it.
    protocol->setupForParentViewController();
}

void snmMainViewController::resetMax()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    recorder.setMaxVal(recorder.calibratedValue());
}

void snmMainViewController::resetMin()
{
    snmRecorder& recorder = snmRecorder::sharedInstance();
    const int current = recorder.calibratedValue();
    // A zero reading restarts the minimum from 120 instead of 0: a reading of 0 gives 120, and 57
    // gives 57.
    recorder.setMinVal(current == 0 ? 120 : current);
}

void snmMainViewController::selectGauge()
{
    if (!RemoteFeatureFlags::shouldShowChooseGaugeOnGaugeTap())
        return;
    NavigationController* navigation = navigationController();
    // Without a navigation controller the chooser is never created, and a null chooser is not
    // pushed.
    if (ViewController* chooser = navigation ? FeatureScreens::instantiate(FeatureScreens::kGaugeChooser) : nullptr)
        navigation->pushViewController(chooser, true);
}
