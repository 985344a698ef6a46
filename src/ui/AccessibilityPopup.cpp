/*
 * Builds the large-content card only when the preferred text size is an accessibility size;
 * otherwise it answers null. The card paints everything itself in paintEvent: a rounded
 * translucent fill, then the tinted image scaled into a square, then the wrapped title below it.
 */
#include "ui/AccessibilityPopup.h"

#include <QPainter>
#include <QWidget>

#include "services/Localised.h"
#include "platform/views/ContentSizeCategory.h"
#include "ui/ImageAssets.h"
#include "ui/ImageExtensions.h"

namespace {

constexpr double kCornerRadius = 12;
constexpr double kImageTop = 30;
constexpr double kTitleGap = 20;
constexpr double kBottomGap = 20;
const QColor kImageTint(186, 186, 195);

// The card: a dark translucent fill stands in for the platform's dark blur.
class AccessibilityCard : public QWidget {
public:
    AccessibilityCard(QString text, QPixmap image) : text_(std::move(text)), image_(std::move(image))
    {
        setObjectName(QStringLiteral("accessibilityPopup"));
        // Presses fall through the card to whatever lies beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts from the widget's font at construction, so only the size and weight are set here.
        font_ = font();
        font_.setPixelSize(30);
        font_.setBold(true);
    }

    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath card;
        card.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.setClipPath(card);
        painter.fillPath(card, QColor(28, 28, 30, 235));

        const QFontMetricsF metrics(font_);
        // The huge height bound lets the title wrap freely within the width, so only its wrapped
        // height is measured.
        const QRectF titleRect = metrics.boundingRect(QRectF(0, 0, width(), 1e6), Qt::AlignHCenter | Qt::TextWordWrap, text_);
        const double titleHeight = text_.isEmpty() ? 0 : titleRect.height();
        // The square takes the height that the gaps and title leave. A height of 200 with a
        // 36-point title gives 200−30−20−36−20 = 94; a negative result clamps to 0, and then no
        // image is drawn.
        const double side = std::max(0.0, height() - kImageTop - kTitleGap - titleHeight - kBottomGap);
        const QRectF imageBox(width() / 2.0 - side / 2, kImageTop, side, side);
        if (!image_.isNull() && side > 0) {
            const QRectF target = ImageExtensions::fitRect(image_.deviceIndependentSize(), imageBox.size()).translated(imageBox.topLeft());
            const QPixmap tinted = ImageAssets::tinted(image_, kImageTint);
            painter.drawPixmap(target, tinted, QRectF(tinted.rect()));
        }
        painter.setFont(font_);
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, imageBox.bottom() + kTitleGap, width(), titleHeight), Qt::AlignHCenter | Qt::TextWordWrap, text_);
    }

private:
    QString text_;
    QPixmap image_;
    QFont font_;
};

}  // namespace

namespace AccessibilityPopup {

QWidget* accessibilityPopupWithText(const QString& text, const QPixmap& image)
{
    if (!isAccessibilityCategory(ContentSizeCategory::preferred()))
        return nullptr;
    return new AccessibilityCard(text, image);
}

}  // namespace AccessibilityPopup
