#pragma once
#include <QString>

// FFmpeg's text for an error code (a negative AVERROR value). Any thread.
QString ffmpegErrorText(int error);

// Keeps FFmpeg's own console output to errors (its encoders print statistics otherwise).
// Idempotent; any thread.
void limitFfmpegLoggingToErrors();
