/*
 * Creates the analyser screen's child widgets, places them by hand in layoutSubviews from the
 * view's size and the constraint values, and then emits didLayoutSubviews. The two rounded label
 * types share paintRoundedBackground, which clips to a rounded rectangle and fills it before the
 * text is drawn, so text near the corners is clipped too. The bottom bar and the spectrum's lower
 * edge slide down by how far their indent constraints go below zero. The top row fills from both
 * sides toward a centre area, and the spectrum takes whatever height is left between the two.
 */
#include "spectrum/AnalyserScreenView.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "ui/Button.h"
#include "ui/NewFeatureBadgeView.h"
#include "ui/RefreshColorScheme.h"
#include "ui/UIButtonWithTwoLabels.h"
#include "ui/UILabelWithMargin.h"

namespace {
constexpr double kCornerRadius = 14;
constexpr int kMargin = 8;
constexpr int kButton = 32;
constexpr int kPeakWidth = 124;
constexpr int kNoteWidth = 48;
constexpr int kReadoutWidth = 118;
constexpr int kMarkerWidth = 150;
constexpr int kMaxMinWidth = 190;

/// Clips `painter` to the rounded shape of `label` and fills it with the label's background.
void paintRoundedBackground(QPainter& painter, QWidget* label)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(label->rect()), kCornerRadius, kCornerRadius);
    painter.setClipPath(shape);
    const QColor background = RefreshColorScheme::backgroundColor(label).resolved();
    // An unset background leaves the shape unfilled, but the clip still applies to the text drawn
    // afterwards.
    if (background.isValid())
        painter.fillPath(shape, background);
}
}  // namespace

RoundedReadoutLabel::RoundedReadoutLabel(QWidget* parent) : Label(parent)
{
    setTextAlignment(Qt::AlignCenter);
    setNumberOfLines(1);
    setAdjustsFontSizeToFitWidth(true);
    setMinimumScaleFactor(0.6);
}

void RoundedReadoutLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedBackground(painter, this);
    drawTextInRect(painter, QRectF(rect()));
}

RoundedMarginLabel::RoundedMarginLabel(QWidget* parent) : UILabelWithMargin(parent) {}

void RoundedMarginLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintRoundedBackground(painter, this);
    drawTextInRect(painter, QRectF(rect()));
}

AnalyserScreenView::AnalyserScreenView(QWidget* parent) : LayoutPassView(parent)
{
    viewForSpectrum = new SpectrumStripHost(this);
    vSeparator = new QWidget(this);
    vSeparator->setAttribute(Qt::WA_StyledBackground, true);
    centerView = new View(this);
    lblFloatingLeft = new RoundedReadoutLabel(this);
    lblNote = new UILabelWithMargin(this);
    lblNote->setTextAlignment(Qt::AlignCenter);
    lblCurrentReadings = new RoundedReadoutLabel(this);
    lblMaxMin = new RoundedMarginLabel(this);
    lblMaxMin->setTextAlignment(Qt::AlignCenter);
    lblMaxMin->setNumberOfLines(1);
    lblFloatingRight = new RoundedReadoutLabel(this);
    btnHelp = new Button(this);
    helpBadgeView = new NewFeatureBadgeView(this);
    btnAim = new Button(this);
    btnStartStop = new Button(this);
    btnMaximizer = new Button(this);
    btnRightMenu = new Button(this);
    for (Button* button : {btnHelp, btnAim, btnStartStop, btnMaximizer, btnRightMenu})
        button->setCursor(Qt::PointingHandCursor);
    bottomBar = new View(this);
    btnGraph = new UIButtonWithTwoLabels(bottomBar);
    btnOctaves = new UIButtonWithTwoLabels(bottomBar);
    btnFFT = new UIButtonWithTwoLabels(bottomBar);
    btnHold = new UIButtonWithTwoLabels(bottomBar);
    // The spectrum borrowed into viewForSpectrum draws first; everything else stays above it.
    viewForSpectrum->lower();
}

void AnalyserScreenView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int left = int(lcMainViewLeading.constant());
    // The lift is used by its magnitude, so a negative or positive constant gives the same gap.
    const int lift = int(std::abs(bottomConstraintForiPhoneX.constant()));

    // Bottom: the option buttons, pushed below the edge when the spectrum is maximised.
    // At -69 the bar (and the strip kept for the home indicator) has left the screen entirely.
    const double pushedShare = -lcBottomBarWithButtonsIndent.constant() / kBottomBarHeight;
    // For example, with h 400 and lift 20, indent 0 gives barTop = 400 - 20 - 69 = 311. Indent -69
    // gives a share of 1, so barTop = 311 + 89 = 400, exactly the bottom edge, with the lift strip
    // off screen too.
    const int barTop = h - lift - kBottomBarHeight + int(std::lround(pushedShare * (kBottomBarHeight + lift)));
    // The bar's height includes the lift strip beneath the buttons.
    bottomBar->setGeometry(left, barTop, w - left, kBottomBarHeight + lift);
    const int buttonWidth = (w - left) / 4;
    int x = 0;
    for (UIButtonWithTwoLabels* button : {btnGraph, btnOctaves, btnFFT, btnHold}) {
        // The last button takes the remainder, so integer division loses no pixels. A width of 667
        // gives 166 for the first three buttons and 169 for Hold.
        const int width = button == btnHold ? (w - left) - x : buttonWidth;
        button->setGeometry(x, 0, width, kBottomBarHeight);
        x += width;
    }
    const double spectrumShare = -lcBottomBarIndent.constant() / kBottomBarHeight;
    // The spectrum's bottom follows its own indent the same way, independently of the buttons'
    // indent.
    const int spectrumBottom = h - lift - kBottomBarHeight + int(std::lround(spectrumShare * (kBottomBarHeight + lift)));
    vSeparator->setGeometry(left, spectrumBottom - 1, w - left, 1);

    // Top row.
    const int top = kMargin;
    const int rowHeight = kTopBarHeight - 8;
    // A negative offset is clamped to 0, so the readouts never start left of the content inset.
    const int readoutLeft = left + std::max(0, int(lcVolumeBackground.constant()));
    lblFloatingLeft->setGeometry(readoutLeft, top, kPeakWidth, rowHeight);
    lblNote->setGeometry(readoutLeft + kPeakWidth + 4, top, kNoteWidth, rowHeight);

    int right = w - kMargin;
    // Buttons are placed right to left, each 32 wide with 6 between: menu at w - 40, maximise at w
    // - 78, start/stop at w - 116 and aim at w - 154. After the loop, right stands at w - 160.
    for (Button* button : {btnRightMenu, btnMaximizer, btnStartStop, btnAim}) {
        right -= kButton;
        button->setGeometry(right, top - 2, kButton, kButton);
        right -= 6;
    }
    // The level readout spans w - 278 to w - 160, and the help button then sits at w - 316.
    lblFloatingRight->setGeometry(right - kReadoutWidth, top, kReadoutWidth, rowHeight);
    right -= kReadoutWidth + 6;
    right -= kButton;
    btnHelp->setGeometry(right, top - 2, kButton, kButton);
    const QSize badge = helpBadgeView->sizeHint();
    helpBadgeView->setGeometry(right - 4 - badge.width(), top + (rowHeight - badge.height()) / 2, badge.width(), badge.height());
    // The badge is always positioned but takes room only while visible, so a hidden badge lets the
    // centre area reach up to the help button.
    right -= helpBadgeView->isHidden() ? 0 : badge.width() + 4;

    // The extra 12 covers the 4-point gap before the note plus 8 after it.
    const int centreLeft = readoutLeft + kPeakWidth + kNoteWidth + 12;
    const int centreRight = right - 8;
    // The width is clamped at 0 on narrow views where the two sides meet.
    const int centreWidth = std::max(0, centreRight - centreLeft);
    centerView->setGeometry(centreLeft, top, centreWidth, rowHeight);
    const int markerWidth = std::min(kMarkerWidth, centreWidth);
    lblCurrentReadings->setGeometry(centreLeft, top, markerWidth, rowHeight);
    // The max/min label gets what the marker readout leaves of the centre, at most 190, and both
    // labels shrink to 0 when the centre has no room.
    lblMaxMin->setGeometry(centreLeft + markerWidth, top, std::max(0, std::min(kMaxMinWidth, centreWidth - markerWidth)), rowHeight);

    // The spectrum between them.
    const int spectrumTop = kTopBarHeight + kMargin + int(lcSpectrumTopInset.constant());
    // The spectrum's top is 36 + 8 + inset, and it stops one point above the separator. The clamp
    // keeps a raised bottom from producing a negative height.
    viewForSpectrum->setGeometry(left, spectrumTop, w - left, std::max(0, spectrumBottom - 1 - spectrumTop));
    // The signal is emitted last so listeners see the final geometry of every child.
    emit didLayoutSubviews();
}
