#include "meter/gauges/GaugeViewController.h"

#include "meter/gauges/ElapsedTime.h"
#include "platform/foundation/Localization.h"
#include "ui/Label.h"

void GaugeViewController::resetMaximum()
{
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

void GaugeViewController::showReading(Label* label, qint64 value, const QString& accessibilityKey)
{
    const QString text = QString::number(value);
    label->setText(text);
    label->setAccessibleName(Localization::localizedString(accessibilityKey) + QLatin1Char(' ') + text);
}

void GaugeViewController::showElapsedTime(Label* label, double seconds)
{
    const QString time = formatElapsedTime(seconds);
    label->setText(time);
    label->setAccessibleName(Localization::localizedString(QStringLiteral("main_screen.gauge.default.time")) +
                             QLatin1Char(' ') + time);
}
