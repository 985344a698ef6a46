#pragma once
#include <QString>

// FFmpeg's text for an error code (a negative AVERROR value). Any thread.
QString ffmpegErrorText(int error);
