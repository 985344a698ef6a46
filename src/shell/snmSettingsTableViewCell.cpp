/*
 * Builds a settings row from a glyph label, a title label and a one-pixel separator inside the
 * content view, plus a chevron label that is created and deleted on demand. The constructor sets
 * the colours and single-line labels. setupCellwithTitle fills in the fonts and texts.
 * layoutSubviews places everything from the content view's current size, and it runs after setup,
 * after the chevron is added and on every resize.
 */
#include "shell/snmSettingsTableViewCell.h"

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {
// The chevron of a row that opens another screen, in the icon font.
const QString kDisclosureGlyph = QString(QChar(0xF3D1));
// The left inset of the separator matches the title's x in layoutSubviews, so the line starts
// under the title rather than under the glyph.
constexpr int kSeparatorInset = 50;
}  // namespace

QColor snmSettingsTableViewCell::accentRed()
{
    return QColor::fromRgbF(0.921f, 0.223f, 0.29f);
}

snmSettingsTableViewCell::snmSettingsTableViewCell(QWidget* parent)
    : TableViewCell(parent),
      detailTextLabel_(new Label(contentView())),
      textLabel_(new Label(contentView())),
      separator_(new QWidget(contentView()))
{
    setReuseIdentifier(QString::fromLatin1(kReuseIdentifier));
    RefreshColorScheme::setBackgroundColor(contentView(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(separator_, ColorPalette::settingsSeparator());
    setHighlightColor(ColorPalette::settingsCellSelection());
    textLabel_->setNumberOfLines(1);
    detailTextLabel_->setNumberOfLines(1);
    contentView()->setAttribute(Qt::WA_NoSystemBackground, false);
}

void snmSettingsTableViewCell::setupCellwithTitle(const QString& title, const QString& glyph)
{
    detailTextLabel_->setFont(AppFonts::namedFont(QStringLiteral("ionicons"), 23));
    detailTextLabel_->setTextAlignment(Qt::AlignCenter);
    detailTextLabel_->setTextColor(accentRed());
    detailTextLabel_->setText(glyph);
    textLabel_->setFont(AppFonts::namedFont(QStringLiteral("GothamPro"), 14));
    textLabel_->setTextColor(ColorPalette::dosimeterPercentValue());
    textLabel_->setText(title);
    // Geometry does not depend on the texts, but laying out here places the labels even when no
    // resize follows setup.
    layoutSubviews();
}

void snmSettingsTableViewCell::setShowsDisclosureIndicator(bool shows)
{
    // This early return keeps a second call with true from stacking a new chevron label over the
    // first.
    if (shows == showsDisclosureIndicator())
        return;
    if (!shows) {
        // Deleting the child removes it from the content view, and the null pointer is what
        // showsDisclosureIndicator reads and what layoutSubviews uses to widen the title.
        delete disclosure_;
        disclosure_ = nullptr;
        return;
    }
    disclosure_ = new Label(contentView());
    disclosure_->setFont(AppFonts::namedFont(QStringLiteral("ionicons"), 16));
    disclosure_->setTextColor(ColorPalette::settingsHeaderText());
    disclosure_->setTextAlignment(Qt::AlignCenter);
    disclosure_->setText(kDisclosureGlyph);
    // The label is added after the cell is built, so it must be shown explicitly; a child added to
    // an already visible widget stays hidden otherwise.
    disclosure_->show();
    layoutSubviews();
}

void snmSettingsTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    layoutSubviews();
}

void snmSettingsTableViewCell::layoutSubviews()
{
    const int width = contentView()->width();
    detailTextLabel_->setGeometry(12, 8, 30, 28);
    // The title keeps 40 points at its right when the chevron is present and 15 otherwise. With
    // width 320 and a chevron, 320 - 50 - 40 = 230. At width 400 without one, 335 is capped to
    // 300. Below 65 the width clamps to 0.
    const int trailingSpace = disclosure_ ? 40 : 15;
    textLabel_->setGeometry(50, 12, std::max(0, std::min(300, width - 50 - trailingSpace)), 20);
    // The chevron is 20 wide at width - 32, so it ends 12 points before the right edge.
    if (disclosure_)
        disclosure_->setGeometry(width - 32, 12, 20, 20);
    // The separator takes the bottom pixel row from x 50 to the right edge, and its width is
    // clamped at 0 for very narrow cells.
    separator_->setGeometry(kSeparatorInset, contentView()->height() - 1, std::max(0, width - kSeparatorInset), 1);
}
