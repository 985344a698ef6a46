/*
 * Lays out an option row: a title label on the left and, when a badge widget is handed in, the
 * badge centred vertically at the right edge with a caption label stacked over it. The constructor
 * styles both labels and keeps the caption hidden. setFeatureBadge() reparents the badge into the
 * content view, toggles the caption and re-runs the layout. resizeEvent() is the one place that
 * computes geometry. The badge is held through a QPointer, so once it is deleted the pointer reads
 * null and the badge branch of the layout is skipped.
 */
#include "ui/PopupTableViewCell.h"

#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

namespace {

constexpr int kSideInset = 16;

}  // namespace

PopupTableViewCell::PopupTableViewCell(QWidget* parent)
    : TableViewCell(parent), lblTitle_(new Label(contentView())), lblNewFeatureTitle_(new Label(contentView()))
{
    lblTitle_->setFont(AppFonts::gothamBookFontWithSize(14));
    lblTitle_->setTextColor(ColorPalette::detailsText());
    lblNewFeatureTitle_->setFont(AppFonts::gothamMediumFontWithSize(10));
    lblNewFeatureTitle_->setTextColor(PaletteColor(Qt::white));
    lblNewFeatureTitle_->setTextAlignment(Qt::AlignCenter);
    // Stays hidden until a badge is set; setFeatureBadge() makes it visible.
    lblNewFeatureTitle_->hide();
}

void PopupTableViewCell::setFeatureBadge(QWidget* badge)
{
    featureBadge_ = badge;
    if (badge) {
        badge->setParent(contentView());
        badge->show();
        // Reparenting stacks the badge above its siblings, so the caption is raised again to stay
        // drawn over it.
        lblNewFeatureTitle_->raise();
    }
    lblNewFeatureTitle_->setVisible(badge != nullptr);
    // Called with no event to lay out at once; resizeEvent() skips the base handler in that case.
    resizeEvent(nullptr);
}

void PopupTableViewCell::featureExplored()
{
    // Only a badge that also implements FeatureBadge is told; any other widget, or none, makes
    // this a no-op.
    if (auto* badge = dynamic_cast<FeatureBadge*>(featureBadge_.data()))
        badge->featureExplored();
}

void PopupTableViewCell::resizeEvent(QResizeEvent* event)
{
    if (event)
        TableViewCell::resizeEvent(event);
    const QRect bounds = contentView()->rect();
    int titleRight = bounds.width() - kSideInset;
    if (featureBadge_) {
        // Falls back to 40×18 when the badge gives no valid size hint. Example: a 300×44 content
        // view and a 40×18 badge give badgeRect (244, 13, 40, 18) and titleRight 236, so the title
        // spans x 16 to 236, a width of 220.
        const QSize badge = featureBadge_->sizeHint().isValid() ? featureBadge_->sizeHint() : QSize(40, 18);
        const QRect badgeRect(bounds.width() - kSideInset - badge.width(), (bounds.height() - badge.height()) / 2,
                              badge.width(), badge.height());
        featureBadge_->setGeometry(badgeRect);
        lblNewFeatureTitle_->setGeometry(badgeRect);
        titleRight = badgeRect.left() - 8;
    }
    // Clamped at zero so a content view narrower than the insets gives an empty title instead of a
    // negative width.
    lblTitle_->setGeometry(kSideInset, 0, std::max(0, titleRight - kSideInset), bounds.height());
}
