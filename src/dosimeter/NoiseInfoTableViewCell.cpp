/*
 * Draws one level row of a dose table. A regular row shows its level in dB, the allowed minutes,
 * the time spent, and three progress bars stacked on one track; the normal row shows a rounded
 * safe-level badge instead. setupWithNoiseCellViewModel keeps the model, fills the labels and bar
 * models, and chooses what is visible. layoutSubviews runs after setup and on every resize; it
 * places the views and sizes the allowed bar from the kept model and the current width.
 */
#include "dosimeter/NoiseInfoTableViewCell.h"

#include "dosimeter/DosimeterFormatting.h"
#include "dosimeter/ProgressView.h"
#include "platform/foundation/Localization.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"
#include "ui/StyledViews.h"

namespace {

constexpr double kRowBarHeight = 12;
constexpr double kTimeColumnWidth = 120;
constexpr double kSafeBadgeHeight = 28;

}  // namespace

NoiseInfoTableViewCell::NoiseInfoTableViewCell(QWidget* parent)
    : TableViewCell(parent),
      dbValueLabel_(new Label(contentView())),
      allowableTimeLabel_(new Label(contentView())),
      currentTimeLabel_(new Label(contentView())),
      lowerProgressView_(new ProgressView(contentView())),
      allowedProgressView_(new ProgressView(contentView())),
      exceededProgressView_(new ProgressView(contentView())),
      safeInfoView_(new PBStyledView(contentView())),
      ivInfoLogo_(new ImageView(safeInfoView_)),
      lblSafeLevel_(new Label(safeInfoView_))
{
    setReuseIdentifier(QString::fromLatin1(kReuseIdentifier));
    setSelectionStyle(SelectionStyle::None);
    // Drawn under the allowed bar, which shows how much of the track is used.
    exceededProgressView_->stackUnder(allowedProgressView_);

    safeInfoView_->setRound(true);
    safeInfoView_->setBorderWidth(1);
    safeInfoView_->setBorderColor(ColorPalette::safeLevelBorderColor());
    RefreshColorScheme::setBackgroundColor(safeInfoView_, ColorPalette::safeLevelBackgroundColor());
    dbValueLabel_->setFont(AppFonts::gothamMediumFontWithSize(24));
    dbValueLabel_->setTextColor(ColorPalette::detailsText());
    allowableTimeLabel_->setTextColor(ColorPalette::dosimeterAllowedTimeLabelColor());
    allowableTimeLabel_->setTextAlignment(Qt::AlignRight);
    currentTimeLabel_->setFont(AppFonts::gothamMediumFontWithSize(15));
    currentTimeLabel_->setTextColor(ColorPalette::dosimeterAllowedTimeLabelColor());
    currentTimeLabel_->setTextAlignment(Qt::AlignRight);
    lblSafeLevel_->setFont(AppFonts::gothamBookFontWithSize(12));
    lblSafeLevel_->setTextColor(ColorPalette::dosimeterPercentValue());
    lblSafeLevel_->setText(Localization::localizedString(QStringLiteral("dosimeter.safe_level")));
    ivInfoLogo_->setContentMode(ImageView::ContentMode::AspectFit);
}

void NoiseInfoTableViewCell::setupWithNoiseCellViewModel(const NoiseInfoCellViewModel& model)
{
    model_ = model;
    AttributedString allowance(QStringLiteral("MAX: "), TextAttributes{AppFonts::helveticaFontWithSize(9), {}, {}, {}, {}});
    allowance.append(DosimeterFormatting::timeFormattedMinutes(model.maxMinutesValue));
    allowableTimeLabel_->setAttributedText(allowance);
    currentTimeLabel_->setText(DosimeterFormatting::timeFormattedSeconds(model.currentSecondsValue));

    ProgressViewModel lower = model.lowerProgressModel;
    // The active row gets the switcher colour on its lower bar's spacing and on the cell
    // background. An inactive row gets a default PaletteColor, so a cell set up again after being
    // active does not keep the highlight.
    if (model.active) {
        lower.spacingColor = ColorPalette::notificationViewSwitcher();
        RefreshColorScheme::setBackgroundColor(this, ColorPalette::notificationViewSwitcher());
    } else {
        RefreshColorScheme::setBackgroundColor(this, PaletteColor());
    }
    lowerProgressView_->setupWithModel(lower);
    exceededProgressView_->setupWithModel(model.exceededProgressModel);
    allowedProgressView_->setupWithModel(model.allowedProgressModel);

    const bool normal = model.type == NoiseInfoCellViewModel::Normal;
    TextAttributes unit;
    unit.font = AppFonts::helveticaFontWithSize(16);
    // The normal row's level reads as "<" and the value, for example "<80db"; other rows read like
    // "85db". The "db" unit is set in 16-point Helvetica.
    AttributedString level(QString::fromLatin1(normal ? "<%1" : "%1").arg(model.dbValue), TextAttributes{});
    level.append(QStringLiteral("db"), unit);
    dbValueLabel_->setAttributedText(level);
    for (QWidget* part : {static_cast<QWidget*>(lowerProgressView_), static_cast<QWidget*>(allowedProgressView_),
                          static_cast<QWidget*>(allowableTimeLabel_), static_cast<QWidget*>(currentTimeLabel_)})
        part->setVisible(!normal);
    safeInfoView_->setVisible(normal);
    // The exceeded bar shows once the dose passes the allowance. Example: 15 allowed minutes and
    // 960 dose seconds give 16 > 15, so it shows.
    const bool exceeded = model.maxMinutesValue < model.doseSecondsValue / 60;
    exceededProgressView_->setVisible(!normal && exceeded);
    ivInfoLogo_->setImage(ImageAssets::tinted(ImageAssets::imageNamed(QStringLiteral("dosimeterInfo"), QSizeF(16, 16)),
                                              ColorPalette::lightBorder().resolved()));
    // Laid out at once so the allowed bar's width follows the new model without waiting for a
    // resize.
    layoutSubviews();
}

double NoiseInfoTableViewCell::calculateAllowedProgressWidthWithModel(const NoiseInfoCellViewModel& model, double spacing) const
{
    // The normal row (0 allowed minutes) gets no allowed bar, and rowPercent is never called with
    // a zero allowance.
    if (model.maxMinutesValue == 0)
        return 0;
    const qint64 percent = DosimeterFormatting::rowPercent(model.doseSecondsValue, model.maxMinutesValue);
    // The width left is the cell width minus both insets and the lower bar's indicator spacing. It
    // is scaled by the factor for the row's percentage and clamped at 0 when the cell is narrower
    // than insets plus spacing.
    const double available = width() - kBarInset - kBarInset - spacing;
    return std::max(0.0, available * DosimeterFormatting::allowedWidthFactor(percent));
}

void NoiseInfoTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void NoiseInfoTableViewCell::layoutSubviews()
{
    const double w = width();
    const double h = height();
    // The bars sit 10 points above the bottom edge. The text spans from y 4 to 4 points above the
    // bars; for example, height 80 gives barTop 58 and textHeight 54.
    const double barTop = h - kRowBarHeight - 10;
    const double textHeight = barTop - 4;
    dbValueLabel_->setGeometry(QRectF(kBarInset, 4, w / 2, textHeight).toRect());
    // The right-hand time column splits the text height: allowed minutes in the upper half, time
    // spent in the lower half.
    allowableTimeLabel_->setGeometry(QRectF(w - kBarInset - kTimeColumnWidth, 6, kTimeColumnWidth, textHeight / 2).toRect());
    currentTimeLabel_->setGeometry(QRectF(w - kBarInset - kTimeColumnWidth, 4 + textHeight / 2, kTimeColumnWidth, textHeight / 2).toRect());

    const double trackWidth = w - 2 * kBarInset;
    lowerProgressView_->setGeometry(QRectF(kBarInset, barTop, trackWidth, kRowBarHeight).toRect());
    // The exceeded bar covers the full track beneath the allowed bar, so it shows wherever the
    // allowed bar stops short.
    exceededProgressView_->setGeometry(QRectF(kBarInset, barTop, trackWidth, kRowBarHeight).toRect());
    allowedProgressViewWidth_ = calculateAllowedProgressWidthWithModel(model_, double(model_.lowerProgressModel.indicatorRightSpacing));
    allowedProgressView_->setGeometry(QRectF(kBarInset, barTop, allowedProgressViewWidth_, kRowBarHeight).toRect());
    // Runs after setup's visibility pass, so this rule decides: the allowed bar is also hidden
    // whenever its computed width is 0.
    allowedProgressView_->setVisible(model_.type != NoiseInfoCellViewModel::Normal && allowedProgressViewWidth_ > 0);

    // The badge is at most 150 points wide, or half the cell when that is narrower, and is centred
    // vertically. The 16-point icon sits 6 points from the top, centring it in the 28-point badge;
    // the label starts at 32 and keeps 8 points clear on the right.
    const double badgeWidth = std::min(150.0, w / 2);
    safeInfoView_->setGeometry(QRectF(w - kBarInset - badgeWidth, (h - kSafeBadgeHeight) / 2, badgeWidth, kSafeBadgeHeight).toRect());
    ivInfoLogo_->setGeometry(10, 6, 16, 16);
    lblSafeLevel_->setGeometry(32, 0, int(badgeWidth) - 40, int(kSafeBadgeHeight));
}
