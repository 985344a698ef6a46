/*
 * Promotes another application through one lazily created shared controller. Loading sets the
 * product identifier and then asks the store's lookup service on a worker thread for the icon.
 * Back on the main thread, the icon becomes a PromotedAppIconView badge and the page is marked
 * prepared. Showing the badge flies it in from the right and wiggles it, then after a delay parks
 * it half out of view or hides it. A click opens the prepared store page. Deferred callbacks look
 * up the shared instance again instead of keeping `this`, so a reset through SharedInstances makes
 * them do nothing.
 */
#include "content/AEProductController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

#include <memory>

#include "platform/device/DeviceProfile.h"
#include "services/snmEventTracer.h"
#include "platform/cloud/HttpExchange.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/ViewController.h"
#include "platform/views/ViewPropertyAnimator.h"

Q_LOGGING_CATEGORY(lcPromotion, "sonarium.content.promotion")

namespace {

// Holds the only instance. It is emptied by the reset registered in sharedPointer, after which the
// next call creates a new one.
std::shared_ptr<AEProductController>& sharedProductController()
{
    static std::shared_ptr<AEProductController> controller;
    return controller;
}

/// The lookup and the icon download, on a worker thread: the icon, or a null image.
QImage promotedAppIcon(const QString& host, qint64 appId)
{
    HttpExchange::Request lookup;
    lookup.url = QUrl(host + QStringLiteral("/lookup?id=%1").arg(appId));
    const HttpExchange::Answer answer = HttpExchange::send(lookup);
    // Each failure below returns a null image: a non-200 answer, an empty body, no results, an
    // artwork address that is not http or https, or undecodable image data.
    if (answer.status != 200 || answer.body.isEmpty())
        return {};
    const QJsonArray results = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return {};
    // The artwork address is read from the first result. A missing field gives an empty URL whose
    // scheme is empty, so the scheme check rejects it.
    const QUrl artwork(results.first().toObject().value(QStringLiteral("artworkUrl512")).toString(), QUrl::StrictMode);
    const QString scheme = artwork.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    HttpExchange::Request image;
    image.url = artwork;
    const HttpExchange::Answer picture = HttpExchange::send(image);
    QImage icon;
    // loadFromData leaves `icon` null when the data does not decode.
    if (picture.status == 200)
        icon.loadFromData(picture.body);
    return icon;
}

}  // namespace

PromotedAppIconView::PromotedAppIconView(const QImage& icon, QWidget* parent) : QWidget(parent), icon_(icon)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setCursor(Qt::PointingHandCursor);
}

void PromotedAppIconView::setAngle(double degrees)
{
    angle_ = degrees;
    update();
}

void PromotedAppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Turning about the widget's centre makes the wiggle pivot in place. The 0.86 factor means a
    // 100x100 widget draws an 86-point square.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(angle_);
    const double side = std::min(width(), height()) * 0.86;  // room for the turned corners
    const QRectF square(-side / 2, -side / 2, side, side);
    QPainterPath rounded;
    rounded.addRoundedRect(square, 15, 15);
    painter.setClipPath(rounded);
    painter.drawImage(square, icon_);
    // Clipping is turned off before stroking so the 2-pixel white border is drawn whole, not cut
    // in half along the rounded edge.
    painter.setClipping(false);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawPath(rounded);
}

void PromotedAppIconView::mouseReleaseEvent(QMouseEvent* event)
{
    // Emits only when the release lands inside the badge, so a press dragged off it does not count
    // as a click.
    if (rect().contains(event->position().toPoint()))
        emit clicked();
}

AEProductController& AEProductController::sharedInstance()
{
    return *sharedPointer();
}

std::shared_ptr<AEProductController> AEProductController::sharedPointer()
{
    // The reset is registered once for each instance created; after a reset the next call creates
    // and registers again.
    if (!sharedProductController()) {
        // reset(new ...) is used because the constructor is private, which std::make_shared cannot
        // reach.
        sharedProductController().reset(new AEProductController);
        SharedInstances::registerReset([] { sharedProductController().reset(); });
    }
    return sharedProductController();
}

void AEProductController::showAppStore()
{
    if (isAvailable())
        StoreReviewController::showProductPage(productId_);
}

// Changes the shared instance's product identifier, so a badge prepared earlier then opens this
// application's page.
void AEProductController::showStorePageOfApp(qint64 appId)
{
    AEProductController& promotion = sharedInstance();
    promotion.setProductAppStoreId(appId);
    promotion.showAppStore();
}

void AEProductController::loadIconAndSKVCFromAppStoreWith(qint64 appId, std::function<void(bool)> completion)
{
    // An identifier of 0 answers false synchronously and leaves productId_ unchanged.
    if (appId == 0) {
        if (completion)
            completion(false);
        return;
    }
    // productId_ is set before the lookup so that the check on the main thread can tell whether
    // this answer is still wanted.
    productId_ = appId;
    QString host = UserDefaults::standard().stringForKey(QString::fromLatin1(kLookupHostKey));
    if (host.isEmpty())
        host = QStringLiteral("https://itunes.apple.com");
    (void)QtConcurrent::run([host, appId, completion] {
        const QImage icon = promotedAppIcon(host, appId);
        MainQueue::async([icon, appId, completion] {
            // When the controller was reset or another identifier was requested meanwhile, the
            // answer is dropped and `completion` is never called.
            if (!sharedProductController() || sharedProductController()->productId_ != appId)
                return;
            AEProductController& self = *sharedProductController();
            if (icon.isNull()) {
                qCInfo(lcPromotion) << "No icon for promoted application" << appId;
            } else {
                // Replaces any earlier badge. appIconImage_ is a QPointer, so a badge already
                // destroyed reads as null and the delete does nothing.
                delete self.appIconImage_;
                self.appIconImage_ = new PromotedAppIconView(icon);
                self.appIconResizing();
                // isPrepared_ changes only on success; a failed load keeps the previous value.
                self.isPrepared_ = isAvailable();  // the desktop's store page needs no loading
            }
            if (completion)
                completion(!icon.isNull());
        });
    });
}

void AEProductController::appIconResizing()
{
    // The badge is a square one fifth of the screen width; for example, a 1280-wide screen gives
    // 256x256.
    const int side = int(DeviceProfile::current().mainScreenBounds().width() / 5);
    appIconImage_->setGeometry(0, 0, side, side);
}

void AEProductController::showPreparedController()
{
    // Nothing happens until a load has succeeded; the event and the stored value are written
    // before the page opens.
    if (!isPrepared_)
        return;
    const QString id = QString::number(productId_);
    snmEventTracer::addEvent(QStringLiteral("AppStore_Open_%1").arg(id));
    // The key is the identifier as text: for identifier 123, "set" is stored under "123".
    UserDefaults::standard().setString(QStringLiteral("set"), id);
    UserDefaults::standard().synchronize();
    StoreReviewController::showProductPage(productId_);
}

void AEProductController::showAppIconOn(ViewController* screen, const QPointF& point, double delay, bool hidePartly)
{
    if (iconShown_)
        return;
    iconShown_ = true;  // the badge flies in once per process, even when this call shows nothing
    // Because iconShown_ is already set, a call made before the icon is loaded uses up the single
    // showing.
    if (!screen || !isAvailable() || !appIconImage_)
        return;
    parentVC_ = screen;
    QPointer<ViewController> target(screen);
    // The delay is in seconds and is converted to milliseconds, so 1.5 becomes 1500. A screen
    // destroyed meanwhile is skipped.
    MainQueue::after(int(delay * 1000), [target, hidePartly] {
        if (target && sharedProductController())
            sharedProductController()->hideIconImagePartly(hidePartly, target);
    });
    PromotedAppIconView* icon = appIconImage_;
    // Removes earlier click connections so that one click calls iconWasClicked only once.
    QObject::disconnect(icon, &PromotedAppIconView::clicked, nullptr, nullptr);
    QObject::connect(icon, &PromotedAppIconView::clicked, icon, [] {
        if (sharedProductController())
            sharedProductController()->iconWasClicked();
    });
    icon->setAngle(0);
    QWidget* host = screen->view();
    icon->setParent(host);
    // Starts just past the right edge at the target height, so the animation slides it in
    // horizontally.
    icon->move(host->width(), int(point.y()));
    icon->show();
    icon->raise();
    const QRect destination(point.toPoint(), icon->size());
    // A one-second spring to `point`; when it finishes, the badge wiggles through the shared
    // instance.
    ViewPropertyAnimator::animate(
        1.0, 0, TimingCurve::spring(0.5, 1), [&](ViewPropertyAnimator& animator) { animator.addFrameAnimation(icon, destination); },
        [](bool) {
            if (sharedProductController())
                sharedProductController()->rotateAppIcon();
        });
}

void AEProductController::rotateAppIcon()
{
    QPointer<PromotedAppIconView> icon = appIconImage_;
    if (!icon)
        return;
    // Turns the badge up to 15 degrees over half a second on a loose spring, then sets it back to
    // 0 when the animation ends.
    ViewPropertyAnimator::animate(
        0.5, 0, TimingCurve::spring(0.01, 0.4),
        [&](ViewPropertyAnimator& animator) {
            animator.addAnimation([icon](double progress) {
                if (icon)
                    icon->setAngle(15 * progress);
            }, icon);
        },
        [icon](bool) {
            if (icon)
                icon->setAngle(0);
        });
}

void AEProductController::hideIconImagePartly(bool partly, ViewController* screen)
{
    QPointer<PromotedAppIconView> icon = appIconImage_;
    // Acts only while the badge still sits on this screen's view; a badge moved elsewhere is left
    // alone.
    if (!icon || !screen || icon->parentWidget() != screen->view())
        return;
    const int width = screen->view()->width();
    // Parked half visible at x = width − half the badge: on an 800-wide view with a 160-wide
    // badge, x is 720. Otherwise x = width, fully off screen.
    const QRect parked(partly ? width - icon->width() / 2 : width, icon->y(), icon->width(), icon->height());
    ViewPropertyAnimator::animate(
        1.0, 0, partly ? TimingCurve::spring(0.5, 1) : TimingCurve::easeInOut(),
        [&](ViewPropertyAnimator& animator) { animator.addFrameAnimation(icon, parked); },
        [icon, partly](bool) {
            // Only a badge taken fully out of view is hidden; one parked halfway stays clickable.
            if (icon && !partly)
                icon->hide();
        });
}

void AEProductController::iconWasClicked()
{
    // With no screen recorded, the hide does nothing, but the prepared page still opens.
    hideIconImagePartly(false, parentVC_);
    showPreparedController();
}
