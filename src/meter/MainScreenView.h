#pragma once
#include <QWidget>

#include "spectrumview/SpectrumStripHost.h"
#include "ui/LayoutConstraint.h"
#include "ui/LayoutPassView.h"

class AnimatedNewFeatureBadgeView;
class MainScreenButton;
class ImageView;
class PBStyledView;
class Label;
class snmNavigationTabBar;

class SpectrumStripSeparator;

/// The scene of the main screen, built in code: the dark top area with the gauge, the weighting
/// box and the caption box under it, the live spectrum strip, the button block (records, the
/// big start/stop button, save, microphone profiles and the noise report) and the bottom tab
/// bar. Views and layout constants reach the controller as outlets; the layout below reads the
/// constants on every pass.
///
/// Vertical order from the bottom: tab bar (its bottom lcTabBarBottom above the screen's bottom,
/// the strip under it filled by tbBottomView), button block (lcButtonsBlockBottomIndent above the
/// tab bar), spectrum strip host btnStopStart (lcSpectrumHeight high plus the strip's label band
/// lcSpectrumLabelBand, lcSpectrumBottomInset above the block), the weighting and caption boxes, and the gauge container filling the rest below
/// the safe area and lcViewWithNewUITopIndent. leftConstraint / rightConstraint set the gap
/// between the big button and the records / save buttons; bottomConstraint lifts those two.
/// contView (the landscape analyser's container) covers the whole screen behind everything.
/// Main thread only.
class MainScreenView : public LayoutPassView<QWidget> {
    Q_OBJECT
public:
    explicit MainScreenView(QWidget* parent = nullptr);

    // Views
    QWidget* contView;
    QWidget* vTopDark;
    QWidget* vGaugeContainer;
    PBStyledView* weightningViewBackground;
    Label* lblWeighting;
    PBStyledView* mainTextViewBackground;
    Label* lblMainText;
    ImageView* ivTooLoud;
    AnimatedNewFeatureBadgeView* weightingFeatureBadge;
    AnimatedNewFeatureBadgeView* soundLevelFeatureBadge;
    SpectrumStripHost* btnStopStart;
    /// The strip's top and bottom hairlines, made by the controller's tab-bar set-up.
    SpectrumStripSeparator* topSpectrumOnePxView = nullptr;
    SpectrumStripSeparator* bottomSpectrumOnePxView = nullptr;
    MainScreenButton* btnPlay;
    MainScreenButton* btnRecords;
    MainScreenButton* btnSaveRecord;
    MainScreenButton* btnProfiles;
    MainScreenButton* btnNoiseReport;
    QWidget* animationTabBar;
    snmNavigationTabBar* navigationTabBar;
    QWidget* tbBottomView;
    QWidget* vHomeButtonStroke;

    // Layout constants (points)
    LayoutConstraint lcTabBarBottom{this, 0};
    LayoutConstraint lcTabBarBottomHeight{this, 0};
    LayoutConstraint lcViewWithNewUITopIndent{this, 8};
    LayoutConstraint lcTopDarkHeightFix{this, 0};
    LayoutConstraint lcButtonsBlockBottomIndent{this, 12};
    LayoutConstraint lcBigValueInCenter{this, 0};
    LayoutConstraint lcBetweenTopAndMaxAvg{this, 0};
    LayoutConstraint lcBtnMainHeight{this, 72};
    LayoutConstraint lcButtonRecordsHeight{this, 46};
    LayoutConstraint lsBtnSaveHeight{this, 46};
    LayoutConstraint lcSpectrumBottomInset{this, 20};
    LayoutConstraint lcSpectrumHeight{this, 89};
    /// The strip's frequency labels run this far below lcSpectrumHeight. The host holds them
    /// (a child shows only inside its parent) and they stay clear of the button block.
    LayoutConstraint lcSpectrumLabelBand{this, 0};
    LayoutConstraint lcWorkaroundTopConstraint{this, 0};
    LayoutConstraint lcHomeViewiPadWidth{this, 420};
    LayoutConstraint rightConstraint{this, 28};
    LayoutConstraint leftConstraint{this, -28};
    LayoutConstraint bottomConstraint{this, 0};

    /// The tab bar's row and the bump of its home button above it.
    static constexpr int kTabBarHeight = 70;
    static constexpr int kBoxHeight = 36;

    /// Lays the views out now.
    void layoutIfNeeded() { layoutSubviews(); }

    /// The strip's own height in btnStopStart as last laid out: the host less the label band.
    int spectrumStripHeight() const { return btnStopStart->height() - laidOutLabelBand_; }

signals:
    /// After every layout pass (the controller's viewWillLayoutSubviews work).
    void didLayoutSubviews();

private:
    void layoutSubviews() override;

    int laidOutLabelBand_ = 0;
};
