/*
 * Shows the records list's empty state: a glyph above a title and a subtitle, all horizontally
 * centred. The constructor sets the labels' localized text and styles. resizeEvent sizes the glyph
 * to the width and stacks the three views top to bottom. On iPad the whole column is centred
 * vertically; elsewhere it starts a fixed inset from the top.
 */
#include "records/NoRecordsView.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Localization.h"
#include "ui/RecordGlyphs.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {
constexpr int kEmptyStateSideInset = 32;
constexpr int kLogoInset = 68;
constexpr int kVerticalInset = 64;
constexpr int kTitleToSubtitle = 24;
constexpr int kLogoMaxSide = 160;
}  // namespace

NoRecordsView::NoRecordsView(QWidget* parent)
    : QWidget(parent), ivLogo_(new ImageView(this)), lblTitle_(new Label(this)), lblSubtitle_(new Label(this))
{
    lblTitle_->setText(Localization::localizedString(QStringLiteral("records_screen.no_records.title")));
    lblTitle_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 38));
    lblTitle_->setTextColor(ColorPalette::detailsText());
    lblTitle_->setTextAlignment(Qt::AlignCenter);
    lblTitle_->setNumberOfLines(0);
    lblSubtitle_->setText(Localization::localizedString(QStringLiteral("records_screen.no_records.subtitle")));
    lblSubtitle_->setFont(AppFonts::namedFont(QStringLiteral("ArsonPro"), 16));
    lblSubtitle_->setTextColor(ColorPalette::minorText());
    lblSubtitle_->setTextAlignment(Qt::AlignCenter);
    lblSubtitle_->setNumberOfLines(0);
}

void NoRecordsView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    // The glyph is at most 160 wide and otherwise leaves 68 on each side: a width of 375 gives
    // 160, and a width of 280 gives 144.
    const int logoSide = std::min(kLogoMaxSide, w - 2 * kLogoInset);
    // The glyph is redrawn at each resize, so it is always rendered at its final side rather than
    // scaled.
    ivLogo_->setImage(RecordGlyphs::glyph(RecordGlyphs::kTime, logoSide, ColorPalette::colorWithHex(0xE8394A)));
    const int textWidth = w - 2 * kEmptyStateSideInset;
    // A height of 0 or less from heightForWidth falls back to 50 for the title (60 for the
    // subtitle) so that the labels never collapse.
    const int titleHeight = lblTitle_->heightForWidth(textWidth) > 0 ? lblTitle_->heightForWidth(textWidth) : 50;
    const int subtitleHeight = lblSubtitle_->heightForWidth(textWidth) > 0 ? lblSubtitle_->heightForWidth(textWidth) : 60;
    // Only used for iPad centring: a 160 glyph, a 32 gap, a 50 title, a 24 gap and a 60 subtitle
    // make 326.
    const int column = logoSide + kVerticalInset / 2 + titleHeight + kTitleToSubtitle + subtitleHeight;
    int y = DeviceProfile::current().iPad() ? (height() - column) / 2 : kVerticalInset;
    ivLogo_->setGeometry((w - logoSide) / 2, y, logoSide, logoSide);
    y += logoSide + kVerticalInset / 2;
    lblTitle_->setGeometry(kEmptyStateSideInset, y, textWidth, titleHeight);
    y += titleHeight + kTitleToSubtitle;
    lblSubtitle_->setGeometry(kEmptyStateSideInset, y, textWidth, subtitleHeight);
}
