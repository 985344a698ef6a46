#pragma once
#include "spectrumview/UISpectrumContainerView.h"

/// The application's spectrum container: the only one in the process. Through its plot it owns
/// the only capture controller, so everything that measures, records, plays back or calibrates
/// goes through it. It is an ordinary widget with one parent at a time: whoever shows the
/// spectrum re-parents it into its own layout and sets itself or the measurement controller as
/// the delegate. Start-up registers it with SpectrumWrapper for code that must not name it.
///
/// Styling for the application: grey axes and labels, a white filled (red) plain line, red
/// bars with grey planks, a grey held-maximum curve (the maximum hold on, the minimum hold off),
/// the palette's graph-bar colour for the peak marker and a clear background.
///
/// On the small phones (screens 480 or 568 points tall) it starts with a 512-point FFT and the
/// rectangular window; elsewhere the screens that show it choose.
///
/// Main thread only, except the watch-session flag, which any thread may read and set.
class snmSpectrum final : public UISpectrumContainerView {
    Q_OBJECT
public:
    /// Made on first use (logged "Create snmSpectrum"), as wide as the main screen and 100
    /// points high until a parent lays it out.
    static snmSpectrum& sharedInstance();
    ~snmSpectrum() override;
    /// The shared instance when it has been made, else none; never makes it (making it builds
    /// the capture chain and connects to the audio server).
    static snmSpectrum* existingInstance();
    /// Switches the shared instance's drawing (UISpectrumView::setNeedDrawPlot) without making
    /// it: before it is made, the last choice is kept and applied when it is made.
    static void setSharedDrawing(bool on);

    /// Turns the shared instance a quarter turn to the right (rotation −π/2) and gives it and
    /// its plot the rectangle `frame`. A widget cannot draw itself turned: a parent that shows
    /// it in landscape paints it through rotationRadians().
    void rotateRightWithFrame(const QRect& frame);
    /// The turn given by rotateRightWithFrame() in radians; 0 until then.
    double rotationRadians() const { return rotationRadians_; }

    /// The process-wide watch-session flag (initially clear): set while measuring runs for the
    /// companion watch, cleared when the application comes to the foreground.
    static void setupIsWatchSession();
    static void setupIsForeground();
    static bool isWatchSession();

private:
    snmSpectrum();
    void applyApplicationStyle();
    void applySmallScreenFftSize();

    double rotationRadians_ = 0;
};
