#pragma once
#include <QImage>
#include <QSize>
#include <QString>

/// One picture of a movie file and the size its pictures are shown at (the coded size turned by
/// the video track's display rotation), read with FFmpeg. Any thread (each call opens the file).
struct MovieStill {
    QImage picture;    ///< null when no picture could be read
    QSize displaySize; ///< empty without a video track

    /// The first picture at or after `seconds` (the last one when the movie is shorter).
    static MovieStill read(const QString& path, double seconds);
};
