/*
 * The controller builds its whole widget tree in loadView: a scroll area holding one column with
 * the ring row and its two figures, an explanation, the latest-test button, four tappable sections
 * and the new-test button. viewDidLoad sets the fixed texts and the device-specific top margin.
 * updateData reads the last stored result from the shared data manager and overwrites the empty
 * state set by resetUserData. The ring's size comes from layoutRing, which reruns whenever the top
 * height changes and on every layout pass. A new test is presented with this controller as
 * delegate, and finishing it triggers updateData again.
 */
#include "hearing/screens/results/HearingTestDashboardViewController.h"

#include <QBoxLayout>
#include <QScrollArea>

#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/screens/results/HTCircleLoaderView.h"
#include "hearing/screens/results/HTResultAudiogramViewController.h"
#include "hearing/screens/results/HearingLossReportView.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "hearing/screens/results/HearingTestDashboardLayout.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Storyboard.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewTools.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/WrappingLabel.h"
#include "ui/LabelText.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

namespace {
// The side margin is used both for the column's margins and for subtracting the ring's usable
// width in layoutRing, so the two stay in step.
constexpr int kDashboardSideMargin = 20;
constexpr int kDashboardDefaultTopIndent = 16;
// This height is used while the host has not given a positive top height.
constexpr double kDashboardDefaultTopItemHeight = 220;
// The opacity given to the ear image that is not the better one.
constexpr double kDashboardDimmedEar = 0.5;
constexpr double kDashboardTextLineSpacing = 8;
constexpr int kDashboardEarImageHeight = 44;

Label* dashboardHeader(QWidget* parent)
{
    auto* label = new Label(parent);
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 13));
    label->setTextColor(ColorPalette::settingsHeaderText());
    return label;
}

Label* dashboardBody(QWidget* parent)
{
    auto* label = new WrappingLabel(parent);
    label->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 17));
    label->setTextColor(ColorPalette::dosimeterPercentValue());
    label->setNumberOfLines(0);
    return label;
}

ImageView* dashboardEarImage(QWidget* parent, const QString& name)
{
    auto* image = new ImageView(parent);
    // The image is loaded at the same 32 x 44 size as the fixed widget size and tinted with the
    // same red as the capacity figures.
    image->setImage(ImageAssets::tinted(ImageAssets::imageNamed(name, QSizeF(32, kDashboardEarImageHeight)),
                                        ColorPalette::colorWithHex(0xCA3947)));
    image->setFixedSize(32, kDashboardEarImageHeight);
    return image;
}
}  // namespace

HearingTestDashboardViewController::HearingTestDashboardViewController(QObject* parent) : HTBaseViewController(parent) {}

// The returned section carries a QVBoxLayout, which lets callers cast its layout back and append
// rows under the header. The header label is handed out through `header`.
QWidget* HearingTestDashboardViewController::makeSection(QVBoxLayout* column, const QString& segue, Label** header)
{
    auto* section = new View();
    auto* sectionColumn = new QVBoxLayout(section);
    sectionColumn->setContentsMargins(0, 14, 0, 14);
    sectionColumn->setSpacing(10);
    *header = dashboardHeader(section);
    sectionColumn->addWidget(*header);
    section->setCursor(Qt::PointingHandCursor);
    // The segue identifier is captured by value, so each section keeps its own identifier after
    // this call returns.
    connect(new TapGestureRecognizer(section), &GestureRecognizer::action, this,
            [this, segue] { performSegueWithIdentifier(segue); });
    column->addWidget(section);
    return section;
}

void HearingTestDashboardViewController::loadView()
{
    auto* root = new View();
    auto* rootColumn = new QVBoxLayout(root);
    rootColumn->setContentsMargins(0, 0, 0, 0);
    scrollView_ = new QScrollArea(root);
    scrollView_->setFrameShape(QFrame::NoFrame);
    // Because the content is resizable, it follows the viewport's width. With both bars hidden,
    // scrolling only happens by dragging.
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rootColumn->addWidget(scrollView_);

    auto* content = new View();
    column_ = new QVBoxLayout(content);
    // The top margin set here is provisional; viewDidLoad replaces it with the device-specific
    // indent.
    column_->setContentsMargins(kDashboardSideMargin, kDashboardDefaultTopIndent, kDashboardSideMargin, 20);
    column_->setSpacing(0);

    // The ring with the share of hearing each ear kept, the left ear's figure on its left.
    vToItemContainer_ = new View(content);
    auto* top = new QHBoxLayout(vToItemContainer_);
    top->setContentsMargins(0, 0, 0, 0);
    lblLeftEarResults_ = new Label(vToItemContainer_);
    lblLeftEarResults_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRightEarResults_ = new Label(vToItemContainer_);
    lblRightEarResults_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (Label* figure : {lblLeftEarResults_, lblRightEarResults_}) {
        figure->setAdjustsFontSizeToFitWidth(true);
        figure->setMinimumScaleFactor(0.6);
    }
    circleLoader_ = new HTCircleLoaderView(vToItemContainer_);
    // Both figures stretch equally around the ring, which has no stretch, so the width left over
    // by the ring's fixed size is split evenly between the left and right figures.
    top->addWidget(lblLeftEarResults_, 1);
    top->addWidget(circleLoader_);
    top->addWidget(lblRightEarResults_, 1);
    column_->addWidget(vToItemContainer_);
    // What the two percentages mean, for a user who has not read about the test.
    lblCapacityExplanation_ = new WrappingLabel(content);
    lblCapacityExplanation_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 13));
    lblCapacityExplanation_->setTextColor(ColorPalette::settingsHeaderText());
    lblCapacityExplanation_->setTextAlignment(Qt::AlignHCenter);
    column_->addWidget(lblCapacityExplanation_);

    btnLatestTestDate_ = new Button(content);
    btnLatestTestDate_->setTitleFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 14));
    btnLatestTestDate_->setFixedHeight(40);
    btnLatestTestDate_->setCursor(Qt::PointingHandCursor);
    connect(btnLatestTestDate_, &QAbstractButton::clicked, this,
            [this] { performSegueWithIdentifier(QString::fromLatin1(HearingResultScenes::kReportViewSegue)); });
    column_->addWidget(btnLatestTestDate_);

    vHearingLevelContainer_ = makeSection(column_, QString::fromLatin1(kHearingLevelSegue), &lblHearingLevel_);
    auto* levelRow = new QHBoxLayout();
    levelRow->setSpacing(16);
    lossLevelReportView_ = new HearingLossReportView(vHearingLevelContainer_);
    lossLevelReportView_->setFixedSize(96, 84);
    lossLevelReportView_->setLevelItemsInset(4);
    lblHearingLossLevel_ = dashboardBody(vHearingLevelContainer_);
    levelRow->addWidget(lossLevelReportView_);
    levelRow->addWidget(lblHearingLossLevel_, 1);
    // This cast holds because makeSection installed a QVBoxLayout on the section.
    static_cast<QVBoxLayout*>(vHearingLevelContainer_->layout())->addLayout(levelRow);

    vBestEarContainer_ = makeSection(column_, QString::fromLatin1(kBestEarSegue), &lblBestEar_);
    auto* earRow = new QHBoxLayout();
    earRow->setSpacing(8);
    ivLeftEar_ = dashboardEarImage(vBestEarContainer_, QStringLiteral("htLeftEar"));
    ivRightEar_ = dashboardEarImage(vBestEarContainer_, QStringLiteral("htRightEar"));
    lblBestEarResult_ = dashboardBody(vBestEarContainer_);
    earRow->addWidget(ivLeftEar_);
    earRow->addWidget(ivRightEar_);
    earRow->addSpacing(8);
    earRow->addWidget(lblBestEarResult_, 1);
    static_cast<QVBoxLayout*>(vBestEarContainer_->layout())->addLayout(earRow);

    vHearCompareContainer_ = makeSection(column_, QString::fromLatin1(kCompareToOthersSegue), &lblComparedToOthers_);
    vHistoryContainer_ = makeSection(column_, QString::fromLatin1(kHistorySegue), &lblHistory_);
    // The two link-like sections show their title as the text itself.
    for (Label* link : {lblComparedToOthers_, lblHistory_}) {
        link->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 17));
        link->setTextColor(ColorPalette::dosimeterPercentValue());
    }

    column_->addSpacing(18);
    btnStartNewTest_ = new PBStyledButton(content);
    btnStartNewTest_->setCornerRadius(4);
    btnStartNewTest_->setFixedHeight(54);
    btnStartNewTest_->setTitleFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 16));
    btnStartNewTest_->setTitleColor(PaletteColor(QColor(Qt::white)));
    btnStartNewTest_->setBackgroundColor(PaletteColor::named(QStringLiteral("brandRed")));
    btnStartNewTest_->setCursor(Qt::PointingHandCursor);
    connect(btnStartNewTest_, &QAbstractButton::clicked, this, &HearingTestDashboardViewController::startNewTestAction);
    column_->addWidget(btnStartNewTest_);
    // When the content is shorter than the viewport, the stretch keeps the items packed at the
    // top.
    column_->addStretch(1);

    scrollView_->setWidget(content);
    setView(root);
}

void HearingTestDashboardViewController::viewDidLoad()
{
    HTBaseViewController::viewDidLoad();
    // updateData runs here because it needs the widgets from loadView; it runs again on each
    // appearance.
    updateData();
    lblCapacityExplanation_->setText(localised(QStringLiteral("hearing_test.dashboard.capacity_explained")));
    lblHistory_->setText(localised(QStringLiteral("testingHistory")));
    lblHistory_->setAccessibleName(localised(QStringLiteral("testingHistory")).toLower());
    lblHearingLevel_->setText(localised(QStringLiteral("hearingLevel")));
    lblBestEar_->setText(localised(QStringLiteral("bestEar")));
    lblComparedToOthers_->setText(localised(QStringLiteral("comparedToOthers")));
    btnStartNewTest_->setTitle(localised(QStringLiteral("startNewTest")));
    // Example: a tablet gets 12, while a phone with no listed height gets nullopt and keeps the
    // default of 16.
    const std::optional<double> indent = HearingTestDashboardLayout::topIndent(DeviceProfile::current());
    QMargins margins = column_->contentsMargins();
    margins.setTop(int(indent.value_or(kDashboardDefaultTopIndent)));
    column_->setContentsMargins(margins);
    // The stored height is reapplied because the host may have set it before the view existed; at
    // that time only the value was kept.
    setTopItemHeight(topItemHeight_);
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void HearingTestDashboardViewController::setupSchemeDependentUI()
{
    // The braced list needs one element type, which is why the scroll area and the ring view are
    // cast to QWidget*.
    for (QWidget* painted : {view(), static_cast<QWidget*>(scrollView_), scrollView_->widget(), vToItemContainer_,
                             vHearingLevelContainer_, vBestEarContainer_, vHearCompareContainer_, vHistoryContainer_,
                             static_cast<QWidget*>(circleLoader_)})
        RefreshColorScheme::setBackgroundColor(painted, ColorPalette::defaultBackground());
    // The ring's tracks are the accent background: near black in the dark scheme, light grey in the light one.
    circleLoader_->setDbBackColor(ColorPalette::accentBackgroundNew().resolved());
}

void HearingTestDashboardViewController::setTopItemHeight(double height)
{
    topItemHeight_ = height;
    // The container exists only after loadView; before that, the height is only stored.
    if (vToItemContainer_)
        vToItemContainer_->setFixedHeight(int(height > 0 ? height : kDashboardDefaultTopItemHeight));
    layoutRing();
}

void HearingTestDashboardViewController::layoutRing()
{
    // The ring is a square as high as its item, but leaves half the width to the two figures.
    if (!vToItemContainer_ || !scrollView_)
        return;
    // Example: with a viewport 375 wide and a top item of 220, the width is 335, half of it is
    // 167, and the ring's side is min(220, 167) = 167.
    const int width = scrollView_->viewport()->width() - 2 * kDashboardSideMargin;
    // maximumHeight equals the value given to setFixedHeight in setTopItemHeight.
    const int side = std::min(vToItemContainer_->maximumHeight(), width / 2);
    // A viewport narrower than both margins would give a negative side, so the side is clamped to
    // 0.
    circleLoader_->setFixedSize(std::max(side, 0), std::max(side, 0));
}

void HearingTestDashboardViewController::viewDidLayoutSubviews()
{
    HTBaseViewController::viewDidLayoutSubviews();
    // The ring is re-fitted on each layout pass because the viewport's width may have changed, for
    // example after the first show.
    layoutRing();
}

void HearingTestDashboardViewController::viewWillAppear(bool animated)
{
    HTBaseViewController::viewWillAppear(animated);
    // The top height and the data are reapplied on every appearance, since a test may have been
    // stored while another screen was shown.
    setTopItemHeight(topItemHeight_);
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    updateData();
}

void HearingTestDashboardViewController::viewWillDisappear(bool animated)
{
    HTBaseViewController::viewWillDisappear(animated);
    // The bar is shown again for the screens this one pushes; only the dashboard hides it.
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false);
}

void HearingTestDashboardViewController::updateData()
{
    // The previous result is cleared first, so a result that is no longer stored cannot linger and
    // reach the report segue.
    lastHearingResult_.reset();
    HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
    // This asks for the last stored item; when the store holds none, the index passed is -1. The
    // else branch covers any returned result that tests false.
    if (HearingTestResult last = store.itemAtIndex(store.itemsCount() - 1)) {
        btnLatestTestDate_->setTitle(QStringLiteral("%1 %2").arg(localised(QStringLiteral("latestTest")),
                                                                 HearingResultTexts::testDateText(*last)));
        // The light grey of the dark scheme, and a readable grey in the light one.
        btnLatestTestDate_->setTitleColor(ColorPalette::detailsText());
        lastHearingResult_ = last;
    } else {
        // Without a result there is no latest test to name or open.
        btnLatestTestDate_->setTitle(QString());
    }
    // The button is disabled without a result, so the report cannot be opened empty from here.
    btnLatestTestDate_->setEnabled(bool(lastHearingResult_));
    // The empty state is always set first and serves as the baseline; the lines below overwrite it
    // only when a result exists.
    resetUserData();
    if (!lastHearingResult_)
        return;
    const HearingTestResultsModel& result = *lastHearingResult_;
    lossLevelReportView_->setHearingLossLevel(result.hearingLossLevel());
    const int bestEar = result.yourBestEar();
    // A better ear of 1 dims the left image, and 0 dims the right; any other value leaves both at
    // full opacity.
    ViewTools::setAlpha(ivLeftEar_, bestEar == 1 ? kDashboardDimmedEar : 1);
    ViewTools::setAlpha(ivRightEar_, bestEar == 0 ? kDashboardDimmedEar : 1);
    LabelText::setTextWithLineSpacing(*lblBestEarResult_, HearingResultTexts::bestEarText(bestEar), kDashboardTextLineSpacing);
    LabelText::setTextWithLineSpacing(*lblHearingLossLevel_, result.hearingLossLevelString(), kDashboardTextLineSpacing);
    updateTotalResultsWithLeft(result.leftEarCapacity(), result.rightEarCapacity());
}

void HearingTestDashboardViewController::resetUserData()
{
    lossLevelReportView_->setHearingLossLevel(0);
    LabelText::setTextWithLineSpacing(*lblBestEarResult_, localised(QStringLiteral("hearEqually")), kDashboardTextLineSpacing);
    LabelText::setTextWithLineSpacing(*lblHearingLossLevel_, localised(QStringLiteral("youHaveNoLoss")), kDashboardTextLineSpacing);
    ViewTools::setAlpha(ivLeftEar_, 1);
    ViewTools::setAlpha(ivRightEar_, 1);
    // A value of 1 for each ear shows "100 %" on both sides and both rings full.
    updateTotalResultsWithLeft(1, 1);
}

void HearingTestDashboardViewController::updateTotalResultsWithLeft(double left, double rightEarResults)
{
    using namespace HearingTestDashboardLayout;
    // The sizes are looked up from the current device on every refresh.
    const CapacityFontSizes sizes = capacityFontSizes(DeviceProfile::current());
    lblLeftEarResults_->setAttributedText(capacityText(localised(QStringLiteral("leftOneLetter")), left, sizes));
    lblRightEarResults_->setAttributedText(capacityText(localised(QStringLiteral("rightOneLetter")), rightEarResults, sizes));
    // The spoken label uses its own localised word, lowercased, with the same whole percentage as
    // the visible figure.
    lblLeftEarResults_->setAccessibleName(QStringLiteral("%1 %2 %").arg(localised(QStringLiteral("untrusted.hear_test.results.result.left")))
                                              .arg(capacityPercent(left)).toLower());
    lblRightEarResults_->setAccessibleName(QStringLiteral("%1 %2 %").arg(localised(QStringLiteral("untrusted.hear_test.results.result.right")))
                                               .arg(capacityPercent(rightEarResults)).toLower());
    // The ring shows what the figures say: a share between none and all.
    circleLoader_->updateDbStrokeEndLeft(capacityPercent(left) / 100.0, capacityPercent(rightEarResults) / 100.0);
}

void HearingTestDashboardViewController::startNewTestAction()
{
    const auto storyboard = Storyboard::storyboardWithName(QString::fromLatin1(HearingResultScenes::kStoryboard));
    // If either the storyboard or the scene cannot be made, flow stays null and nothing is
    // presented.
    ViewController* flow = storyboard ? storyboard->instantiateViewControllerWithIdentifier(QString::fromLatin1(kNewTestFlowScene)) : nullptr;
    if (!flow)
        return;
    // Only a HearingTestFlow gets this controller as delegate; a scene of another type is
    // presented without one.
    if (auto* hearingFlow = dynamic_cast<HearingTestFlow*>(flow))
        hearingFlow->setHearTestDelegate(this);
    presentViewController(flow, true);
}

void HearingTestDashboardViewController::userDidFinishHearingTest()
{
    // Refreshes the screen so the test just finished is shown.
    updateData();
}

void HearingTestDashboardViewController::prepareForSegue(StoryboardSegue& segue, QObject* sender)
{
    HTBaseViewController::prepareForSegue(segue, sender);
    // Only the report segue gets a result here, and it is the one read by the latest updateData;
    // the section segues receive nothing beyond what the base class does.
    if (segue.identifier() == QLatin1String(HearingResultScenes::kReportViewSegue)) {
        if (auto* receiver = dynamic_cast<HTResultsReceiver*>(segue.destinationViewController()))
            receiver->setResults(lastHearingResult_);
    }
}
