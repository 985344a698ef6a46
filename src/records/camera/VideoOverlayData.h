#pragma once
#include <QDateTime>
#include <QVariantMap>

#include <cstdint>

/// One set of readings the overlay draws: made by the camera screen for each overlay repaint and
/// for each photo. Values are whole decibels from the readings dictionary. A plain value; any
/// thread.
struct VideoOverlayData {
    /// From the readings dictionary: "max", "min", "avg" and "peak" (0 when an entry is missing).
    VideoOverlayData(const QDateTime& initialDate, const QVariantMap& values, bool forImage);

    void setTime(int64_t timeNs) { time = timeNs; }

    /// Time stamp of the frame the sample was made for, in ns of the capture clock; kept, not drawn.
    int64_t time = 0;
    /// Start of the running video recording; invalid for photos and the idle preview.
    QDateTime dateInit;
    /// The sample is for a photo (or the photo-mode preview).
    bool forImage = false;
    int32_t maxValue = 0;
    int32_t minValue = 0;
    int32_t avgValue = 0;
    int32_t currentValue = 0;
};
