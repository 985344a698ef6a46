/*
 * Builds the header's labels and three stacked bars once. setupWithMainInfoModel() then fills
 * their texts, colours and visibility from a model it keeps. layoutSubviews() places everything
 * from that kept model, so a resize alone redraws the bars at the right width.
 * calculateAllowedProgressWidthWithModel() gives the allowed bar's width by scaling the usable
 * width by the dose share, and the percentage label is then placed against that width. The
 * exceeded bar and the ceiling note start hidden and show only when the model calls for them.
 */
#include "dosimeter/MainNoiseInfoView.h"

#include "dosimeter/DosimeterFormatting.h"
#include "dosimeter/ProgressView.h"
#include "platform/foundation/Localization.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

// Fixed geometry in points: the bars' height and top, the percentage label's height, and the width
// of the right-hand max/average column.
constexpr int kHeaderBarHeight = 14;
constexpr int kBarTop = 134;
constexpr int kPercentHeight = 22;
constexpr int kReadingColumnWidth = 72;

// Every header label is made the same way: parented to the header, with its font, colour and
// alignment set once.
Label* makeHeaderLabel(QWidget* parent, const QFont& font, const PaletteColor& color, Qt::Alignment alignment = Qt::AlignLeft)
{
    auto* label = new Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    return label;
}

}  // namespace

// The bars are created lower, exceeded, upper. Qt stacks later siblings above earlier ones, so the
// allowed bar draws over the exceeded bar and both draw over the lower track.
MainNoiseInfoView::MainNoiseInfoView(QWidget* parent)
    : View(parent),
      noiseDoseTitleLabel_(makeHeaderLabel(this, AppFonts::gothamMediumFontWithSize(15), ColorPalette::dosimeterAllowedTimeLabelColor())),
      ceilingLabel_(makeHeaderLabel(this, AppFonts::gothamMediumFontWithSize(12), PaletteColor(ColorPalette::colorE13D4B()), Qt::AlignRight)),
      currentValueLabel_(makeHeaderLabel(this, AppFonts::gothamBookFontWithSize(56), ColorPalette::detailsText())),
      maxTextLabel_(makeHeaderLabel(this, AppFonts::gothamBookFontWithSize(12), ColorPalette::defaultText(), Qt::AlignRight)),
      maxValueLabel_(makeHeaderLabel(this, AppFonts::gothamMediumFontWithSize(22), ColorPalette::defaultText(), Qt::AlignRight)),
      avgTextLabel_(makeHeaderLabel(this, AppFonts::gothamBookFontWithSize(12), ColorPalette::defaultText(), Qt::AlignRight)),
      avgValueLabel_(makeHeaderLabel(this, AppFonts::gothamMediumFontWithSize(22), ColorPalette::defaultText(), Qt::AlignRight)),
      percentValue_(makeHeaderLabel(this, AppFonts::gothamMediumFontWithSize(16), ColorPalette::dosimeterPercentValue(), Qt::AlignHCenter)),
      lowerProgressView_(new ProgressView(this)),
      exceededProgressView_(new ProgressView(this)),
      upperProgressView_(new ProgressView(this))
{
    noiseDoseTitleLabel_->setText(Localization::localizedString(QStringLiteral("Daily Noise Dose")));
    maxTextLabel_->setText(Localization::localizedString(QStringLiteral("dosimeter.max")));
    avgTextLabel_->setText(Localization::localizedString(QStringLiteral("dosimeter.avg")));
    currentValueLabel_->setAdjustsFontSizeToFitWidth(true);
    ceilingLabel_->setText(Localization::localizedString(QStringLiteral("dosimeter.osha_ceiling_exceeded")));
    // Stays hidden until a model reports a day above the ceiling.
    ceilingLabel_->hide();
    exceededProgressView_->hide();
}

void MainNoiseInfoView::setupWithMainInfoModel(const MainNoiseInfoViewModel& model)
{
    // The model is kept because layoutSubviews(), which also runs on every resize, needs the
    // percentage to size the bar and place its label.
    model_ = model;
    TextAttributes unit;
    unit.font = AppFonts::gothamBookFontWithSize(30);
    unit.color = PaletteColor(ColorPalette::color50515e());
    // The number keeps default attributes, and only the "db" suffix gets Gotham Book 30 in its own
    // colour, as in "62" followed by "db".
    AttributedString current(QString::number(model.currentDBValue), TextAttributes{});
    current.append(QStringLiteral("db"), unit);
    currentValueLabel_->setAttributedText(current);
    maxValueLabel_->setText(QString::number(model.maxDBValue));
    avgValueLabel_->setText(QString::number(model.avgDBValue));
    // Screen readers hear the localized title and then the number, not the bare value alone.
    maxValueLabel_->setAccessibleName(QStringLiteral("%1 %2").arg(Localization::localizedString(QStringLiteral("main.accessibility.max"))).arg(model.maxDBValue));
    avgValueLabel_->setAccessibleName(QStringLiteral("%1 %2").arg(Localization::localizedString(QStringLiteral("main.accessibility.average"))).arg(model.avgDBValue));
    percentValue_->setText(QStringLiteral("%1%").arg(model.percentage));
    // Red above 100 %, where the daily allowance is used up; exactly 100 keeps the normal colour.
    percentValue_->setTextColor(model.percentage > 100 ? PaletteColor(ColorPalette::colorE13D4B()) : ColorPalette::dosimeterPercentValue());
    lowerProgressView_->setupWithModel(model.lowerProgressModel);
    exceededProgressView_->setupWithModel(model.exceededProgressModel);
    upperProgressView_->setupWithModel(model.upperProgressModel);
    // Shown only above 100 %, matching the label colour; at exactly 100 it stays hidden.
    exceededProgressView_->setVisible(model.percentage > 100);
    ceilingLabel_->setVisible(model.aboveOshaCeiling);
    // Laid out again at once because the allowed bar's width and the label's place depend on the
    // new percentage.
    layoutSubviews();
}

double MainNoiseInfoView::calculateAllowedProgressWidthWithModel(const MainNoiseInfoViewModel& model) const
{
    // No dose gives no width, which hides the allowed bar in layout.
    if (model.percentage == 0)
        return 0;
    // Without a parent, the screen width is rebuilt as this view's width plus equal margins on
    // both sides, and the margins are taken off again below. Example: a 375-wide parent with this
    // view at x 16 gives 343 × 0.4 = 137.2 at 40 %.
    const double screenWidth = parentWidget() ? parentWidget()->width() : width() + 2 * x();
    return (screenWidth - 2 * x()) * DosimeterFormatting::allowedWidthFactor(model.percentage);
}

void MainNoiseInfoView::resizeEvent(QResizeEvent* event)
{
    View::resizeEvent(event);
    // Every resize recomputes the bar width, since the width depends on the parent's size as well
    // as on the dose.
    layoutSubviews();
}

void MainNoiseInfoView::layoutSubviews()
{
    const int w = width();
    noiseDoseTitleLabel_->setGeometry(0, 0, w, 22);
    ceilingLabel_->setGeometry(w / 3, 0, w - w / 3, 22);
    // The current reading takes the width to the left of the 72-point column, less an 8-point gap.
    currentValueLabel_->setGeometry(0, 26, w - kReadingColumnWidth - 8, 64);
    maxTextLabel_->setGeometry(w - kReadingColumnWidth, 28, kReadingColumnWidth, 14);
    maxValueLabel_->setGeometry(w - kReadingColumnWidth, 42, kReadingColumnWidth, 24);
    avgTextLabel_->setGeometry(w - kReadingColumnWidth, 68, kReadingColumnWidth, 14);
    avgValueLabel_->setGeometry(w - kReadingColumnWidth, 82, kReadingColumnWidth, 24);

    // Capped at this view's own width, since the width derived from the parent need not match it.
    upperProgressViewWidth_ = std::min<double>(w, calculateAllowedProgressWidthWithModel(model_));
    lowerProgressView_->setGeometry(0, kBarTop, w, kHeaderBarHeight);
    exceededProgressView_->setGeometry(0, kBarTop, w, kHeaderBarHeight);
    upperProgressView_->setGeometry(0, kBarTop, qRound(upperProgressViewWidth_), kHeaderBarHeight);
    // Hidden when there is no dose.
    upperProgressView_->setVisible(upperProgressViewWidth_ > 0);

    // Up to 100 % the percentage rides on the end of the allowed bar; above, it sits at the end.
    const int labelWidth = std::max(percentValue_->sizeHint().width() + 8, 48);
    // At most 100 %, the label centres on the bar's end; above that, it centres at w − labelWidth
    // / 2 so its right edge meets the view's edge. Example: with w 343, a bar of 137 and a label
    // 48 wide, left is 113; at 150 %, left is 295.
    const int centre = model_.percentage <= 100 ? qRound(upperProgressViewWidth_) : w - labelWidth / 2;
    // Clamped so the label never leaves the view: at 2 %, a bar of 7 would put the label at −17,
    // so it starts at 0 instead.
    const int left = std::clamp(centre - labelWidth / 2, 0, std::max(0, w - labelWidth));
    // Sits in the 24 points just above the bars, with its top at 134 − 22 − 2 = 110.
    percentValue_->setGeometry(left, kBarTop - kPercentHeight - 2, labelWidth, kPercentHeight);
}
