// The analyser's manual marker, aim, peak frequency and note readouts.
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "platform/foundation/UserDefaults.h"
#include "spectrum/NoteNames.h"
#include "spectrum/ViewControllerSpectrum.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/UILabelWithMargin.h"

namespace {

int wholeValue(const QVariantMap& point, const char* key)
{
    return int(point.value(QString::fromLatin1(key)).toDouble());
}

QString markerText(const QVariantMap& point)
{
    return QStringLiteral("%1 Hz, %2 dB").arg(wholeValue(point, "frequency")).arg(wholeValue(point, "volume"));
}

}  // namespace

void ViewControllerSpectrum::onTouch(const QList<QVariantMap>& values)
{
    lblCurrentReadings()->show();
    snmSpectrum::sharedInstance().setNeedPeakMarker(false);
    btnAim()->setSelected(false);  // on screen only: the stored aim stays
    updateButtonImages();
    if (!values.isEmpty())
        lblCurrentReadings()->setText(markerText(values.first()));
}

void ViewControllerSpectrum::selectedValues(const std::optional<QList<QVariantMap>>& values)
{
    if (lblCurrentReadings()->isHidden() || !values)
        return;
    if (!values->isEmpty())
        lblCurrentReadings()->setText(markerText(values->first()));
    const bool hasMax = values->size() >= 2;
    const bool hasMin = values->size() >= 3;
    UILabelWithMargin* maxMin = lblMaxMin();
    if (hasMax && hasMin)
        maxMin->setText(QStringLiteral("Min: %1 dB, Max: %2 dB").arg(wholeValue(values->at(2), "volume")).arg(wholeValue(values->at(1), "volume")));
    else if (hasMax)
        maxMin->setText(QStringLiteral("Max: %1 dB").arg(wholeValue(values->at(1), "volume")));
    maxMin->setVisible(hasMax);
}

void ViewControllerSpectrum::onRemoveMarker()
{
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    spectrum.setNeedPeakMarker(false);
    spectrum.spectrumView()->setPeakMarkerColor(ColorPalette::graphBarsColor());
    updateMaxBarColor();
}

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

void ViewControllerSpectrum::fixAimAndManualLogic()
{
    lblCurrentReadings()->hide();
    lblMaxMin()->hide();
    snmSpectrum::sharedInstance().spectrumView()->setMarkerAt(0);
}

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

void ViewControllerSpectrum::maximusArray(const QList<QVariantMap>& maximus, const QList<QVariantMap>&, const QList<QVariantMap>&)
{
    if (maximus.isEmpty())
        return;
    const float frequency = maximus.first().value(QStringLiteral("frequency")).toFloat();
    lblNote()->setText(NoteNames::frequencyToNote(frequency));
    lblFloatingLeft()->setText(QStringLiteral("Peak: %1Hz").arg(QString::number(double(frequency), 'f', 0)));
}
