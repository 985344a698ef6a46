#pragma once
#include <QImage>
#include <QString>

#include <memory>

class QPainter;
class OverlayCanvas;
struct VideoOverlayData;

/// One overlay style: paints a set of readings over a picture. The video overlay is painted
/// into a transparent bitmap that is laid over every frame; a photo gets a new image with the
/// readings painted over it.
///
/// Threads: an instance paints on one thread at a time (the composer's worker for the video
/// overlay; the main thread for a photo, on its own copy). The capture-mode flag may be set from
/// any thread.
class snmDataDrawer {
public:
    virtual ~snmDataDrawer() = default;

    /// The style's name: "Full", "Cut" or "Short".
    virtual QString stringDescription() const = 0;
    /// The style's thumbnail for the style chooser.
    virtual QImage previewImage() const = 0;
    /// Clears `bitmap` to transparent and, unless a photo is being composed, paints `data`.
    virtual void drawDataToContext(const VideoOverlayData& data, QImage& bitmap) = 0;
    /// A new image: `photo` with `data` painted over it (whatever the capture mode).
    virtual QImage drawDataToImage(const VideoOverlayData& data, const QImage& photo) = 0;
    /// Set while a photo is being composed: the video overlay then stays empty.
    virtual bool imageCaptureMode() const = 0;
    virtual void setImageCaptureMode(bool capturing) = 0;
    /// A new instance of the same style with an empty layout and the same capture mode.
    virtual std::unique_ptr<snmDataDrawer> copy() const = 0;
};
