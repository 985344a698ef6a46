/*
 * Runs the share screen for one photo or movie. loadView() builds the widgets. viewDidLoad() shows
 * an item set before then, and setShareItem() shows an item that arrives later. The item supplies
 * the dimmed background picture, a new preview view for each showing, and the file passed to the
 * share service. viewWillAppear() and viewWillDisappear() switch the audio session between
 * playback and recording. viewDidLayoutSubviews() stacks a Close bar below the safe-area top, the
 * preview container, and a round share button above the bottom margin.
 */
#include "records/camera/snmOverlayShareViewController.h"

#include <QHBoxLayout>
#include <QTimer>

#include "platform/device/SafeArea.h"
#include "services/snmEventTracer.h"
#include "engine/capture/AudioSessionService.h"
#include "platform/foundation/Localization.h"
#include "platform/share/ShareService.h"
#include "platform/views/InformationMessage.h"
#include "platform/views/NavigationController.h"
#include "ui/RecordGlyphs.h"
#include "records/camera/snmOverlayShareItem.h"
#include "ui/Button.h"
#include "ui/Fonts.h"
#include "ui/PBStyledButton.h"
#include "ui/ImageView.h"
#include "ui/RefreshColorScheme.h"

namespace {
constexpr int kShareBarHeight = 56;
constexpr int kShareButtonSide = 56;
constexpr int kShareMargin = 16;
}  // namespace

snmOverlayShareViewController::snmOverlayShareViewController(QObject* parent) : ViewController(parent) {}

int snmOverlayShareViewController::preferredStatusBarStyle() const
{
    return 1;  // light content: the screen is dark whatever the scheme
}

void snmOverlayShareViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, QColor(Qt::black));
    ivBackground_ = new ImageView(root);
    // Aspect fill covers the whole screen and may crop the picture.
    ivBackground_->setContentMode(ImageView::ContentMode::AspectFill);
    veil_ = new QWidget(root);  // dims the background picture so the framed preview stands out
    RefreshColorScheme::setBackgroundColor(veil_, QColor(0, 0, 0, 190));
    vPreviewContainer_ = new QWidget(root);
    auto* layout = new QHBoxLayout(vPreviewContainer_);
    // Zero margins let the preview view fill the container exactly, so its outline is fitted to
    // the container's size.
    layout->setContentsMargins(0, 0, 0, 0);
    btnClose_ = new Button(root);
    btnClose_->setTitleFont(AppFonts::gothamMediumFontWithSize(17));
    btnClose_->setTitleColor(QColor(Qt::white));
    connect(btnClose_, &QAbstractButton::clicked, this, &snmOverlayShareViewController::closeButtonAction);
    auto* share = new PBStyledButton(root);
    // A radius of half the 56 px side makes the button a circle.
    share->setCornerRadius(kShareButtonSide / 2.0);
    btnShare_ = share;
    btnShare_->setImage(RecordGlyphs::glyph(RecordGlyphs::kShare, 26, Qt::white));
    btnShare_->setBackgroundColor(QColor(0xd9, 0x38, 0x48));
    btnShare_->setAccessibleName(Localization::localizedString(QStringLiteral("camera.share")));
    connect(btnShare_, &QAbstractButton::clicked, this, &snmOverlayShareViewController::shareButtonAction);
    setView(root);
}

void snmOverlayShareViewController::viewDidLoad()
{
    // Reported each time the view is loaded.
    snmEventTracer::addEvent(QStringLiteral("Share photovideo"));
    // Shows an item set before the view existed; setShareItem() could not show it then.
    showItem();
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    btnClose_->setTitle(Localization::localizedString(QStringLiteral("Close")));
}

void snmOverlayShareViewController::viewWillAppear(bool)
{
    if (NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    // Set to playback so the video preview's sound can play. viewWillDisappear() restores
    // recording for the camera.
    AudioSessionService::sharedService().setupSessionForPlayback();
}

void snmOverlayShareViewController::viewWillDisappear(bool)
{
    AudioSessionService::sharedService().setupSessionForRecording();
}

void snmOverlayShareViewController::viewDidLayoutSubviews()
{
    const int w = view()->width(), h = view()->height();
    // For example, a 390×844 view with insets 47 and 34: previewTop = 103, previewBottom = 844 −
    // 34 − 56 − 32 = 722. The container is then (16, 103, 358, 619) and the share button is (167,
    // 738, 56, 56).
    const int top = int(SafeArea::top()), bottom = int(SafeArea::bottom());
    ivBackground_->setGeometry(0, 0, w, h);
    veil_->setGeometry(0, 0, w, h);
    btnClose_->setGeometry(kShareMargin, top + 4, 90, kShareBarHeight - 8);
    const int previewTop = top + kShareBarHeight;
    const int previewBottom = h - bottom - kShareButtonSide - 2 * kShareMargin;
    // Clamped to 0 when the screen is too short for the bar and the button.
    vPreviewContainer_->setGeometry(kShareMargin, previewTop, w - 2 * kShareMargin, std::max(0, previewBottom - previewTop));
    btnShare_->setGeometry((w - kShareButtonSide) / 2, previewBottom + kShareMargin, kShareButtonSide, kShareButtonSide);
}

void snmOverlayShareViewController::setShareItem(snmOverlayShareItem* item)
{
    // A different earlier item is deleted later. Setting the same item again keeps it. shareItem_
    // is a QPointer, so an item deleted elsewhere reads as null.
    if (shareItem_ && shareItem_ != item)
        shareItem_->deleteLater();
    shareItem_ = item;
    if (!item)
        return;
    // Parented to this controller so it is destroyed with the screen.
    item->setParent(this);
    // Reported even when the view is not loaded yet.
    snmEventTracer::addEvent(QStringLiteral("OverlayShareOpened") + item->stringDescription());
    if (isViewLoaded())
        showItem();
}

void snmOverlayShareViewController::showItem()
{
    // vPreviewContainer_ is null until loadView(), so an item set earlier waits for viewDidLoad().
    if (!shareItem_ || !vPreviewContainer_)
        return;
    ivBackground_->setImage(QPixmap::fromImage(shareItem_->previewImage()));
    // The preview is rebuilt for every item, so no outline of an earlier one stays behind.
    for (QWidget* old : vPreviewContainer_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    // viewForPreview() returns a parentless widget; adding it to the layout makes the container
    // its parent and owner.
    vPreviewContainer_->layout()->addWidget(shareItem_->viewForPreview());
}

void snmOverlayShareViewController::closeButtonAction()
{
    if (NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void snmOverlayShareViewController::shareButtonAction()
{
    if (!shareItem_)
        return;
    // The description is copied because the callback captures it by value and never touches the
    // item, which may be gone by the time the callback runs.
    const QString description = shareItem_->stringDescription();
    snmEventTracer::addEvent(QStringLiteral("OverlayShareAction") + description);
    // For a photo this writes the JPEG now; for a movie it is the recorded file's path.
    const QString file = shareItem_->shareFile();
    if (file.isEmpty()) {
        InformationMessage::show(Localization::localizedString(QStringLiteral("camera.share_failed")));
        return;
    }
    ShareService::shared().share({{file}, Localization::localizedString(QStringLiteral("camera.share"))}, this,
                                 [description](bool handedOn) {
                                     // If the file was not handed on, nothing is logged or shown.
                                     if (!handedOn)
                                         return;
                                     snmEventTracer::addEvent(QStringLiteral("OverlayShareCompleted") + description);
                                     InformationMessage::showSuccess();
                                 });
}
