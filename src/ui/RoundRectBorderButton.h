#pragma once
#include <QPixmap>
#include <QWidget>

#include "ui/PaletteColor.h"
#include "ui/RefreshColorScheme.h"

class ImageView;
class Label;

/// A card-like choice: an icon over an upper-case caption, with an active look (red card, white
/// text, active icon, no border) and an inactive one (clear card, light grey text, inactive
/// icon, dark grey border). When `round` is on the card is masked to its rounded outline and the
/// border follows it. A click emits tapped(). Main thread only.
class RoundRectBorderButton : public QWidget, public SchemeColoredView {
    Q_OBJECT
public:
    explicit RoundRectBorderButton(QWidget* parent = nullptr);

    /// The radius set, or with none set (0) half the card's current height, so it always
    /// follows the real size.
    double cornerRadius() const { return cornerRadius_ > 0 ? cornerRadius_ : height() * 0.5; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; update(); }
    bool isRound() const { return round_; }
    void setRound(bool round) { round_ = round; update(); }
    /// Stored only: the caption always allows up to three lines.
    int linesCount() const { return linesCount_; }
    void setLinesCount(int count) { linesCount_ = count; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; update(); }
    PaletteColor borderColor() const { return borderColor_; }
    void setBorderColor(const PaletteColor& color) { borderColor_ = color; update(); }
    PaletteColor backgroundColor() const { return background_; }

    ImageView* iconView() const { return iconView_; }
    Label* textLabel() const { return textLabel_; }
    void setActiveImage(const QPixmap& image);
    void setInactiveImage(const QPixmap& image);
    QString text() const { return text_; }
    void setText(const QString& text);

    bool isActive() const { return active_; }
    void setIsActive(bool active);

    void refreshColorScheme() override { update(); }

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layOutContent();

    ImageView* iconView_;
    Label* textLabel_;
    double cornerRadius_ = 0;
    bool round_ = false;
    int linesCount_ = 1;
    double borderWidth_ = 0;
    PaletteColor borderColor_;
    PaletteColor background_;
    QPixmap activeImage_;
    QPixmap inactiveImage_;
    QString text_;
    bool active_ = false;
};
