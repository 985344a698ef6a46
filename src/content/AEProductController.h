#pragma once
#include <QImage>
#include <QPointer>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <memory>

#include "services/RemoteFeatureFlags.h"

class ViewController;

/// The icon of the promoted application as a tappable badge: the picture with rounded corners
/// and a white border, drawn turned by `angle` degrees (its wiggle). Main thread only.
class PromotedAppIconView : public QWidget {
    Q_OBJECT
public:
    explicit PromotedAppIconView(const QImage& icon, QWidget* parent = nullptr);
    double angle() const { return angle_; }
    void setAngle(double degrees);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage icon_;
    double angle_ = 0;
};

/// Promotion of another application by its numeric store identifier: its store page now
/// (push payloads, the main screen), or prepared in advance with its icon, which flies onto a
/// screen once per process as a badge that opens the prepared page. The icon comes from the
/// store's lookup service ("<host>/lookup?id=<identifier>", the host being the setting
/// "AppStoreLookupHost", https://itunes.apple.com unless set), read on a worker thread.
/// A desktop has no store: pages are StoreReviewController's store-page dialog.
/// Main thread, except where said.
class AEProductController : public CrossPromotionController {
public:
    static constexpr auto kLookupHostKey = "AppStoreLookupHost";

    static AEProductController& sharedInstance();
    /// The same instance, for holders that share it (the remote flags).
    static std::shared_ptr<AEProductController> sharedPointer();
    /// True where store pages can be shown (always on the desktop's dialog).
    static bool isAvailable() { return true; }

    qint64 productId() const { return productId_; }
    void setProductAppStoreId(qint64 appId) { productId_ = appId; }
    /// Opens the store page of productId() now.
    void showAppStore();
    /// Makes `appId` the promoted application and opens its store page (a push payload's
    /// "appid").
    static void showStorePageOfApp(qint64 appId);

    /// Looks the application up, builds its icon and prepares its page; `completion(loaded)`
    /// runs on the main thread. An identifier of 0 answers false at once.
    void loadIconAndSKVCFromAppStoreWith(qint64 appId, std::function<void(bool loaded)> completion) override;
    bool isControllerPrepared() const override { return isPrepared_; }
    /// Opens the prepared page: logs "AppStore_Open_<id>", stores "set" under the identifier.
    void showPreparedController();

    /// Flies the icon in from the right edge of `screen` to `point` (first call of the process
    /// only), then after `delay` seconds parks it half visible (`hidePartly`) or takes it away.
    void showAppIconOn(ViewController* screen, const QPointF& point, double delay, bool hidePartly);
    void hideIconImagePartly(bool partly, ViewController* screen);
    void iconWasClicked();
    PromotedAppIconView* appIconImage() const { return appIconImage_; }

private:
    AEProductController() = default;
    void appIconResizing();
    void rotateAppIcon();

    qint64 productId_ = 0;
    bool isPrepared_ = false;
    bool iconShown_ = false;
    QPointer<PromotedAppIconView> appIconImage_;
    QPointer<ViewController> parentVC_;
};
