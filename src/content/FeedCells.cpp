/*
 * Builds the feed's rows as rounded cards. The base cell lays out the title and teaser below an
 * optional picture area, which subclasses supply through previewHeight and layoutPreview. Articles
 * get a preview half the card's width in height, and videos get a 16:9 thumbnail with a play mark.
 * heightForWidth measures the labels and the preview, so setFeedItem must come first. setPicture
 * queues a picture, and RemoteImageLoader fetches it only once the cell is shown.
 */
#include "content/FeedCells.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

#include "content/FeedItem.h"
#include "content/RemoteImageLoader.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/RefreshColorScheme.h"

namespace {

constexpr int kFeedCardMargin = 12;
constexpr int kFeedTextInset = 14;

/// The play mark over a video's thumbnail.
class FeedPlayMark : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 52-point translucent dark disc centred in the thumbnail. The triangle's points all lie
        // within its 26-point radius.
        const QRectF disc(width() / 2.0 - 26, height() / 2.0 - 26, 52, 52);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawEllipse(disc);
        painter.setBrush(Qt::white);
        const QPointF c = disc.center();
        painter.drawPolygon(QPolygonF({c + QPointF(-8, -12), c + QPointF(-8, 12), c + QPointF(13, 0)}));
    }
};

}  // namespace

FeedItemTableViewCell::FeedItemTableViewCell(QWidget* parent)
    : TableViewCell(parent), vContainer_(new QWidget(contentView())), lblTitle_(new Label(vContainer_)), lblShortText_(new Label(vContainer_))
{
    RefreshColorScheme::setBackgroundColor(contentView(), ColorPalette::defaultBackground());
    RefreshColorScheme::setBackgroundColor(vContainer_, PaletteColor::named(QStringLiteral("BackgroundColor_Highlighted")));
    vContainer_->setProperty("cornerRadius", 4);
    lblTitle_->setFont(AppFonts::gothamBoldFontWithSize(17));
    lblTitle_->setTextColor(ColorPalette::detailsText());
    lblTitle_->setNumberOfLines(0);
    lblTitle_->setTextAlignment(Qt::AlignLeft);
    lblShortText_->setFont(AppFonts::gothamBookFontWithSize(14));
    lblShortText_->setTextColor(ColorPalette::detailsText());
    lblShortText_->setNumberOfLines(0);
    lblShortText_->setTextAlignment(Qt::AlignLeft);
}

void FeedItemTableViewCell::setFeedItem(std::shared_ptr<FeedItem> item)
{
    feedItem_ = std::move(item);
    // With no item, or with a missing title or teaser, the label shows empty text.
    lblTitle_->setText(feedItem_ ? feedItem_->title().value_or(QString()) : QString());
    lblShortText_->setText(feedItem_ ? feedItem_->shortText().value_or(QString()) : QString());
}

void FeedItemTableViewCell::setPicture(ImageView* view, const std::optional<QUrl>& address)
{
    pictureView_ = view;
    if (address && RemoteImageLoader::address(view) == *address) {
        pendingPicture_.reset();  // shown or on its way: a reload of the row fetches nothing
        return;
    }
    pendingPicture_ = address;
    // The old picture is cleared at once, so the view never shows the previous item's picture
    // while the new one is pending.
    RemoteImageLoader::clear(view);
    // A hidden cell keeps the address pending, and showEvent starts the load later.
    if (isVisible())
        loadPendingPicture();
}

void FeedItemTableViewCell::showEvent(QShowEvent* event)
{
    TableViewCell::showEvent(event);
    loadPendingPicture();
}

void FeedItemTableViewCell::loadPendingPicture()
{
    if (!pictureView_ || !pendingPicture_)
        return;
    RemoteImageLoader::load(pictureView_, *pendingPicture_);
    // Resetting means each queued address is asked for at most once, even if the cell is shown
    // again.
    pendingPicture_.reset();
}

int FeedItemTableViewCell::previewHeight(int) const
{
    return 0;
}

int FeedItemTableViewCell::textHeight(int width) const
{
    const int textWidth = width - 2 * kFeedTextInset;
    const double title = lblTitle_->measureText(lblTitle_->attributedText(), QFont(), QSizeF(textWidth, 1e6)).height();
    const double teaser = lblShortText_->measureText(lblShortText_->attributedText(), QFont(), QSizeF(textWidth, 1e6)).height();
    // The height is the title, a 6-point gap, the teaser, and a 14-point inset above and below.
    // For example, texts 40 and 34 high give 40 + 6 + 34 + 28 = 108.
    return int(std::ceil(title)) + 6 + int(std::ceil(teaser)) + 2 * kFeedTextInset;
}

int FeedItemTableViewCell::heightForWidth(int width) const
{
    const int card = width - 2 * kFeedCardMargin;
    // kFeedCardMargin / 2 * 2 is 6 + 6: half a margin above and below the card, matching the
    // vertical adjust in resizeEvent. A 375-wide row gives a 351-wide card.
    return kFeedCardMargin / 2 * 2 + previewHeight(card) + textHeight(card);
}

void FeedItemTableViewCell::resizeEvent(QResizeEvent* event)
{
    TableViewCell::resizeEvent(event);
    // The side margins are 12, and the top and bottom margins are 6 each, so neighbouring cards
    // sit 12 apart.
    const QRect card = contentView()->rect().adjusted(kFeedCardMargin, kFeedCardMargin / 2, -kFeedCardMargin, -kFeedCardMargin / 2);
    vContainer_->setGeometry(card);
    const int preview = previewHeight(card.width());
    layoutPreview(QRect(0, 0, card.width(), preview));
    const int textWidth = card.width() - 2 * kFeedTextInset;
    // The title is measured at the same width as in textHeight, so its box matches the row height
    // computed earlier.
    const int titleHeight = int(std::ceil(lblTitle_->measureText(lblTitle_->attributedText(), QFont(), QSizeF(textWidth, 1e6)).height()));
    lblTitle_->setGeometry(kFeedTextInset, preview + kFeedTextInset, textWidth, titleHeight);
    // The teaser takes whatever height of the card remains below the title and the gap.
    lblShortText_->setGeometry(kFeedTextInset, preview + kFeedTextInset + titleHeight + 6, textWidth,
                               card.height() - preview - 2 * kFeedTextInset - titleHeight - 6);
    // The card clips its picture to the rounded corners.
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(vContainer_->rect()), 4, 4);
    // A region built from a polygon has stepped edges, so the rounded corners of the mask are not
    // anti-aliased.
    vContainer_->setMask(QRegion(rounded.toFillPolygon().toPolygon()));
}

RegularItemCell::RegularItemCell(QWidget* parent)
    : FeedItemTableViewCell(parent), vPreviewContainer_(new QWidget(vContainer())), ivPreview_(new ImageView(vPreviewContainer_))
{
    ivPreview_->setContentMode(ImageView::ContentMode::AspectFill);
}

void RegularItemCell::setFeedItem(std::shared_ptr<FeedItem> item)
{
    FeedItemTableViewCell::setFeedItem(item);
    auto* article = dynamic_cast<HTMLFeedItem*>(item.get());
    // Only an HTMLFeedItem carries a preview. Any other item, or an empty address, hides the
    // preview container.
    const QString preview = article ? article->previewImageUrl().value_or(QString()) : QString();
    // This must run before setPicture and before any measuring, because previewHeight reads the
    // container's hidden flag.
    vPreviewContainer_->setHidden(preview.isEmpty());
    setPicture(ivPreview_, preview.isEmpty() ? std::nullopt : std::optional<QUrl>(QUrl(preview)));
}

int RegularItemCell::previewHeight(int cardWidth) const
{
    // The preview is half the card's width in height: a 351-wide card gets a 175-high preview.
    return vPreviewContainer_->isHidden() ? 0 : cardWidth / 2;
}

void RegularItemCell::layoutPreview(const QRect& area)
{
    vPreviewContainer_->setGeometry(area);
    ivPreview_->setGeometry(QRect(QPoint(0, 0), area.size()));
}

VideoItemCell::VideoItemCell(QWidget* parent) : FeedItemTableViewCell(parent), ivPreview_(new ImageView(vContainer()))
{
    ivPreview_->setContentMode(ImageView::ContentMode::AspectFill);
    RefreshColorScheme::setBackgroundColor(ivPreview_, ColorPalette::blackBackground());
    // layoutPreview stretches every direct child of the thumbnail, including this mark, over the
    // whole picture area.
    new FeedPlayMark(ivPreview_);
}

void VideoItemCell::setFeedItem(std::shared_ptr<FeedItem> item)
{
    FeedItemTableViewCell::setFeedItem(item);
    auto* video = dynamic_cast<VideoFeedItem*>(item.get());
    // A non-video item, or one without a thumbnail address, clears the picture.
    setPicture(ivPreview_, video ? video->thumbnailUrl() : std::nullopt);
}

void VideoItemCell::layoutPreview(const QRect& area)
{
    ivPreview_->setGeometry(area);
    for (QWidget* mark : ivPreview_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        mark->setGeometry(QRect(QPoint(0, 0), area.size()));
}
