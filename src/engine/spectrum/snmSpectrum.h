#pragma once
#include "engine/spectrum/UISpectrumContainerView.h"

/// The application's spectrum container: the only one in the process. Through its plot it owns
/// the only capture controller, so everything that measures, records, plays back or calibrates
/// goes through it. It is an ordinary widget with one parent at a time: whoever shows the
/// spectrum re-parents it into its own layout and sets itself or the measurement controller as
/// the delegate. Start-up registers it with SpectrumWrapper for code that must not name it.
///
/// Styling for the application: the maximum hold on, the minimum hold off, a filled plain
/// (not smoothed) line and a clear background; the plot's colours and fonts come with its
/// drawing half.
///
/// Main thread only.
class snmSpectrum final : public UISpectrumContainerView {
    Q_OBJECT
public:
    /// Made on first use (logged "Create snmSpectrum"), 390 x 100 points (the phone screen's
    /// width) until a parent lays it out.
    static snmSpectrum& sharedInstance();

private:
    snmSpectrum();
    void applyApplicationStyle();
};
