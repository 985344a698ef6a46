#include "shell/NoAudioBanner.h"

#include <QLabel>
#include <QPointer>

#include "engine/capture/SAudioController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/views/Window.h"
#include "ui/Fonts.h"

namespace NoAudioBanner {
namespace {

constexpr int kHeight = 32;
const QString kObjectName = QStringLiteral("noAudioBanner");

QLabel* bannerOf(Window* window)
{
    return window->findChild<QLabel*>(kObjectName, Qt::FindDirectChildrenOnly);
}

void show(Window* window)
{
    QLabel* banner = bannerOf(window);
    if (!banner) {
        banner = new QLabel(Localization::localizedString(QStringLiteral("audio.noAudioArriving")), window);
        banner->setObjectName(kObjectName);
        banner->setAlignment(Qt::AlignCenter);
        banner->setAttribute(Qt::WA_TransparentForMouseEvents);
        banner->setFont(AppFonts::namedFont(QStringLiteral("HelveticaNeue-Medium"), 14));
        banner->setStyleSheet(QStringLiteral("QLabel { background: rgba(201, 54, 66, 230); color: white; }"));
    }
    const int top = window->safeAreaInsets().top();
    banner->setGeometry(0, top, window->width(), kHeight);
    banner->show();
    banner->raise();
}

void follow(bool missing)
{
    Window* window = Window::keyWindow();
    if (!window)
        return;
    if (missing)
        show(window);
    else if (QLabel* banner = bannerOf(window))
        banner->hide();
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
