/*
 * Implements a push button on QAbstractButton. It paints a background and an optional tinted
 * image, centred, itself, and leaves the title to a child Label placed inside the title insets.
 * layoutTitle() runs after every title change, inset change and resize. The background colour is
 * stored through RefreshColorScheme rather than in a member. LocalisedButton sets its title from a
 * localisation key.
 */
#include "ui/Button.h"

#include <QPainter>

#include "platform/foundation/Localization.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/Fonts.h"
#include "ui/Label.h"

Button::Button(QWidget* parent)
    : QAbstractButton(parent), titleLabel_(new Label(this)),
      titleColor_(PaletteColor::named(QStringLiteral("headerTextColor")))
{
    // The label lets mouse events through, so clicks over the title still reach the button.
    titleLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    titleLabel_->setTextColor(titleColor_);
    titleLabel_->setFont(AppFonts::helveticaMediumFontWithSize(15));
    setCursor(Qt::PointingHandCursor);
    KeyboardActivation::installOnButton(this);
}

QString Button::title() const
{
    return titleLabel_->text();
}

void Button::setTitle(const QString& title)
{
    titleLabel_->setText(title);
    // The accessible name tracks the visible title text.
    setAccessibleName(title);
    layoutTitle();
}

void Button::setAttributedTitle(const AttributedString& title)
{
    titleLabel_->setAttributedText(title);
    setAccessibleName(title.string());
    layoutTitle();
}

void Button::setTitleColor(const PaletteColor& color)
{
    titleColor_ = color;
    titleLabel_->setTextColor(color);
}

void Button::setTitleFont(const QFont& font)
{
    titleLabel_->setFont(font);
    // updateGeometry() makes layouts ask for sizeHint() again. The label's own geometry is not
    // changed here.
    updateGeometry();
}

void Button::setImage(const QPixmap& image)
{
    image_ = image;
    update();
}

void Button::setTintColor(const PaletteColor& color)
{
    tintColor_ = color;
    update();
}

void Button::setBackgroundColor(const PaletteColor& color)
{
    // backgroundColor() reads this value back from RefreshColorScheme, and paintBackground()
    // resolves it at paint time.
    RefreshColorScheme::setBackgroundColor(this, color);
}

void Button::setSelected(bool selected)
{
    selected_ = selected;
    update();
}

void Button::setTitleEdgeInsets(const QMarginsF& insets)
{
    titleInsets_ = insets;
    layoutTitle();
}

void Button::setContentHorizontalAlignment(Qt::Alignment alignment)
{
    titleLabel_->setTextAlignment(alignment);
}

QSize Button::sizeHint() const
{
    const QSize title = titleLabel_->sizeHint();
    // The hint adds 24 to the width and keeps a height of at least 44. For example, a 100x20 title
    // with no insets gives 124x44.
    return {int(title.width() + titleInsets_.left() + titleInsets_.right()) + 24,
            std::max(44, int(title.height() + titleInsets_.top() + titleInsets_.bottom()))};
}

void Button::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    layoutTitle();
}

void Button::layoutTitle()
{
    // toAlignedRect() rounds outward, so fractional insets never shrink the label below the inset
    // area.
    titleLabel_->setGeometry(QRectF(rect()).marginsRemoved(titleInsets_).toAlignedRect());
}

void Button::paintBackground(QPainter& painter)
{
    const QColor fill = backgroundColor().resolved();
    if (fill.isValid())
        painter.fillRect(rect(), fill);
}

void Button::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed button dims, as touch feedback.
    if (isDown())
        painter.setOpacity(0.6);
    paintBackground(painter);
    if (image_.isNull())
        return;
    // The tint is drawn into this copy, so image_ itself stays untinted.
    QPixmap drawn = image_;
    const QColor tint = tintColor_.resolved();
    if (tint.isValid()) {
        QPainter tinter(&drawn);
        // SourceIn keeps the pixmap's alpha and replaces its colour, so the image acts as a
        // template.
        tinter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tinter.fillRect(drawn.rect(), tint);
    }
    // Dividing by the device pixel ratio gives the logical size. For example, a 48-pixel image at
    // ratio 2 draws as 24 by 24, centred.
    const QSizeF size = QSizeF(drawn.size()) / drawn.devicePixelRatio();
    painter.drawPixmap(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size),
                       drawn, QRectF(drawn.rect()));
}

void LocalisedButton::setTitleLocalisationKey(const QString& key)
{
    key_ = key;
    // An empty key is still stored, but the current title is left as it is.
    if (!key.isEmpty())
        setTitle(Localization::localizedString(key));
}
