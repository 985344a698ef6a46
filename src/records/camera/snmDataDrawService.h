#pragma once
#include <QImage>

#include <atomic>
#include <memory>
#include <vector>

#include "records/camera/snmDataDrawer.h"

struct VideoOverlayData;

/// The overlay styles of the camera screen ("Full", "Cut", "Short", in this order; "Full" at
/// first), which of them the user chose, and the capture mode while a photo is composed.
///
/// Threads: made, and styles chosen, on the main thread; drawDataToContext() on the one thread that
/// paints the video overlay. The chosen style and the capture mode are atomics, and the styles
/// live as long as the service, so a choice only changes which style the next repaint uses.
class snmDataDrawService {
public:
    snmDataDrawService();

    int drawersCount() const { return int(drawers_.size()); }
    /// The style at `index` (0..drawersCount() − 1).
    snmDataDrawer& drawerAtIndex(int index) const { return *drawers_.at(size_t(index)); }
    int currentDrawerIndex() const { return current_.load(); }
    /// Makes that style current (an index out of range is ignored) and reports
    /// "OverlayTypeChanged" + its name.
    void setCurrentDrawerIndex(int index);

    bool imageCaptureMode() const { return imageCaptureMode_.load(); }
    /// Stores the flag and sets it on the current style only.
    void setImageCaptureMode(bool capturing);

    /// A new instance of the current style (empty layout, same capture mode), for one photo.
    std::unique_ptr<snmDataDrawer> currentDrawerCopy() const;
    /// Paints `data` into the video overlay `bitmap` with the current style.
    void drawDataToContext(const VideoOverlayData& data, QImage& bitmap);

private:
    std::vector<std::unique_ptr<snmDataDrawer>> drawers_;
    std::atomic<int> current_{0};
    std::atomic<bool> imageCaptureMode_{false};
};
