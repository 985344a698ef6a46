#pragma once

/// Qt Multimedia's playback backend. The FFmpeg backend plays files and HTTP streams with the
/// FFmpeg libraries the application already ships with; the GStreamer backend would need
/// GStreamer plugins the system may lack. Call before the first media player is made (a
/// choice made in the environment, QT_MEDIA_BACKEND, is kept).
/// Main thread.
namespace MediaBackend {
void useFfmpegUnlessChosen();
}
