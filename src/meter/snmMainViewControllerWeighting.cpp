// The main screen's weighting choice and the dispatcher of its option lists.
#include "services/snmEventTracer.h"
#include "ui/NewFeatureBadgeView.h"
#include "engine/fft/MathParams.h"
#include "engine/recorder/MeasurementSettings.h"
#include "engine/recorder/snmRecorder.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenView.h"
#include "meter/captions/SafeLevelPopupDataManager.h"
#include "meter/snmMainViewController.h"
#include "platform/foundation/UserDefaults.h"
#include "shell/DbMeasurePopupDataManager.h"
#include "shell/FeatureScreens.h"
#include "shell/SpectrumSizePopupDataManagers.h"
#include "ui/PopupTableTapAnywhereView.h"  // PopupTableView.h needs it whole
#include "ui/PopupTableView.h"
#include "ui/Label.h"
#include "ui/StyledViews.h"

namespace {
const QString kWeightingKey = QStringLiteral("weighting");
}

void snmMainViewController::showPopup()
{
    // Opening the weighting list counts as exploring the new-feature badge, but only while the
    // badge is visible.
    AnimatedNewFeatureBadgeView* badge = scene()->weightingFeatureBadge;
    if (badge->isVisible())
        badge->featureExplored();
    snmEventTracer::addEvent(QStringLiteral("User did open weightings popup"));
    // The delegate is set only when a popup was shown; choices then come back through
    // popupTableView.
    PopupTableView* popup = PopupTableView::showInViewController(this, scene()->weightningViewBackground,
                                                                 std::make_shared<DbMeasurePopupDataManager>());
    if (popup)
        popup->setDelegate(this);
}

void snmMainViewController::popupTableView(PopupTableView* popup, const QVariant& item)
{
    // This controller is the delegate for several option lists, so the choice is routed by the
    // type of the popup's data manager. Any other list type is ignored.
    PopupDataManager* list = popup->dataManager().get();
    if (dynamic_cast<DbMeasurePopupDataManager*>(list))
        setNewWeighting(item);
    else if (dynamic_cast<SafeLevelPopupDataManager*>(list))
        captionKindPicked(item);
    else if (dynamic_cast<SpectrumGraphTypePopupDataManager*>(list))
        showAnalyserMode(item.toString());
}

void snmMainViewController::popupTableViewCallHelp(PopupTableView* popup)
{
    // Help from any list except the weighting list opens the hearing-health articles; only the
    // weighting list presents the decibel chart help.
    if (!dynamic_cast<DbMeasurePopupDataManager*>(popup->dataManager().get())) {
        openHearingHealthArticles();
        return;
    }
    snmEventTracer::addEvent(QStringLiteral("weighting help did show"));
    if (ViewController* help = FeatureScreens::instantiate(FeatureScreens::kDecibelChartHelp))
        containmentRoot()->presentViewController(help, true);
}

void snmMainViewController::setNewWeighting(const QVariant& item)
{
    // Items that are not strings are ignored, so nothing is stored or recorded for them.
    if (item.typeId() != QMetaType::QString)
        return;
    const QString weighting = item.toString();
    setWeighting(weighting);
    snmEventTracer::addEvent(QStringLiteral("User did change weighting"), QVariantMap{{kWeightingKey, weighting}});
}

void snmMainViewController::setWeighting(const QString& weighting)
{
    // The recorder's local values are reset on every weighting change, even when the same
    // weighting is chosen again.
    snmRecorder::sharedInstance().resetLocalValues();
    UserDefaults& store = UserDefaults::standard();
    store.setString(weighting, kWeightingKey);
    store.synchronize();
    barsWeighting_.clear();  // a choice of NR or NC always brings its bars
    showStoredWeighting();
}

void snmMainViewController::showStoredWeighting()
{
    // The weighting is read back from MeasurementSettings, so a change made here and a plain
    // appearance take the same path.
    const QString weighting = MeasurementSettings::weighting();
    // Only a change to NR or NC switches the bars: a turn back or an appearance with the same
    // weighting keeps the mode picked in the analyser since (1/3 octave, FFT, spectrograph).
    const bool rating = weighting == QLatin1String("NR") || weighting == QLatin1String("NC");
    // Example: with barsWeighting_ "A" and "NC" stored, the bars switch. On a later appearance
    // with "NC" still stored they do not, because barsWeighting_ is now "NC".
    if (rating && weighting != barsWeighting_)
        showFullOctaveBars();
    barsWeighting_ = weighting;
    updateWeighting();
    updateSpectrumOverlayWithWeighting(weighting);
}

void snmMainViewController::showFullOctaveBars()
{
    // The Noise Rating and Noise Criterion numbers are read from full-octave bars.
    UserDefaults& store = UserDefaults::standard();
    store.setString(QStringLiteral("octaveFull"), QStringLiteral("OCTAVE_TYPE"));
    store.setString(QStringLiteral("octave"), QStringLiteral("CURRENT_TYPE"));
    store.synchronize();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    // Plot drawing is off while the spectrum settings change and is turned back on only after the
    // last one.
    spectrum.spectrumView()->setNeedDrawPlot(false);
    spectrum.setHoldMinimus(false);
    spectrum.setNeedFill(true);
    spectrum.setGraphMode();
    // The FFT size comes from the stored "OCTAVE_FFT_SIZE" value, with the rectangle window.
    spectrum.setMathParams(MathParams{MathParams::Rectangle, int32_t(store.integerForKey(QStringLiteral("OCTAVE_FFT_SIZE")))});
    spectrum.setGraphType(1);
    spectrum.setHoldMaximus(true);
    spectrum.setScaleType(2);
    spectrum.spectrumView()->setNeedDrawPlot(true);
}

void snmMainViewController::updateWeighting()
{
    const QString weighting = MeasurementSettings::weighting();
    // The label and the gauge both take the stored weighting. The gauge is skipped when there is
    // none.
    SpectrumBasePopupDataManager::setWeightingString(lblWeighting(), weighting, false);
    if (GaugeViewControllerProtocol* gauge = gaugeViewController())
        gauge->setupWeighting(weighting);
}

void snmMainViewController::weightingWasChanged(const QVariantMap& userInfo)
{
    // Weighting changes from elsewhere go through setWeighting just like a user's choice, so they
    // reset, store and may switch the bars, but record no user event. A value that is not a string
    // is ignored.
    const QVariant weighting = userInfo.value(kWeightingKey);
    if (weighting.typeId() == QMetaType::QString)
        setWeighting(weighting.toString());
}
