/*
 * Builds and paints the two hearing-test step bars. The base class makes one round image view per
 * icon name, with a bridge between each pair of neighbours. It keeps done flags and current icon
 * names in lists parallel to the circles and offers painters indexed from 1. Every paint starts
 * with resetLook(), which returns all circles and bridges to waiting, then applies the look of
 * currentStep(). The preparation bar accepts steps 1 to 4 and the ear bar 0 to 4; any other step
 * returns early and leaves the last painted look.
 */
#include "hearing/screens/flow/HearTestStepBars.h"

#include <QBoxLayout>

#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"
#include "ui/View.h"

namespace {
constexpr int kStepCircleSide = 40;
constexpr int kStepIconSide = 22;
constexpr int kStepBridgeHeight = 2;

PaletteColor stepBarBrandRed()
{
    return PaletteColor::named(QStringLiteral("brandRed"));
}
}  // namespace

HTStepBarViewController::HTStepBarViewController(QStringList icons, QObject* parent)
    : ViewController(parent), baseIcons_(std::move(icons)), iconNames_(baseIcons_)
{
    // done_ is sized to the icon count up front, so its indexes match the circles before the view
    // exists.
    for (int i = 0; i < baseIcons_.size(); ++i)
        done_.append(false);
}

void HTStepBarViewController::loadView()
{
    auto* root = new QWidget;
    auto* row = new QHBoxLayout(root);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < baseIcons_.size(); ++i) {
        // A bridge goes only before the second and later circles, so n circles get n − 1 bridges.
        // Stretch 1 lets the bridges share all spare width while circles keep their 40-point side.
        if (i > 0) {
            auto* bridge = new View(root);
            bridge->setFixedHeight(kStepBridgeHeight);
            row->addWidget(bridge, 1);
            bridges_.append(bridge);
        }
        auto* circle = new PBStyledImageView(root);
        circle->setFixedSize(kStepCircleSide, kStepCircleSide);
        circle->setRound(true);
        circle->setContentMode(ImageView::ContentMode::Center);
        row->addWidget(circle, 0, Qt::AlignVCenter);
        circles_.append(circle);
    }
    setView(root);
}

void HTStepBarViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Border width is set only here; resetLook and the painters change only colours.
    for (PBStyledImageView* circle : circles_)
        circle->setBorderWidth(2);
    resetLook();
    paint();
}

PBStyledImageView* HTStepBarViewController::ivStep(int i)
{
    // view() loads the view first, so the lists are filled. value() answers null for an index out
    // of range, such as 0.
    view();
    return circles_.value(i - 1);
}

View* HTStepBarViewController::vBridge(int i)
{
    view();
    return bridges_.value(i - 1);
}

void HTStepBarViewController::setStep(int step)
{
    currentStep_ = step;
    // Before loading, the step is only stored; viewDidLoad paints it.
    if (isViewLoaded())
        paint();
}

void HTStepBarViewController::resetLook()
{
    for (int i = 1; i <= circles_.size(); ++i) {
        // The done flag and icon name are reset before applyIcon, so the circle gets the waiting
        // tint and the base icon.
        done_[i - 1] = false;
        iconNames_[i - 1] = baseIcons_[i - 1];
        PBStyledImageView* circle = circles_[i - 1];
        RefreshColorScheme::setBackgroundColor(circle, ColorPalette::defaultBackground());
        circle->setBorderColor(PaletteColor(ColorPalette::colorWithHex(kWaitingIconTint)));
        applyIcon(i);
    }
    for (View* bridge : bridges_)
        RefreshColorScheme::setBackgroundColor(bridge, PaletteColor(ColorPalette::colorWithHex(kWaitingIconTint)));
}

void HTStepBarViewController::markDone(int circle)
{
    // The flag is set before applyIcon, so the icon takes the done tint.
    done_[circle - 1] = true;
    RefreshColorScheme::setBackgroundColor(circles_[circle - 1], stepBarBrandRed());
    circles_[circle - 1]->setBorderColor(stepBarBrandRed());
    applyIcon(circle);
}

void HTStepBarViewController::markCurrent(int circle)
{
    // Changes only the border; background, icon and done flag stay as they were.
    circles_[circle - 1]->setBorderColor(stepBarBrandRed());
}

void HTStepBarViewController::markBridge(int bridge)
{
    RefreshColorScheme::setBackgroundColor(bridges_[bridge - 1], stepBarBrandRed());
}

void HTStepBarViewController::showFilledIcon(int circle)
{
    // The suffix is added to the base name, not the current one, so repeated calls never give
    // "_fill_fill".
    iconNames_[circle - 1] = baseIcons_[circle - 1] + QStringLiteral("_fill");
    applyIcon(circle);
}

void HTStepBarViewController::applyIcon(int circle)
{
    // The tint depends only on the done flag, not on whether the filled icon is shown.
    const QColor tint = ColorPalette::colorWithHex(done_[circle - 1] ? kDoneIconTint : kWaitingIconTint);
    const QPixmap icon = ImageAssets::imageNamed(iconNames_[circle - 1], QSizeF(kStepIconSide, kStepIconSide));
    circles_[circle - 1]->setImage(ImageAssets::tinted(icon, tint));
}

// --- preparation bar ---------------------------------------------------------------------------

BeforeTestTopProgressBarViewController::BeforeTestTopProgressBarViewController(QObject* parent)
    : HTStepBarViewController({QStringLiteral("topBar_quite"), QStringLiteral("topBar_headphones"),
                               QStringLiteral("topBar_volume"), QStringLiteral("topBar_tutorial")},
                              parent)
{
}

void BeforeTestTopProgressBarViewController::paint()
{
    const int n = currentStep();
    if (n < 1 || n > 4)
        return;
    resetLook();
    // Example: step 3 marks circles 1 and 2 done, turns bridges 1 and 2 red and fills their icons.
    // The next loop gives circles 1 to 3 a red border, and circle 4 stays waiting.
    for (int i = 1; i < n; ++i) {
        markDone(i);
        markBridge(i);
        showFilledIcon(i);
    }
    // Repeats the red border on done circles, which already have one; only circle n actually
    // changes.
    for (int i = 1; i <= n; ++i)
        markCurrent(i);
}

// --- ear bar -----------------------------------------------------------------------------------

HearTestTopStepBarViewController::HearTestTopStepBarViewController(QObject* parent)
    : HTStepBarViewController({QStringLiteral("leftEarLogo"), QStringLiteral("rightEarLogo")}, parent)
{
}

void HearTestTopStepBarViewController::paint()
{
    const int n = currentStep();
    // Unlike the preparation bar, step 0 is accepted here.
    if (n < 0 || n > 4)
        return;
    resetLook();
    switch (n) {
    case 0:
        markCurrent(1);
        markCurrent(2);
        break;
    case 1:
        markCurrent(1);
        break;
    // With only the left ear done, the bridge stays grey until the right ear's test begins at step
    // 3.
    case 2:
        markDone(1);
        break;
    case 3:
        markBridge(1);
        markDone(1);
        markCurrent(2);
        break;
    case 4:
        markBridge(1);
        markDone(1);
        markDone(2);
        break;
    }
}
