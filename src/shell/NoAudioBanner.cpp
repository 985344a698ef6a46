/*
 * Shows a red "no audio" label in the key window once audio has stayed missing for kShowDelayMs,
 * and hides it as soon as audio returns. install() subscribes follow() to the audio controller's
 * missing-audio notification on the main queue. follow() creates the banner the first time audio
 * goes missing in a window, then starts its single-shot timer. When the timer fires, showNow()
 * places and shows the banner. The banner is found again by its object name, and its timer as its
 * QTimer child, so no state is kept outside the window's widget tree.
 */
#include "shell/NoAudioBanner.h"

#include <QLabel>
#include <QTimer>

#include <algorithm>

#include "engine/capture/SAudioController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/Window.h"
#include "ui/Fonts.h"

namespace NoAudioBanner {
namespace {

constexpr int kBannerMaxHeight = 32;
// A strip lower than this cannot hold the text: the banner goes to the bottom edge instead.
constexpr int kBannerMinHeight = 20;

// Looked up by object name among direct children rather than stored, so each window has at most
// one banner and it dies with its window.
QLabel* bannerOf(Window* window)
{
    return window->findChild<QLabel*>(QString::fromLatin1(kObjectName), Qt::FindDirectChildrenOnly);
}

// Finds the timer created in bannerFor by type alone, since it was given no name.
QTimer* showDelayOf(QLabel* banner)
{
    return banner->findChild<QTimer*>(QString(), Qt::FindDirectChildrenOnly);
}

// The status-bar strip above the safe area when the window has one, else the bottom edge.
QRect placeIn(const Window& window)
{
    const QMargins insets = window.safeAreaInsets();
    // Example: a top inset of 47 gives a 32-high strip at y 15 to 47; a top inset of 0 with a
    // bottom inset of 10 clamps to a 20-high strip along the bottom edge.
    if (insets.top() >= kBannerMinHeight) {
        const int height = std::min(insets.top(), kBannerMaxHeight);
        return {0, insets.top() - height, window.width(), height};
    }
    const int height = std::clamp(insets.bottom(), kBannerMinHeight, kBannerMaxHeight);
    return {0, window.height() - height, window.width(), height};
}

void showNow(QLabel* banner, Window* window)
{
    const QRect place = placeIn(*window);
    // A strip under 28 high gets the 12-point font and a taller one gets 14, so a 20-high bottom
    // strip still fits its text.
    banner->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Medium"), place.height() < 28 ? 12 : 14));
    banner->setGeometry(place);
    banner->show();
    banner->raise();
}

// The banner, made hidden with its show delay the first time audio goes missing in `window`.
QLabel* bannerFor(Window* window)
{
    if (QLabel* banner = bannerOf(window))
        return banner;
    auto* banner = new QLabel(Localization::localizedString(QStringLiteral("audio.noAudioArriving")), window);
    banner->setObjectName(QString::fromLatin1(kObjectName));
    banner->setAlignment(Qt::AlignCenter);
    banner->setAttribute(Qt::WA_TransparentForMouseEvents);
    banner->setStyleSheet(QStringLiteral("QLabel { background: rgba(201, 54, 66, 230); color: white; }"));
    banner->hide();
    auto* showDelay = new QTimer(banner);
    showDelay->setSingleShot(true);
    showDelay->setInterval(kShowDelayMs);
    // Placement is computed when the delay expires, not when audio went missing, so it uses the
    // window's insets at that moment.
    QObject::connect(showDelay, &QTimer::timeout, banner, [banner, window] { showNow(banner, window); });
    return banner;
}

void follow(bool missing)
{
    Window* window = Window::keyWindow();
    if (!window)
        return;
    if (missing) {
        QLabel* banner = bannerFor(window);
        QTimer* showDelay = showDelayOf(banner);
        // Repeated "missing" notifications neither restart a running wait nor reshow a visible
        // banner.
        if (!banner->isVisible() && !showDelay->isActive())
            showDelay->start();
    } else if (QLabel* banner = bannerOf(window)) {
        // Stopping a pending delay keeps the banner from appearing after audio has already come
        // back.
        showDelayOf(banner)->stop();
        banner->hide();
    }
}

}  // namespace

void install()
{
    NotificationCenter::defaultCenter().addObserver(
        nullptr, SAudioController::AudioMissingChangedNotification,
        [](const Notification& notification) { follow(notification.userInfo.value(QStringLiteral("missing")).toBool()); },
        NotificationCenter::Delivery::MainQueue);
}

}  // namespace NoAudioBanner
