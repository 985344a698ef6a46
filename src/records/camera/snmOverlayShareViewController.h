#pragma once
#include <QPointer>

#include "platform/views/ViewController.h"

class Button;
class ImageView;
class snmOverlayShareItem;

/// Shows a photo or video just taken on the camera screen (the video playing in a loop), framed
/// by a white outline, over a dimmed background made of its picture, with "Close" (back to the
/// camera) and a share button that hands the item's file to the share service. While shown, the
/// audio session is set up for playback so the video's sound plays. Main thread only.
class snmOverlayShareViewController : public ViewController {
    Q_OBJECT
public:
    explicit snmOverlayShareViewController(QObject* parent = nullptr);

    snmOverlayShareItem* shareItem() const { return shareItem_; }
    /// Takes `item` (owned from now on), reports "OverlayShareOpened" + its description and
    /// shows it; an item set before the views exist is shown when they load.
    void setShareItem(snmOverlayShareItem* item);

    QWidget* previewContainer() const { return vPreviewContainer_; }
    ImageView* backgroundView() const { return ivBackground_; }
    Button* closeButton() const { return btnClose_; }
    Button* shareButton() const { return btnShare_; }

    int preferredStatusBarStyle() const override;

    void closeButtonAction();
    void shareButtonAction();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void showItem();

    QPointer<snmOverlayShareItem> shareItem_;
    QWidget* vPreviewContainer_ = nullptr;
    ImageView* ivBackground_ = nullptr;
    QWidget* veil_ = nullptr;
    Button* btnClose_ = nullptr;
    Button* btnShare_ = nullptr;
};
