/*
 * Adds shadows, rounded corners and glows to widgets. A glow is an image view made from the
 * widget's grabbed silhouette and placed over the widget in its parent. The glow is remembered in
 * a dynamic property on the widget, so glowView and stopGlowing can find it again and startGlowing
 * never stacks a second one. Corner radii go to the two styled view types when the widget is one
 * of them, and become a mask otherwise.
 */
#include "ui/ViewExtensions.h"

#include <QGraphicsDropShadowEffect>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

#include "platform/foundation/MainQueue.h"
#include "ui/ImageView.h"
#include "ui/StyledViews.h"

namespace ViewExtensions {

namespace {

constexpr const char* kGlowViewProperty = "GLOWVIEW";

bool setStyledCornerRadius(QWidget* view, double radius)
{
    // Returns true only when the widget is one of the two styled types that take the radius
    // themselves.
    if (auto* styled = dynamic_cast<PBStyledView*>(view))
        styled->setCornerRadius(radius);
    else if (auto* image = dynamic_cast<PBStyledImageView*>(view))
        image->setCornerRadius(radius);
    else
        return false;
    return true;
}

QPixmap silhouette(QWidget* view, const QColor& color)
{
    QPixmap image = view->grab();
    QPainter painter(&image);
    // SourceAtop keeps the grabbed image's alpha, so only the widget's painted pixels take the
    // colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.fillRect(image.rect(), color);
    return image;
}

}  // namespace

void addShadow(QWidget* view, const QSizeF& offset, double radius, double opacity, const QColor& color,
               double cornerRadius)
{
    auto* shadow = new QGraphicsDropShadowEffect(view);
    QColor shaded = color;
    shaded.setAlphaF(float(opacity));
    shadow->setColor(shaded);
    shadow->setOffset(offset.width(), offset.height());
    // The effect gets twice the requested radius, so a radius of 4 becomes a blur radius of 8.
    shadow->setBlurRadius(radius * 2);
    view->setGraphicsEffect(shadow);
    // A shadow needs the content unclipped, so the corner radius only shapes a styled view.
    setStyledCornerRadius(view, cornerRadius);
}

void addCornerRadius(QWidget* view, double radius)
{
    if (setStyledCornerRadius(view, radius))
        return;
    QPainterPath outline;
    outline.addRoundedRect(QRectF(view->rect()), radius, radius);
    view->setMask(QRegion(outline.toFillPolygon().toPolygon()));
}

QWidget* glowView(const QWidget* view)
{
    return qobject_cast<QWidget*>(view->property(kGlowViewProperty).value<QObject*>());
}

void startGlowing(QWidget* view, const QColor& color, double fromIntensity, double toIntensity, bool repeat)
{
    // The glow is a sibling placed in the widget's parent, so a widget without a parent gets none.
    if (glowView(view) || !view->parentWidget())
        return;
    auto* glow = new ImageView(view->parentWidget());
    glow->setAttribute(Qt::WA_TransparentForMouseEvents);
    glow->setContentMode(ImageView::ContentMode::ScaleToFill);
    glow->setImage(silhouette(view, color));
    glow->setGeometry(view->geometry());
    glow->raise();
    auto* opacity = new QGraphicsOpacityEffect(glow);
    opacity->setOpacity(fromIntensity);
    glow->setGraphicsEffect(opacity);
    auto* fade = new QPropertyAnimation(opacity, "opacity", glow);
    fade->setDuration(600);
    fade->setKeyValueAt(0, fromIntensity);
    // With repeat, the fade peaks halfway and comes back, looping forever (-1). Without it, the
    // fade runs once and ends at toIntensity. For example, startGlowing(view) cycles 0.1 to 0.9 to
    // 0.1 every 600 ms.
    fade->setKeyValueAt(repeat ? 0.5 : 1, toIntensity);
    if (repeat)
        fade->setKeyValueAt(1, fromIntensity);
    fade->setLoopCount(repeat ? -1 : 1);
    fade->start();
    glow->show();
    view->setProperty(kGlowViewProperty, QVariant::fromValue<QObject*>(glow));
}

void startGlowing(QWidget* view, const QColor& color, double intensity)
{
    startGlowing(view, color, 0.1, intensity, true);
}

void startGlowing(QWidget* view)
{
    startGlowing(view, Qt::white, 0.9);
}

void glowOnce(QWidget* view)
{
    startGlowing(view);
    QPointer<QWidget> guarded(view);
    // The guard skips stopping when the widget is destroyed during the 500 ms.
    MainQueue::after(500, [guarded] {
        if (guarded)
            stopGlowing(guarded);
    });
}

void glowOnceAtLocation(QWidget* view, const QPointF& location, QWidget* inView)
{
    startGlowing(view, Qt::white, 0, 0.6, false);
    if (QWidget* glow = glowView(view)) {
        glow->setParent(inView);
        // The glow leaves the widget's parent for inView and is centred on location, so a 40 x 20
        // glow at (100, 50) moves to (80, 40).
        glow->move((location - QPointF(glow->width() / 2.0, glow->height() / 2.0)).toPoint());
        glow->show();
    }
    QPointer<QWidget> guarded(view);
    MainQueue::async([guarded] {
        if (guarded)
            stopGlowing(guarded);
    });
}

void stopGlowing(QWidget* view)
{
    if (QWidget* glow = glowView(view))
        glow->deleteLater();
    // Cleared even when there was no glow. Together with deleteLater, this lets a later
    // startGlowing make a fresh glow at once.
    view->setProperty(kGlowViewProperty, QVariant());
}

}  // namespace ViewExtensions
