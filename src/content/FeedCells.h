#pragma once
#include <QUrl>

#include <memory>
#include <optional>

#include "platform/views/TableViewCell.h"

class FeedItem;
class ImageView;
class Label;

/// A feed row: a rounded card with the item's title and teaser. Main thread only.
class FeedItemTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit FeedItemTableViewCell(QWidget* parent = nullptr);
    virtual void setFeedItem(std::shared_ptr<FeedItem> item);
    std::shared_ptr<FeedItem> feedItem() const { return feedItem_; }
    Label* lblTitle() const { return lblTitle_; }
    Label* lblShortText() const { return lblShortText_; }
    /// The row's height for a table `width` wide.
    virtual int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    /// Shows the picture at `address` in `view` (none: clears it). The download starts only
    /// once the cell is on screen, so cells made just to measure a row's height never fetch.
    void setPicture(ImageView* view, const std::optional<QUrl>& address);
    /// Height of the picture above the texts (0 without one).
    virtual int previewHeight(int cardWidth) const;
    virtual void layoutPreview(const QRect& area) { (void)area; }
    QWidget* vContainer() const { return vContainer_; }

private:
    int textHeight(int width) const;

    void loadPendingPicture();

    QWidget* vContainer_;
    Label* lblTitle_;
    Label* lblShortText_;
    std::shared_ptr<FeedItem> feedItem_;
    ImageView* pictureView_ = nullptr;
    std::optional<QUrl> pendingPicture_;  // set, not yet asked for
};

/// A web article's row, with its preview picture when it has one.
class RegularItemCell : public FeedItemTableViewCell {
    Q_OBJECT
public:
    explicit RegularItemCell(QWidget* parent = nullptr);
    void setFeedItem(std::shared_ptr<FeedItem> item) override;
    ImageView* ivPreview() const { return ivPreview_; }
    QWidget* vPreviewContainer() const { return vPreviewContainer_; }

protected:
    int previewHeight(int cardWidth) const override;
    void layoutPreview(const QRect& area) override;

private:
    QWidget* vPreviewContainer_;
    ImageView* ivPreview_;
};

/// A video's row, with its thumbnail (empty without a video id).
class VideoItemCell : public FeedItemTableViewCell {
    Q_OBJECT
public:
    explicit VideoItemCell(QWidget* parent = nullptr);
    void setFeedItem(std::shared_ptr<FeedItem> item) override;
    ImageView* ivPreview() const { return ivPreview_; }

protected:
    int previewHeight(int cardWidth) const override { return cardWidth * 9 / 16; }
    void layoutPreview(const QRect& area) override;

private:
    ImageView* ivPreview_;
};
