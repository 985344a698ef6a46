/*
 * Carries the behaviour every gauge style shares. It turns the three click signals of a
 * GaugeSceneView into calls on the weakly held delegate, dims the scene while readings are stale,
 * and writes readings into labels together with their accessibility names. setSceneView() both
 * wires the clicks and calls setView(), so a style should install its root view through it.
 * setReadingsStale() reads view() and currentLevelLabel(), so it needs the view loaded. Each label
 * writer names its label as the localised key, a space and the shown text, except a statistic with
 * no counted reading, which is named by the key alone.
 */
#include "meter/gauges/GaugeViewController.h"

#include "meter/gauges/ElapsedTime.h"
#include "meter/gauges/GaugeSceneView.h"
#include "platform/foundation/Localization.h"
#include "ui/ColorPalette.h"
#include "ui/Label.h"
#include "platform/views/ViewTools.h"
#include "ui/RefreshColorScheme.h"

void GaugeViewController::resetMaximum()
{
    // With no delegate set, or one already gone because it is held weakly, the tap does nothing;
    // the other two actions behave the same way.
    if (GaugeViewControllerDelegate* d = delegate())
        d->resetMax();
}

void GaugeViewController::resetMinimum()
{
    if (GaugeViewControllerDelegate* d = delegate())
        d->resetMin();
}

void GaugeViewController::chooseGaugeTap()
{
    if (GaugeViewControllerDelegate* d = delegate())
        d->selectGauge();
}

void GaugeViewController::setReadingsStale(bool stale)
{
    // Repeated calls with the same state change nothing, so the opacity and the label are only
    // written on a change. Turning stale off only restores full opacity; "--" stays in the label
    // until the next reading is written into it.
    if (stale == readingsStale_)
        return;
    readingsStale_ = stale;
    ViewTools::setAlpha(view(), stale ? kStaleReadingsOpacity : 1.0);
    if (stale) {
        Label* current = currentLevelLabel();
        current->setText(kStaleLevelText);
        current->setAccessibleName(Localization::localizedString(QStringLiteral("main.accessibility.peak")) + QLatin1Char(' ') +
                                   kStaleLevelText);
    }
}

void GaugeViewController::setSceneView(GaugeSceneView* scene)
{
    connect(scene, &GaugeSceneView::maximumClicked, this, &GaugeViewController::resetMaximum);
    connect(scene, &GaugeSceneView::minimumClicked, this, &GaugeViewController::resetMinimum);
    connect(scene, &GaugeSceneView::gaugeClicked, this, &GaugeViewController::chooseGaugeTap);
    setView(scene);
}

void GaugeViewController::showSchemeBackground(QWidget* gauge)
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(gauge, ColorPalette::defaultBackground());
}

void GaugeViewController::styleLabel(Label* label, const QFont& font, const PaletteColor& color)
{
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(Qt::AlignHCenter);
    RefreshColorScheme::setBackgroundColor(label, PaletteColor());
}

void GaugeViewController::showReading(Label* label, qint64 value, const QString& accessibilityKey)
{
    // Whole numbers only: 57 shows "57" and is named as the localised key, a space and "57".
    const QString text = QString::number(value);
    label->setText(text);
    label->setAccessibleName(Localization::localizedString(accessibilityKey) + QLatin1Char(' ') + text);
}

void GaugeViewController::showStatistic(Label* label, qint64 value, qint64 maximum, const QString& accessibilityKey)
{
    if (GaugeStatistic::counted(maximum)) {
        showReading(label, value, accessibilityKey);
        return;
    }
    label->setText(GaugeStatistic::text(value, maximum));
    label->setAccessibleName(Localization::localizedString(accessibilityKey));
}

void GaugeViewController::showElapsedTime(Label* label, double seconds)
{
    const QString time = formatElapsedTime(seconds);
    label->setText(time);
    label->setAccessibleName(Localization::localizedString(QStringLiteral("main_screen.gauge.default.time")) +
                             QLatin1Char(' ') + time);
}
