#pragma once
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

/// A source of camera pictures. Frames are handed to the handler on the source's own thread
/// (never assume the main thread) with their time stamp in ns of CLOCK_MONOTONIC, the clock the
/// audio slices are stamped with, so pictures and sound share one time line.
///
/// Threads: start() and stop() on the main thread. After stop() returns the handler is no
/// longer called.
class CameraFrameSource {
public:
    using FrameHandler = std::function<void(const QImage& frame, int64_t timeNs)>;

    virtual ~CameraFrameSource() = default;
    /// Starts delivering frames to `handler`; false (logged) when the camera cannot start.
    virtual bool start(FrameHandler handler) = 0;
    virtual void stop() = 0;
    /// A name for logs.
    virtual QString description() const = 0;
};

/// Which camera source the app uses: the rear (or only) camera through Qt Multimedia, or none
/// when the machine has no camera. Tests (and screen grabs) register a maker of their own.
/// Main thread only.
namespace CameraFrameSources {

using Maker = std::function<std::unique_ptr<CameraFrameSource>()>;

/// A new source of the registered maker, else of the first camera the system lists; null when
/// there is none.
std::unique_ptr<CameraFrameSource> makeDefault();
/// Replaces the maker (an empty one restores the system's cameras); reset between tests.
void setMaker(Maker maker);

}  // namespace CameraFrameSources
