#pragma once

/// Qt Multimedia's playback backend. The FFmpeg backend plays files and HTTP streams with the
/// FFmpeg libraries the application already ships with; the GStreamer backend would need
/// GStreamer plugins the system may lack. Call before the first media player is made (a
/// choice made in the environment, QT_MEDIA_BACKEND, is kept).
/// Main thread.
namespace MediaBackend {
void useFfmpegUnlessChosen();

/// Keeps the libraries' own debug output off the terminal and out of the log unless it is asked
/// for. The application's code always logs through its "sonarium.*" categories; Qt's default
/// category carries only libraries' leftovers (the FFmpeg backend prints ">>>> listing codecs"
/// there whenever it loads), and "qt.multimedia.*" the backend's tracing. Rules given in
/// QT_LOGGING_RULES or QT_LOGGING_CONF rank higher and still decide (for example
/// QT_LOGGING_RULES="default.debug=true"). Call once at start, after the application object.
void keepLibraryDebugOutputOffUnlessAsked();
}
