#pragma once
#include <QString>
#include <QVariantMap>

/// What a gauge reports to the screen that embeds it: taps on its reset-minimum and
/// reset-maximum controls and on the gauge itself. Main thread only.
class GaugeViewControllerDelegate {
public:
    virtual ~GaugeViewControllerDelegate() = default;
    virtual void resetMin() = 0;
    virtual void resetMax() = 0;
    virtual void selectGauge() = 0;
};

/// One gauge style of the main screen, a screen embedded as the main screen's child.
/// Readings are the dictionary {"peak", "max", "avg", "min"} of whole decibels (0..130); a key
/// that is missing or not a number leaves its display unchanged.
/// Main thread only.
class GaugeViewControllerProtocol {
public:
    virtual ~GaugeViewControllerProtocol() = default;

    /// Held weakly: the embedding screen.
    virtual GaugeViewControllerDelegate* delegate() const = 0;
    virtual void setDelegate(GaugeViewControllerDelegate* delegate) = 0;
    /// Once, right after embedding: layout constants and fonts for the device, fixed texts.
    virtual void setupForParentViewController() = 0;
    /// Alternative layout step for a parent with a banner strip above the gauge.
    virtual void setupForParentViewControllerWithBanner() = 0;
    /// Colours and line widths of the scheme; `isDefaultScheme` is true for the dark scheme.
    virtual void setupScheme(bool isDefaultScheme) = 0;
    /// The stored weighting name ("dB-A", "dB-C", "dB-Z", "NR", "NC").
    virtual void setupWeighting(const QString& weighting) = 0;
    /// One update: the readings and the seconds since the measurement started.
    virtual void sendMeasurements(const QVariantMap& readings, double timeStamp) = 0;
    /// While no audio arrives the readings on screen are the last ones measured. `stale` true
    /// shows "--" for the current level and dims the gauge, so an old value never passes for a
    /// live one; false shows the gauge plainly again (the next sendMeasurements() fills in the
    /// current level).
    virtual void setReadingsStale(bool stale) = 0;
    virtual bool readingsStale() const = 0;
};
