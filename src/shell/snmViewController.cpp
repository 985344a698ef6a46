/*
 * Builds the root view. It sets a pattern background when that image exists and adds a full-screen
 * launch picture chosen by device and screen height. It then gets the main controller from the
 * wrapper, passing the records controller and itself. viewDidAppear presents that controller over
 * this one without animation.
 */
#include "shell/snmViewController.h"

#include <QLabel>

#include "platform/device/DeviceProfile.h"
#include "shell/MainViewControllerWrapper.h"
#include "ui/ImageAssets.h"

QString snmViewController::launchImageName(bool iPad, double screenHeight)
{
    if (iPad)
        return QStringLiteral("backPad");
    // Heights are compared exactly, so a fractional height such as 736.5 falls through to "back4".
    if (screenHeight == 736)
        return QStringLiteral("back");
    if (screenHeight == 667 || screenHeight == 568)
        return QStringLiteral("iphone6Loading");
    return QStringLiteral("back4");
}

void snmViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    const QPixmap pattern = ImageAssets::imageNamed(QStringLiteral("colorPattern"));
    // A missing pattern image leaves the view's own background untouched.
    if (!pattern.isNull()) {
        QPalette palette = view()->palette();
        palette.setBrush(QPalette::Window, QBrush(pattern));
        view()->setPalette(palette);
        view()->setAutoFillBackground(true);
    }
    const DeviceProfile& device = DeviceProfile::current();
    const QSizeF screen = device.mainScreenBounds();
    auto* launchPicture = new QLabel(view());
    launchPicture->setScaledContents(true);
    launchPicture->setPixmap(ImageAssets::imageNamed(launchImageName(device.iPad(), screen.height()), screen));
    launchPicture->setGeometry(0, 0, static_cast<int>(screen.width()), static_cast<int>(screen.height()));

    // The records controller must be set before the view loads; otherwise the guarded pointer
    // hands over null.
    mainController_ = MainViewControllerWrapper::mainViewControllerWithPanTarget(recordsController_, this);
}

void snmViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The presenting check stops a second appearance from presenting the controller twice, and a
    // deleted controller reads as null through QPointer.
    if (mainController_ && !mainController_->presentingViewController())
        presentViewController(mainController_, false);
}
