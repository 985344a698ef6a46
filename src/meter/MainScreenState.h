#pragma once
#include <QDateTime>
#include <QPointer>
#include <QTimer>

#include <QVariantMap>
#include <QWidget>

#include <functional>

/// Values of the main screen that exist once per process, whichever screen instance runs, with
/// the clock the measuring tick reads.
/// Main thread only.
struct MainScreenState {
    /// Fires the measuring tick; never more than one.
    QPointer<QTimer> measuringTimer;
    /// Start of the current measurement; the gauges' elapsed time counts from it.
    QDateTime recordStartDate;
    /// Seconds of the current record during which no audio arrived: neither its audio file nor
    /// its CSV holds them, so its saved length leaves them out. Counted by the measuring tick
    /// from lastTickDate; both restart when a record begins.
    double audioGapSeconds = 0;
    QDateTime lastTickDate;
    bool mainScreenVisible = false;
    bool landscapeShown = false;
    bool mainScreenAppeared = false;
    bool helpSequenceRunning = false;
    /// The help sequence's steps (none are defined yet) and the one on screen.
    QList<QVariantMap> helpSteps;
    int helpStepIndex = 0;
    /// The dimming over the main screen of the help step or the user-type panel.
    QPointer<QWidget> dimmingView;
    bool helpStepShowsSpectrum = false;
    bool userTypeMenuShown = false;
    bool saveAnimationRunning = false;
    bool soundLevelBadgeShown = false;
    int portraitScreenWidth = 0;
    int portraitScreenHeight = 0;
    double layoutScaleFactor = 1.0;

    static MainScreenState& shared();

    /// Seconds recorded from `start` to `end`: the time between them less audioGapSeconds.
    double recordedSeconds(const QDateTime& start, const QDateTime& end) const;

    /// The current time (tests replace the clock).
    static QDateTime now();
    static void setClockForTesting(std::function<QDateTime()> clock);
};
