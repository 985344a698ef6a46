#pragma once
#include <QWidget>

#include "ui/LayoutConstraint.h"
#include "ui/LayoutPassView.h"
#include "spectrumview/SpectrumStripHost.h"
#include "ui/Label.h"
#include "ui/UILabelWithMargin.h"
#include "ui/View.h"

class Button;
class NewFeatureBadgeView;
class UIButtonWithTwoLabels;
class SpectrumOverlayView;

/// A readout label on a rounded background (corner radius 14, clipped).
class RoundedReadoutLabel : public Label {
    Q_OBJECT
public:
    explicit RoundedReadoutLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The marker's held minimum and maximum, on the same rounded background as the readout beside it.
class RoundedMarginLabel : public UILabelWithMargin {
    Q_OBJECT
public:
    explicit RoundedMarginLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The analyser screen's views (landscape): along the top the peak frequency and its note, the
/// marker readouts in the middle, and on the right the help button (with its new-feature badge
/// to its left), the level readout, the aim, start/stop, maximise and menu buttons; the spectrum area with the NC/NR overlay below them; and the bar
/// of four option buttons along the bottom.
///
/// Constraints kept as values: lcMainViewLeading (content inset from the left edge),
/// lcBottomBarIndent and lcBottomBarWithButtonsIndent (0 shown, -69 pushed below the bottom
/// edge), bottomConstraintForiPhoneX (the bottom bar's lift above the bottom edge, by its
/// magnitude), lcVolumeBackground (the level readout's offset from the plot's left padding) and
/// lcSpectrumTopInset (room between the top row and the spectrum).
/// Main thread only.
class AnalyserScreenView : public LayoutPassView<View> {
    Q_OBJECT
public:
    static constexpr int kTopBarHeight = 36;
    static constexpr int kBottomBarHeight = 69;

    explicit AnalyserScreenView(QWidget* parent = nullptr);

    /// Lets the borrowed spectrum go when it is destroyed (the spectrum outlives every screen).
    SpectrumStripHost* viewForSpectrum;
    QWidget* vSeparator;
    View* centerView;
    RoundedReadoutLabel* lblFloatingLeft;
    UILabelWithMargin* lblNote;
    RoundedReadoutLabel* lblCurrentReadings;
    RoundedMarginLabel* lblMaxMin;
    RoundedReadoutLabel* lblFloatingRight;
    /// The decibel chart, or the noise-criterion page while "NR" or "NC" is read out.
    Button* btnHelp;
    NewFeatureBadgeView* helpBadgeView;
    Button* btnAim;
    Button* btnStartStop;
    Button* btnMaximizer;
    Button* btnRightMenu;
    View* bottomBar;
    UIButtonWithTwoLabels* btnGraph;
    UIButtonWithTwoLabels* btnOctaves;
    UIButtonWithTwoLabels* btnFFT;
    UIButtonWithTwoLabels* btnHold;

    LayoutConstraint lcMainViewLeading{this, 0};
    LayoutConstraint lcBottomBarIndent{this, 0};
    LayoutConstraint lcBottomBarWithButtonsIndent{this, 0};
    LayoutConstraint bottomConstraintForiPhoneX{this, 0};
    LayoutConstraint lcVolumeBackground{this, 27};
    /// Room kept free above the spectrum (the input plank's row while it shows).
    LayoutConstraint lcSpectrumTopInset{this, 0};

    void layoutSubviews() override;

signals:
    /// After every layout pass (the controller places the borrowed spectrum and the overlay).
    void didLayoutSubviews();
};
