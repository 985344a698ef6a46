/*
 * Builds the layered base screens of the hearing test: load-event logging, the dark root view, the
 * column of step bar, title, content and buttons, the screen with three option buttons, and the
 * preparation step bar. The title and intro layers call their parent's loadView first and then add
 * to the widgets it already made; the intro screen, for example, puts its buttons into the button
 * area the title layer created. A step bar becomes a child view controller inside a holder that
 * stays hidden until embedStepBar runs. The button helpers only restyle buttons, so they need the
 * view loaded first.
 */
#include "hearing/screens/flow/HTBaseViewControllers.h"

#include <QBoxLayout>

#include "services/PushwooshRequests.h"
#include "services/PushwooshTrackingService.h"
#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "hearing/screens/flow/HTScreenLayout.h"
#include "platform/foundation/Localization.h"
#include "platform/views/NavigationController.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/LabelText.h"
#include "ui/PBAppearance.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "hearing/screens/flow/HearTestStepBars.h"

namespace {
// Root colour of every HTBaseViewController; the title/subtitle layer paints over it with the
// scheme's default background.
constexpr unsigned kHTBaseBackground = 0x202026;
// Until a bar is embedded the holder is hidden and takes no room in the column; after embedStepBar
// this height stays reserved even while the bar is hidden.
constexpr int kHTStepBarHeight = 56;
}  // namespace

// --- HTEventLogViewController ------------------------------------------------------------------

HTEventLogViewController::HTEventLogViewController(QObject* parent) : ViewController(parent) {}

// The appearance's enum is passed on as the int the ViewController override returns.
int HTEventLogViewController::preferredStatusBarStyle() const
{
    return int(PBAppearance::appearance().preferredStatusBarStyle());
}

void HTEventLogViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Without a name only the base handling runs and nothing is logged.
    if (loadEventName_.isEmpty())
        return;
    snmEventTracer::addEvent(loadEventName_);
    snmEventTracer::addEvent(QStringLiteral("Hear_Test_View_Loaded"), QVariantMap{{QStringLiteral("view_id"), loadEventName_}});
    // The push-service event is queued on the shared tracking service rather than sent here.
    PushwooshTrackingService::sharedService().addRequest(std::make_shared<PushwooshPostEventRequest>(
        PushwooshPostEventRequest::hearingTestStageLoadedKey(), QVariantMap{{QStringLiteral("stage_name"), loadEventName_}}));
}

// --- HTBaseViewController ----------------------------------------------------------------------

void HTBaseViewController::loadView()
{
    auto* root = new QWidget;
    // Without auto-fill the background colour set next would not be painted.
    root->setAutoFillBackground(true);
    RefreshColorScheme::setBackgroundColor(root, PaletteColor(ColorPalette::colorWithHex(kHTBaseBackground)));
    setView(root);
    // Registers the screen so colour-scheme changes repaint it.
    ScreenSchemeRefresh::observeColorScheme(this);
}

// --- HTBaseTitleSubtitleViewController ---------------------------------------------------------

void HTBaseTitleSubtitleViewController::loadView()
{
    HTBaseViewController::loadView();
    QWidget* root = view();
    // Overrides the dark colour the parent just set.
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());

    auto* column = new QVBoxLayout(root);
    // The bottom margin is the safe-area inset plus 20; an inset of 34 gives 54.
    column->setContentsMargins(HTScreenLayout::kSideMargin, 8, HTScreenLayout::kSideMargin, int(SafeArea::bottom()) + 20);
    column->setSpacing(16);
    stepBarHolder_ = new QWidget(root);
    stepBarHolder_->setFixedHeight(kHTStepBarHeight);
    stepBarHolder_->hide();
    lblTitle_ = HTScreenLayout::makeTitle(root);
    lblDescription_ = HTScreenLayout::makeBody(root);
    // setTitleText merges the description into the title label, so this label stays hidden unless
    // a subclass shows it.
    lblDescription_->hide();
    content_ = new QVBoxLayout;
    content_->setSpacing(14);
    buttons_ = new QVBoxLayout;
    buttons_->setSpacing(12);
    column->addWidget(stepBarHolder_);
    column->addWidget(lblTitle_);
    column->addWidget(lblDescription_);
    // Stretch factor 1 gives the content area all spare height, which pushes the buttons to the
    // bottom.
    column->addLayout(content_, 1);
    column->addLayout(buttons_);
}

void HTBaseTitleSubtitleViewController::viewDidLoad()
{
    HTBaseViewController::viewDidLoad();
}

void HTBaseTitleSubtitleViewController::setTitleText(const QString& title, const QString& description)
{
    // lblTitle() loads the view first and is null only if no title label was made.
    if (Label* label = lblTitle())
        LabelText::setMergedTitle(*label, title, description);
}

void HTBaseTitleSubtitleViewController::embedStepBar(ViewController* bar, int step)
{
    QWidget* holder = stepBarHolder();
    // Before the view loads the holder is null, so the call does nothing.
    if (!holder || !bar)
        return;
    // Only bars that implement the step protocol get the step; any other bar is embedded as it is.
    if (auto* stepBar = dynamic_cast<HearTestStepBarProtocol*>(bar))
        stepBar->setStep(step);
    // The child is added before its view enters the layout, and didMoveToParentViewController
    // comes last, after the holder is shown.
    addChildViewController(bar);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar->view());
    // A transition hides the bar for a moment; the page below must not move up meanwhile.
    QSizePolicy policy = holder->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    holder->setSizePolicy(policy);
    holder->show();
    bar->didMoveToParentViewController(this);
}

// --- HTBaseIntroViewController -----------------------------------------------------------------

void HTBaseIntroViewController::loadView()
{
    HTBaseTitleSubtitleViewController::loadView();
    btnOption1_ = HTScreenLayout::makePrimaryButton(view());
    btnOption2_ = HTScreenLayout::makeOptionButton(view());
    btnOption3_ = HTScreenLayout::makeOptionButton(view());
    // Added in the order 2, 3, 1, so the filled main button sits at the bottom.
    for (PBStyledButton* button : {btnOption2_, btnOption3_, btnOption1_}) {
        button->hide();
        buttonArea()->addWidget(button);
    }
}

void HTBaseIntroViewController::showOption(PBStyledButton* button, const QString& key)
{
    button->setTitle(Localization::localizedString(key));
    button->show();
}

void HTBaseIntroViewController::useOptionsAsChoices()
{
    // btnOption1 takes btnOption2's look and moves from last to first: the order 2, 3, 1 becomes
    // 1, 2, 3.
    PBStyledButton* reference = btnOption2();
    PBStyledButton* first = btnOption1();
    first->setCornerRadius(reference->cornerRadius());
    first->setBorderWidth(reference->borderWidth());
    first->setBorderColor(reference->borderColor());
    first->setTitleColor(reference->titleColor());
    first->setBackgroundColor(reference->backgroundColor());
    // The height is fixed at the reference's minimum height so all three choices are equally tall.
    first->setFixedHeight(reference->minimumHeight());
    buttonArea()->removeWidget(first);
    buttonArea()->insertWidget(0, first);
}

void HTBaseIntroViewController::setOptionEnabled(PBStyledButton* button, bool enabled)
{
    button->setEnabled(enabled);
    ViewTools::setAlpha(button, enabled ? 1.0 : 0.5);
}

void HTBaseIntroViewController::closeButtonAction()
{
    // Dismisses the navigation container when there is one, otherwise the screen itself.
    if (NavigationController* container = navigationController())
        container->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}

// --- HTTopStepBarViewController ----------------------------------------------------------------

QWidget* HTTopStepBarViewController::vStepBarContainer() const
{
    return stepBarHolder();
}

void HTTopStepBarViewController::viewDidLoad()
{
    HTBaseIntroViewController::viewDidLoad();
    // stepNumber() is virtual, so each subclass paints its own step; stepBar_ is a QPointer and
    // turns null if the bar is destroyed.
    auto* bar = new BeforeTestTopProgressBarViewController;
    embedStepBar(bar, stepNumber());
    stepBar_ = bar;
}
