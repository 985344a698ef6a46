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
/// A camera that fails after it started (unplugged, taken by another program) says so through
/// the failure handler and then delivers no more frames.
///
/// Threads: start(), stop() and setFailureHandler() on the main thread; the failure handler is
/// called on the main thread. After stop() returns the handler is no longer called.
class CameraFrameSource {
public:
    using FrameHandler = std::function<void(const QImage& frame, int64_t timeNs)>;
    using FailureHandler = std::function<void(const QString& reason)>;

    virtual ~CameraFrameSource() = default;
    void setFailureHandler(FailureHandler handler) { failureHandler_ = std::move(handler); }
    /// Starts delivering frames to `handler`; false (logged) when the camera cannot start.
    virtual bool start(FrameHandler handler) = 0;
    virtual void stop() = 0;
    /// A name for logs.
    virtual QString description() const = 0;

protected:
    /// Main thread: the camera stopped working.
    void reportFailure(const QString& reason)
    {
        if (failureHandler_)
            failureHandler_(reason);
    }

private:
    FailureHandler failureHandler_;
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
