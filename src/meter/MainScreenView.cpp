/*
 * Creates every view of the main screen in the constructor and places them by hand in
 * layoutSubviews(), bottom-up: tab bar, button block, spectrum strip host, the two boxes, then the
 * gauge container and the dark top area. Each step uses positions computed by the step before.
 * Every pass reads the constraints afresh, so a constant changed by the controller takes effect on
 * the next pass.
 */
#include "meter/MainScreenView.h"

#include <algorithm>
#include <utility>

#include "platform/device/SafeArea.h"
#include "shell/snmNavigationTabBar.h"
#include "ui/NewFeatureBadgeView.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenButton.h"
#include "ui/StyledViews.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

MainScreenView::MainScreenView(QWidget* parent) : LayoutPassView(parent)
{
    contView = new QWidget(this);
    vTopDark = new QWidget(this);
    vGaugeContainer = new QWidget(this);

    weightningViewBackground = new PBStyledView(this);
    lblWeighting = new Label(weightningViewBackground);
    lblWeighting->setTextAlignment(Qt::AlignHCenter);
    lblWeighting->setAttribute(Qt::WA_TransparentForMouseEvents);  // the box takes the click
    // The badges are children of the screen, not of the boxes they mark, so they can reach past
    // the boxes' edges.
    weightingFeatureBadge = new AnimatedNewFeatureBadgeView(this);
    weightingFeatureBadge->setFeatureId(QStringLiteral("7_0.mainView.weightings_popup"));

    mainTextViewBackground = new PBStyledView(this);
    lblMainText = new Label(mainTextViewBackground);
    lblMainText->setAdjustsFontSizeToFitWidth(true);
    lblMainText->setMinimumScaleFactor(0.6);
    lblMainText->setAttribute(Qt::WA_TransparentForMouseEvents);  // the box takes the click
    ivTooLoud = new ImageView(mainTextViewBackground);
    ivTooLoud->hide();
    soundLevelFeatureBadge = new AnimatedNewFeatureBadgeView(this);
    soundLevelFeatureBadge->setFeatureId(QStringLiteral("8_2.mainView.sound_level"));

    btnStopStart = new SpectrumStripHost(this);
    btnPlay = new MainScreenButton(this);
    btnRecords = new MainScreenButton(this);
    btnSaveRecord = new MainScreenButton(this);
    btnProfiles = new MainScreenButton(this);
    btnNoiseReport = new MainScreenButton(this);

    animationTabBar = new QWidget(this);
    navigationTabBar = new snmNavigationTabBar(animationTabBar);
    tbBottomView = new QWidget(this);
    vHomeButtonStroke = new QWidget(animationTabBar);
    vHomeButtonStroke->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MainScreenView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const double topSafeArea = SafeArea::top();
    contView->setGeometry(0, 0, w, h);

    // Tab bar and the strip below it.
    const int tabBarBottom = h + int(lcTabBarBottom.constant());
    // For example, h 844 with lcTabBarBottom -34 puts the bar's bottom at 810 and its top at 740.
    // The strip below it is then the larger of lcTabBarBottomHeight and 34.
    const int tabBarTop = tabBarBottom - kTabBarHeight;
    animationTabBar->setGeometry(0, tabBarTop, w, kTabBarHeight);
    navigationTabBar->setGeometry(0, 0, w, kTabBarHeight);
    vHomeButtonStroke->setGeometry(0, 0, w, 1);
    const int stripBelow = std::max(int(lcTabBarBottomHeight.constant()), h - tabBarBottom);
    tbBottomView->setGeometry(0, tabBarBottom, w, std::max(0, stripBelow));

    // Button block: the big button in the middle, records and save beside it, profiles and
    // the noise report at the sides.
    const int blockBottom = tabBarTop - int(lcButtonsBlockBottomIndent.constant());
    const int mainSize = int(lcBtnMainHeight.constant());
    const int mainTop = blockBottom - mainSize;
    const int centreX = w / 2;
    btnPlay->setGeometry(centreX - mainSize / 2, mainTop, mainSize, mainSize);
    // With the default constants, w 390 and a tab-bar top of 774: the block bottom is 762 and the
    // 72-point big button sits at x 159, y 690. centreY is 726 less a quarter of bottomConstraint,
    // so a positive bottomConstraint lifts all four smaller buttons.
    const int centreY = mainTop + mainSize / 2 - int(bottomConstraint.constant() / 4);
    const int recordsSize = int(lcButtonRecordsHeight.constant());
    const int saveSize = int(lsBtnSaveHeight.constant());
    // The gaps are half of each constraint's magnitude, 14 with ±28, which puts records at x 99
    // and save at x 245.
    const int gap = int(std::abs(leftConstraint.constant()) / 2);
    btnRecords->setGeometry(centreX - mainSize / 2 - gap - recordsSize, centreY - recordsSize / 2, recordsSize, recordsSize);
    btnSaveRecord->setGeometry(centreX + mainSize / 2 + int(rightConstraint.constant() / 2), centreY - saveSize / 2, saveSize, saveSize);
    const int sideMargin = std::max(12, w / 16);
    btnProfiles->setGeometry(sideMargin, centreY - recordsSize / 2, recordsSize, recordsSize);
    btnNoiseReport->setGeometry(w - sideMargin - recordsSize, centreY - saveSize / 2, saveSize, saveSize);

    // Spectrum strip, its label band below it inside the host; where the gap to the button
    // block is narrower than the band, the strip moves up so the labels stay whole.
    const int stripHeight = int(lcSpectrumHeight.constant());
    laidOutLabelBand_ = std::max(0, int(lcSpectrumLabelBand.constant()));
    // For example, inset 20 with band 0 gives a strip bottom of 670 and a host spanning 581..670.
    // With band 30 the larger value wins, the host spans 571..690, and the labels end flush with
    // the big button's top.
    const int stripBottom = mainTop - std::max(int(lcSpectrumBottomInset.constant()), laidOutLabelBand_);
    btnStopStart->setGeometry(0, stripBottom - stripHeight, w, stripHeight + laidOutLabelBand_);

    // Weighting and caption boxes.
    const int boxesTop = btnStopStart->y() - 12 - kBoxHeight;
    const int margin = 16;
    // A quarter of the width, held within 84..140: 97 on a 390-wide screen, which leaves the
    // caption box 251 wide.
    const int weightingWidth = std::clamp(w / 4, 84, 140);
    weightningViewBackground->setGeometry(margin, boxesTop, weightingWidth, kBoxHeight);
    lblWeighting->setGeometry(0, 0, weightingWidth, kBoxHeight);
    const int captionLeft = margin + weightingWidth + 10;
    mainTextViewBackground->setGeometry(captionLeft, boxesTop, w - captionLeft - margin, kBoxHeight);
    const int iconSize = 20;
    // Visibility is read at layout time, so showing or hiding the icon needs another pass to move
    // the text.
    const bool loud = !ivTooLoud->isHidden();
    ivTooLoud->setGeometry(10, (kBoxHeight - iconSize) / 2, iconSize, iconSize);
    const int textLeft = loud ? 10 + iconSize + 6 : 10;
    lblMainText->setGeometry(textLeft, 0, mainTextViewBackground->width() - textLeft - 10, kBoxHeight);
    // Each "new" badge sits on the top-right corner of the view it marks.
    for (auto [badge, marked] : {std::pair<QWidget*, QWidget*>{weightingFeatureBadge, weightningViewBackground},
                                 std::pair<QWidget*, QWidget*>{soundLevelFeatureBadge, mainTextViewBackground}}) {
        const QSize size(40, 18);
        const QRect frame = marked->geometry();
        // QRect::right() is one less than the right edge, so the 40x18 badge overhangs the box's
        // right edge by 6 points and is centred on its top edge.
        badge->setGeometry(frame.right() + 7 - size.width(), frame.top() - size.height() / 2, size.width(), size.height());
    }

    // Gauge and the dark top area.
    const int gaugeTop = int(topSafeArea + lcViewWithNewUITopIndent.constant() + lcWorkaroundTopConstraint.constant());
    const int gaugeBottom = boxesTop - 8;
    int gaugeWidth = w;
    // The width cap applies only while the constraint's priority is above 500; otherwise the gauge
    // container spans the full width.
    if (lcHomeViewiPadWidth.priority() > 500)
        gaugeWidth = std::min(w, int(lcHomeViewiPadWidth.constant()));
    vGaugeContainer->setGeometry((w - gaugeWidth) / 2, gaugeTop, gaugeWidth, std::max(0, gaugeBottom - gaugeTop));
    // The embedded gauge is pinned to all four edges of its container.
    for (QWidget* gauge : vGaugeContainer->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        gauge->setGeometry(vGaugeContainer->rect());
    // The dark area reaches the gauge's bottom plus lcTopDarkHeightFix; a negative value shortens
    // it, and a result below 0 becomes 0.
    vTopDark->setGeometry(0, 0, w, std::max(0, gaugeBottom + int(lcTopDarkHeightFix.constant())));

    // Emitted after every frame is set, so handlers see the final geometry, including
    // spectrumStripHeight().
    emit didLayoutSubviews();
}
