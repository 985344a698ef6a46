/*
 * Shows one test result as an audiogram. Left, right and both-ears buttons choose the charts, and
 * there is a summary text and a share button that exports the audiogram to the health store.
 * loadView builds the widgets and viewDidLoad sets the texts and the navigation button. Each time
 * the screen appears, viewWillAppear rebuilds the two ear charts from results_ and shows both. The
 * button selection drives the colours set in setupSchemeDependentUI. The share button is removed
 * once a save succeeds, or at once when the result is already exported.
 */
#include "hearing/screens/results/HTResultAudiogramViewController.h"

#include <QBoxLayout>

#include "services/Localised.h"
#include "platform/device/SafeArea.h"
#include "services/Utils.h"
#include "services/snmEventTracer.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/snmHealthKitPermissionService.h"
#include "hearing/screens/results/HTAudiogramChartView.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "ui/RecordGlyphs.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/WrappingLabel.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

namespace {
// These are the left curve, the right curve, and the fill of the selected ear button.
const QColor kAudiogramLeftEarColour(86, 137, 215);
const QColor kAudiogramRightEarColour(215, 102, 86);
const QColor kAudiogramSelectedEarColour(202, 57, 71);
constexpr int kAudiogramSideMargin = 16;
constexpr int kAudiogramChartHeight = 300;
constexpr int kAudiogramEarButtonHeight = 36;

// One point is made per audiogram frequency. x is the column index 0, 1, 2 and so on rather than
// the frequency, so the points are evenly spaced. y is floatValueForResult of that ear's result at
// the frequency.
std::shared_ptr<HTChartDescription> audiogramChartOfEar(const HearingTestResultsModel& result, TestEar ear, const QColor& colour)
{
    auto chart = std::make_shared<HTChartDescription>();
    chart->chartColor = colour;
    int column = 0;
    for (int frequency : HearingTestResultsModel::kAudiogramFrequencies) {
        const double value = HearingTestResultsModel::floatValueForResult(result.testResultsAtRange(frequency, ear));
        chart->values.append(QPointF(column++, value));
    }
    return chart;
}
}  // namespace

HTResultAudiogramViewController::HTResultAudiogramViewController(QObject* parent) : ViewController(parent) {}

void HTResultAudiogramViewController::loadView()
{
    auto* root = new View();
    auto* column = new QVBoxLayout(root);
    // The bottom margin adds the safe-area inset to 16, so the summary clears the home indicator
    // area.
    column->setContentsMargins(kAudiogramSideMargin, 16, kAudiogramSideMargin, int(SafeArea::bottom()) + 16);
    column->setSpacing(10);

    lblAudiogramTitle_ = new Label(root);
    lblAudiogramTitle_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 28));
    lblAudiogramTitle_->setTextColor(ColorPalette::dosimeterPercentValue());
    lblDate_ = new Label(root);
    lblDate_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 14));
    lblDate_->setTextColor(ColorPalette::settingsHeaderText());
    chartView_ = new HTAudiogramChartView(root);
    chartView_->setMinimumHeight(kAudiogramChartHeight);

    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(8);
    // Looping over pointers to the members lets the loop assign each field. The order left, right,
    // both is also the order of the buttons in the row.
    for (PBStyledButton** button : {&btnLeft_, &btnRight_, &btnBoth_}) {
        *button = new PBStyledButton(root);
        (*button)->setCornerRadius(4);
        (*button)->setFixedHeight(kAudiogramEarButtonHeight);
        (*button)->setTitleFont(AppFonts::namedFont(QStringLiteral("ArsonPro-Medium"), 15));
        (*button)->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(*button);
    }
    connect(btnLeft_, &QAbstractButton::clicked, this, &HTResultAudiogramViewController::leftTap);
    connect(btnRight_, &QAbstractButton::clicked, this, &HTResultAudiogramViewController::rightTap);
    connect(btnBoth_, &QAbstractButton::clicked, this, &HTResultAudiogramViewController::bothTap);

    lblTitle_ = new WrappingLabel(root);

    column->addWidget(lblAudiogramTitle_);
    column->addWidget(lblDate_);
    column->addSpacing(6);
    // A stretch of 1 lets the chart take the spare height above its 300 minimum.
    column->addWidget(chartView_, 1);
    column->addSpacing(6);
    column->addLayout(buttons);
    column->addSpacing(10);
    column->addWidget(lblTitle_);
    column->addStretch(0);
    setView(root);
}

void HTResultAudiogramViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    lblAudiogramTitle_->setText(localised(QStringLiteral("untrusted.hear_test.results.result.auidogram")));
    btnLeft_->setTitle(localised(QStringLiteral("untrusted.hear_test.results.result.left")));
    btnRight_->setTitle(localised(QStringLiteral("untrusted.hear_test.results.result.right")));
    // The both title joins the two one-letter words with a plus sign.
    btnBoth_->setTitle(QStringLiteral("%1+%2").arg(localised(QStringLiteral("leftOneLetter")),
                                                    localised(QStringLiteral("rightOneLetter"))));

    // The button is created without a parent and handed to the navigation item. exportButton_
    // keeps it so removeExportButton can delete it.
    auto* exportButton = new Button();
    exportButton->setImage(RecordGlyphs::glyph(RecordGlyphs::kShare, 24, QColor::fromRgbF(0.733f, 0.733f, 0.764f)));
    exportButton->setFixedSize(36, 36);
    exportButton->setAccessibleName(localised(QStringLiteral("hearing_test.export_health.title")));
    connect(exportButton, &QAbstractButton::clicked, this, &HTResultAudiogramViewController::exportTap);
    exportButton_ = exportButton;
    navigationItem().setRightBarButtonWidget(exportButton);
    snmEventTracer::addEvent(QStringLiteral("Audiogram opened"));
    // The colours are applied once here, then again on each scheme change through the observer.
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void HTResultAudiogramViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
    for (PBStyledButton* button : {btnLeft_, btnRight_, btnBoth_}) {
        // A selected button gets a white title on kAudiogramSelectedEarColour; the others take the
        // scheme's detail text and accent fill.
        button->setTitleColor(button->isSelected() ? PaletteColor(QColor(Qt::white)) : ColorPalette::detailsText());
        button->setBackgroundColor(button->isSelected() ? PaletteColor(kAudiogramSelectedEarColour)
                                                        : ColorPalette::accentBackgroundNew());
    }
}

void HTResultAudiogramViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // A review is requested only when the check reports the first time for kRatingKey.
    if (Utils::checkIfFirstTimeAndPutKeyIfSo(QString::fromLatin1(kRatingKey)))
        StoreReviewController::requestReview();
    // fillResults comes before bothTap, so the freshly built charts are what both shows.
    fillResults();
    bothTap();
    if (!results_)
        return;
    // When the result was already exported, the share button is taken away again on every
    // appearance.
    if (results_->isExported())
        removeExportButton();
    lblDate_->setText(HearingResultTexts::testDateText(*results_));
    lblTitle_->setAttributedText(HearingResultTexts::summary(*results_));
}

void HTResultAudiogramViewController::fillResults()
{
    // Old charts are removed from the chart view before the pointers are reset, so a previous
    // fill's curves do not stay next to the new ones.
    if (leftEar_)
        chartView_->removeChart(leftEar_);
    if (rightEar_)
        chartView_->removeChart(rightEar_);
    leftEar_.reset();
    rightEar_.reset();
    if (!results_)
        return;
    // The left ear is drawn in blue and the right in red.
    leftEar_ = audiogramChartOfEar(*results_, TestEar::Left, kAudiogramLeftEarColour);
    rightEar_ = audiogramChartOfEar(*results_, TestEar::Right, kAudiogramRightEarColour);
}

void HTResultAudiogramViewController::selectEarButton(PBStyledButton* selected)
{
    // Exactly one button is selected, and the colours are refreshed straight away so the highlight
    // moves with it.
    for (PBStyledButton* button : {btnLeft_, btnRight_, btnBoth_})
        button->setSelected(button == selected);
    setupSchemeDependentUI();
}

void HTResultAudiogramViewController::showEars(PBStyledButton* selected, bool left, bool right)
{
    selectEarButton(selected);
    // Each chart is shown at most once, however often the buttons are tapped.
    chartView_->removeChart(leftEar_);
    chartView_->removeChart(rightEar_);
    // For example, rightTap removes both charts and adds back only rightEar_.
    if (left)
        chartView_->addChart(leftEar_);
    if (right)
        chartView_->addChart(rightEar_);
}

void HTResultAudiogramViewController::leftTap() { showEars(btnLeft_, true, false); }
void HTResultAudiogramViewController::rightTap() { showEars(btnRight_, false, true); }
void HTResultAudiogramViewController::bothTap() { showEars(btnBoth_, true, true); }

void HTResultAudiogramViewController::exportTap()
{
    snmHealthKitPermissionService& permissions = snmHealthKitPermissionService::sharedService();
    // With the permission already granted, the export starts at once and no request event is
    // logged.
    if (permissions.audiogramPermissionGranted()) {
        exportAudiogram();
        return;
    }
    snmEventTracer::addEvent(QStringLiteral("Request HealthApp access"));
    QPointer<HTResultAudiogramViewController> self(this);
    permissions.requestAudiogramPermissions([self](bool granted) {
        if (!self)
            return;
        if (granted) {
            self->exportAudiogram();
        } else {
            snmEventTracer::addEvent(QStringLiteral("healthAppPermissionsDenied"));
            // The alert explains the denial; nothing is exported, and the share button stays for
            // another try.
            self->showAlert(localised(QStringLiteral("Access denied")),
                            localised(QStringLiteral("Please allow Sonarium Pro write data in Health app settings")));
        }
    });
}

void HTResultAudiogramViewController::exportAudiogram()
{
    QPointer<HTResultAudiogramViewController> self(this);
    // started is false when the manager did not begin the export; an alert then asks for a system
    // update. The completion removes the button only when saved is true.
    const bool started = HearingTestsDataManager::sharedInstance().prepareAndSendAudiogramToHealthKit(results_, [self](bool saved) {
        // The store marks the result exported and saves the list when the save succeeded.
        if (saved && self)
            self->removeExportButton();
    });
    if (!started) {
        snmEventTracer::addEvent(QStringLiteral("iOSForHealthAppNotAvailable"));
        showAlert(localised(QStringLiteral("ios13AndLater")), localised(QStringLiteral("updateiOS")));
    }
}

void HTResultAudiogramViewController::removeExportButton()
{
    // The widget is detached from the navigation item first. deleteLater defers deletion until
    // control returns to the event loop.
    navigationItem().setRightBarButtonWidget(nullptr);
    if (exportButton_)
        exportButton_->deleteLater();
    exportButton_ = nullptr;
    // The navigation controller is told to relayout its bar only when the screen has one.
    if (NavigationController* navigation = navigationController())
        navigation->navigationBarNeedsUpdate();
}

void HTResultAudiogramViewController::showAlert(const QString& title, const QString& message)
{
    // The alert has a single OK action with no handler and is presented animated.
    auto* alert = new AlertController(title, message, AlertController::Style::Alert);
    alert->addAction({localised(QStringLiteral("Ok")), AlertAction::Style::Default, {}});
    presentViewController(alert, true);
}
