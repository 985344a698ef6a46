#pragma once
#include <QString>

// FFmpeg's text for an error code (a negative AVERROR value). Any thread.
QString ffmpegErrorText(int error);

// Sends FFmpeg's own warnings and errors to the debug lines of the "sonarium.ffmpeg" log
// category, off unless asked for, instead of the terminal. Every FFmpeg call of the application
// checks its result and logs its own failure; FFmpeg's lines only add detail, and decoding a
// damaged record on purpose (its repair) makes dozens of them. Idempotent; any thread.
void routeFfmpegLogging();
