// The analyser's manual marker, aim, peak frequency and note readouts.
#include <cstdio>

#include "services/NewFeatureManager.h"
#include "services/snmEventTracer.h"
#include "shell/FeatureScreens.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/ViewControllerLookup.h"
#include "spectrum/AnalyserScreenView.h"
#include "spectrum/NoteNames.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/NewFeatureBadgeView.h"
#include "ui/PBAppearance.h"
#include "ui/UILabelWithMargin.h"

namespace {

// Converts the value under `key` to a double and truncates toward zero, so 440.7 reads 440 and
// -3.6 reads -3; a missing key gives 0.
int wholeValue(const QVariantMap& point, const char* key)
{
    return int(point.value(QString::fromLatin1(key)).toDouble());
}

// The text is built from the point's "frequency" and "volume", e.g. "440 Hz, -3 dB".
QString markerText(const QVariantMap& point)
{
    return QStringLiteral("%1 Hz, %2 dB").arg(wholeValue(point, "frequency")).arg(wholeValue(point, "volume"));
}

}  // namespace

QString ViewControllerSpectrum::peakText(float frequency)
{
    // printf's "%.f" rounds a half to even (the 5512.5 Hz bin reads 5512); QString::number
    // would round it up.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.f", double(frequency));
    return QStringLiteral("Peak: %1Hz").arg(QString::fromLatin1(digits));
}

// A manual touch replaces the aim: the peak marker is turned off and the aim button is deselected,
// but "AIM_ENABLED" is not rewritten. Only the first touched point is read out.
void ViewControllerSpectrum::onTouch(const QList<QVariantMap>& values)
{
    lblCurrentReadings()->show();
    snmSpectrum::sharedInstance().setNeedPeakMarker(false);
    btnAim()->setSelected(false);  // on screen only: the stored aim stays
    updateButtonImages();
    if (!values.isEmpty())
        lblCurrentReadings()->setText(markerText(values.first()));
}

// Points are read by position: 0 is the marker, 1 the maximum, 2 the minimum. Nothing changes
// while the readout is hidden, after onRemoveMarker or an aim tap, or when no values come.
void ViewControllerSpectrum::selectedValues(const std::optional<QList<QVariantMap>>& values)
{
    if (lblCurrentReadings()->isHidden() || !values)
        return;
    if (!values->isEmpty())
        lblCurrentReadings()->setText(markerText(values->first()));
    // With one point the min/max label hides. With two it shows only "Max". With three it shows
    // "Min: …, Max: …".
    const bool hasMax = values->size() >= 2;
    const bool hasMin = values->size() >= 3;
    UILabelWithMargin* maxMin = lblMaxMin();
    if (hasMax && hasMin)
        maxMin->setText(QStringLiteral("Min: %1 dB, Max: %2 dB").arg(wholeValue(values->at(2), "volume")).arg(wholeValue(values->at(1), "volume")));
    else if (hasMax)
        maxMin->setText(QStringLiteral("Max: %1 dB").arg(wholeValue(values->at(1), "volume")));
    maxMin->setVisible(hasMax);
}

// Hides both readouts and resets the peak marker colour. updateMaxBarColor then gives the octave
// bars their colour for the aim button's current state.
void ViewControllerSpectrum::onRemoveMarker()
{
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setNeedPeakMarker(false);
    spectrum.spectrumView()->setPeakMarkerColor(ColorPalette::graphBarsColor());
    updateMaxBarColor();
}

// Toggles the aim and stores it at once. Selecting it hides the marker readouts and moves the
// marker to 0 first, so the peak marker takes over from the manual one.
void ViewControllerSpectrum::btnAimTap()
{
    Button* aim = btnAim();
    aim->setSelected(!aim->isSelected());
    if (aim->isSelected())
        fixAimAndManualLogic();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setNeedPeakMarker(aim->isSelected());
    UserDefaults::standard().setBool(aim->isSelected(), QStringLiteral("AIM_ENABLED"));
    UserDefaults::standard().synchronize();
    spectrum.spectrumView()->setPeakMarkerColor(ColorPalette::graphBarsColor());
    updateMaxBarColor();
    updateButtonImages();
}

// Called only when the aim turns on, before the peak marker is enabled.
void ViewControllerSpectrum::fixAimAndManualLogic()
{
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();
    snmSpectrum::sharedInstance().spectrumView()->setMarkerAt(0);
}

// Has an effect only in "octave" mode. With the aim on, the max bar is white in the default scheme
// and the palette's max-bar colour otherwise. With the aim off, it uses the ordinary bar colour.
void ViewControllerSpectrum::updateMaxBarColor()
{
    if (UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")) != QLatin1String("octave"))
        return;
    UISpectrumView* plot = snmSpectrum::sharedInstance().spectrumView();
    if (btnAim()->isSelected())
        plot->setMaxBarColor(PBAppearance::appearance().isDefaultScheme() ? PaletteColor(QColor(Qt::white)) : ColorPalette::maxBarColor());
    else
        plot->setMaxBarColor(ColorPalette::graphBarsColor());
}

// Only the first maximum's frequency is used, for both the note and the "Peak" label; the held
// lists are ignored. An empty list leaves both labels as they were.
void ViewControllerSpectrum::maximusArray(const QList<QVariantMap>& maximus, const QList<QVariantMap>&, const QList<QVariantMap>&)
{
    if (maximus.isEmpty())
        return;
    const float frequency = maximus.first().value(QStringLiteral("frequency")).toFloat();
    lblNote()->setText(NoteNames::frequencyToNote(frequency));
    lblFloatingLeft()->setText(peakText(frequency));
}

// ---- Help ----------------------------------------------------------------------------------------

namespace {

bool readsOutRating(const QString& weighting)
{
    return weighting == QLatin1String("NR") || weighting == QLatin1String("NC");
}

}  // namespace

// When no controller is in front, the instantiated help screen is deleted rather than shown.
void ViewControllerSpectrum::presentHelp(const FeatureScreens::Scene& scene)
{
    ViewController* help = FeatureScreens::instantiate(scene);
    if (!help)
        return;
    if (ViewController* front = ViewControllerLookup::currentViewController())
        front->presentViewController(help, true);
    else
        delete help;
}

// The choice follows the stored weighting, not what the label currently shows.
void ViewControllerSpectrum::btnHelpTap()
{
    if (readsOutRating(currentWeighting()))
        noiseCriterionHelpAction();
    else
        showdBAHelp();
}

void ViewControllerSpectrum::showdBAHelp()
{
    presentHelp(FeatureScreens::kDecibelChart);
}

void ViewControllerSpectrum::dbaContainerAction()
{
    snmEventTracer::addEvent(QStringLiteral("UserDidTapDBA_InSpectrum"));
}

void ViewControllerSpectrum::noiseCriterionHelpAction()
{
    helpBadgeView()->featureExplored();
    scene()->layoutSubviews();  // the badge gives its room back
    presentHelp(FeatureScreens::kNoiseCriterionSpectrumHelp);
}

// The badge's visibility and the layout change only when the current state differs from the wanted
// one. The badge is wanted only while the help button is visible, an NR/NC rating is read out, and
// the feature is unexplored.
void ViewControllerSpectrum::updateHelpBadge()
{
    NewFeatureBadgeView* badge = helpBadgeView();
    const bool wanted = btnHelp()->isVisibleTo(scene()) && readsOutRating(currentWeighting()) &&
                        !NewFeatureManager::sharedInstance().isFeatureExplored(badge->featureId());
    if (badge->isHidden() == wanted) {
        badge->setVisible(wanted);
        scene()->layoutSubviews();
    }
}
