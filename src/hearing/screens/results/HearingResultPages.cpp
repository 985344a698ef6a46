/*
 * Builds three portrait pages on one shared column: title, subtitle, a page-specific content area,
 * and a bottom note, all as wrapping labels. loadView lays out the column and then calls the
 * subclass's loadContent to fill contentArea(). Each subclass's viewDidLoad first runs the base,
 * which sets the scheme background and observes scheme changes, and then sets its own texts. The
 * loss-level and best-ear pages read the newest result from the shared data manager. The
 * comparison page shows only fixed texts and a painted chart.
 */
#include "hearing/screens/results/HearingResultPages.h"

#include <QBoxLayout>
#include <QPainter>

#include "platform/device/DeviceProfile.h"
#include "services/Localised.h"
#include "platform/device/SafeArea.h"
#include "hearing/HearingTestsDataManager.h"
#include "hearing/screens/results/HearingLossReportView.h"
#include "hearing/screens/results/HearingResultTexts.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/WrappingLabel.h"
#include "ui/LabelText.h"
#include "ui/RefreshColorScheme.h"
#include "ui/ScreenSchemeRefresh.h"
#include "ui/View.h"

namespace {
constexpr int kResultPageSideMargin = 24;
constexpr double kResultPageDimmedEar = 0.5;

// The newest result is taken as the one at the last index. Callers test the returned result before
// using it.
HearingTestResult resultPageLastResult()
{
    HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
    return store.itemAtIndex(store.itemsCount() - 1);
}

Label* resultPageText(QWidget* parent, const QString& font, double size, const PaletteColor& colour)
{
    auto* label = new WrappingLabel(parent);
    label->setFont(AppFonts::namedFont(font, size));
    label->setTextColor(colour);
    label->setNumberOfLines(0);
    return label;
}

/// Three columns of rising height, red to green: weak, average and good hearing.
class CompareToOthersBars : public View {
public:
    using View::View;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        View::paintEvent(event);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        const quint32 colours[] = {0xCA3947, 0xECCB1C, 0x98C85C};
        // Columns are sized as shares of the view height: for a height of 200 they are 70, 130 and
        // 200 high. Each column is (width - 32) / 3 wide.
        const double shares[] = {0.35, 0.65, 1.0};
        const double gap = 16;
        const double width = (this->width() - 2 * gap) / 3;
        for (int i = 0; i < 3; ++i) {
            const double height = this->height() * shares[i];
            painter.setBrush(ColorPalette::colorWithHex(colours[i]));
            // Setting y to the view height minus the column height makes every column stand on the
            // bottom edge.
            painter.drawRoundedRect(QRectF(i * (width + gap), this->height() - height, width, height), 4, 4);
        }
    }
};
}  // namespace

HearingResultPageViewController::HearingResultPageViewController(QObject* parent) : ViewController(parent) {}

void HearingResultPageViewController::loadView()
{
    auto* root = new View();
    auto* column = new QVBoxLayout(root);
    // The bottom margin adds the safe-area inset to 20, so the note stays clear of it.
    column->setContentsMargins(kResultPageSideMargin, 20, kResultPageSideMargin, int(SafeArea::bottom()) + 20);
    column->setSpacing(14);
    // Screens whose portrait height is 667 or less get a 26-point title instead of 30.
    const bool small = DeviceProfile::current().portraitSize().height() <= 667;
    lblTitle_ = resultPageText(root, QStringLiteral("ArsonPro-Medium"), small ? 26 : 30, ColorPalette::dosimeterPercentValue());
    lblSubtitle_ = resultPageText(root, QStringLiteral("ArsonPro-Medium"), 13, ColorPalette::settingsHeaderText());
    lblDescription_ = resultPageText(root, QStringLiteral("ArsonPro"), 13, ColorPalette::settingsHeaderText());
    content_ = new QVBoxLayout();
    content_->setSpacing(12);
    column->addWidget(lblTitle_);
    column->addSpacing(8);
    column->addWidget(lblSubtitle_);
    // Stretch 1 gives the content area all the spare height, which keeps the note at the bottom.
    column->addLayout(content_, 1);
    column->addWidget(lblDescription_);
    // content_ already exists here, so the subclass's loadContent can add to contentArea() under
    // root.
    setView(root);
    loadContent(root);
}

void HearingResultPageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // Applies the scheme colours once at load, then keeps following later changes.
    setupSchemeDependentUI();
    ScreenSchemeRefresh::observeColorScheme(this);
}

void HearingResultPageViewController::setupSchemeDependentUI()
{
    RefreshColorScheme::setBackgroundColor(view(), ColorPalette::defaultBackground());
}

HearingLossLevelViewController::HearingLossLevelViewController(QObject* parent) : HearingResultPageViewController(parent) {}

void HearingLossLevelViewController::loadContent(QWidget* root)
{
    lossLevelReportView_ = new HearingLossReportView(root);
    lossLevelReportView_->setShouldShowText(true);
    lossLevelReportView_->setFontSize(15);
    lossLevelReportView_->setCornersRadius(4);
    // The report gets at least 260 px, and stretch 1 lets it take any extra height.
    lossLevelReportView_->setMinimumHeight(260);
    contentArea()->addWidget(lossLevelReportView_, 1);
}

void HearingLossLevelViewController::viewDidLoad()
{
    HearingResultPageViewController::viewDidLoad();
    setTitle(localised(QStringLiteral("hearingLevel")));
    LabelText::setTextWithLineSpacing(*lblDescription(), localised(QStringLiteral("accordingToWHO")), 4);
    lblSubtitle()->setText(localised(QStringLiteral("hearingLevel")));
    // Without a stored result, the report keeps its default grade 0 and the title stays empty.
    if (HearingTestResult last = resultPageLastResult()) {
        lossLevelReportView_->setHearingLossLevel(last->hearingLossLevel());
        lblTitle()->setText(last->hearingLossLevelTitleString());
    }
}

YourBestEarViewController::YourBestEarViewController(QObject* parent) : HearingResultPageViewController(parent) {}

void YourBestEarViewController::loadContent(QWidget* root)
{
    auto* ears = new QHBoxLayout();
    ears->setSpacing(40);
    ears->addStretch(1);
    // Each pair holds the address of the member to fill and the image name, so both ears are built
    // alike: 80 by 112 and tinted with the same colour.
    for (auto [image, name] : {std::pair{&ivLeftEar_, "htLeftEar"}, std::pair{&ivRightEar_, "htRightEar"}}) {
        *image = new ImageView(root);
        (*image)->setImage(ImageAssets::tinted(ImageAssets::imageNamed(QString::fromLatin1(name), QSizeF(80, 112)),
                                               ColorPalette::colorWithHex(0xCA3947)));
        (*image)->setFixedSize(80, 112);
        ears->addWidget(*image);
    }
    ears->addStretch(1);
    contentArea()->addSpacing(20);
    contentArea()->addLayout(ears);
    contentArea()->addSpacing(20);
    lblMinorText_ = resultPageText(root, QStringLiteral("ArsonPro"), 16, ColorPalette::detailsText());
    contentArea()->addWidget(lblMinorText_);
    contentArea()->addStretch(1);
}

void YourBestEarViewController::viewDidLoad()
{
    HearingResultPageViewController::viewDidLoad();
    lblSubtitle()->setText(localised(QStringLiteral("yourBestEar")));
    LabelText::setTextWithLineSpacing(*lblMinorText_, localised(QStringLiteral("asymmetricHearing")), 6);
    LabelText::setTextWithLineSpacing(*lblDescription(), localised(QStringLiteral("yourBestEarDescription")), 4);
    HearingTestResult last = resultPageLastResult();
    if (!last)
        return;
    // Starts from the equal-ears text with both pictures fully opaque; the switch below overrides
    // this only for a better ear.
    lblTitle()->setText(localised(QStringLiteral("sameEarsLoss")));
    ViewTools::setAlpha(ivLeftEar_, 1);
    ViewTools::setAlpha(ivRightEar_, 1);
    // 1 means the right ear is better, so the left picture is dimmed to 0.5. 0 means the left is
    // better. Any other value keeps the equal-ears text and both pictures opaque.
    switch (last->yourBestEar()) {
    case 1:
        lblTitle()->setText(localised(QStringLiteral("rightEarBetter")));
        ViewTools::setAlpha(ivLeftEar_, kResultPageDimmedEar);
        break;
    case 0:
        lblTitle()->setText(localised(QStringLiteral("leftEarBetter")));
        ViewTools::setAlpha(ivRightEar_, kResultPageDimmedEar);
        break;
    default:
        break;
    }
}

HearingCompareToOthersViewController::HearingCompareToOthersViewController(QObject* parent)
    : HearingResultPageViewController(parent)
{
}

void HearingCompareToOthersViewController::loadContent(QWidget* root)
{
    lblHearing_ = resultPageText(root, QStringLiteral("ArsonPro"), 13, ColorPalette::settingsHeaderText());
    auto* bars = new CompareToOthersBars(root);
    bars->setMinimumHeight(120);
    bars->setMaximumHeight(260);
    auto* names = new QHBoxLayout();
    names->setSpacing(16);
    // The three names share the row with equal stretch and the same 16 px gap as the chart's
    // columns, so each name can sit under its column.
    for (Label** name : {&lblWeak_, &lblAverage_, &lblGood_}) {
        *name = resultPageText(root, QStringLiteral("ArsonPro-Medium"), 14, ColorPalette::detailsText());
        (*name)->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
        names->addWidget(*name, 1);
    }
    contentArea()->addSpacing(10);
    contentArea()->addWidget(lblHearing_);
    contentArea()->addWidget(bars, 1);
    contentArea()->addLayout(names);
    // Spacing after the names balances the 10 px added above the chart.
    contentArea()->addSpacing(10);
}

void HearingCompareToOthersViewController::viewDidLoad()
{
    HearingResultPageViewController::viewDidLoad();
    lblTitle()->setText(localised(QStringLiteral("comparedToOthersTitle")));
    LabelText::setTextWithLineSpacing(*lblDescription(),
                                      HearingResultTexts::withoutComparison(QStringLiteral("comparedToOthersDescription")), 4);
    lblSubtitle()->setText(localised(QStringLiteral("comparedToOthers")));
    lblHearing_->setText(localised(QStringLiteral("comparedToOthersHearing")));
    lblWeak_->setText(localised(QStringLiteral("comparedToOthersWeak")));
    lblAverage_->setText(localised(QStringLiteral("comparedToOthersAverage")));
    lblGood_->setText(localised(QStringLiteral("comparedToOthersGood")));
}
