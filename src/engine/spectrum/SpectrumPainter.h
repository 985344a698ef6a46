#pragma once
#include <QLineF>
#include <QPointF>

#include <vector>

#include "engine/spectrum/drawing/SpectrumGraphFrame.h"

class QPainter;
class SpectrogramColumns;

// Paints the spectrum plot's frames with QPainter. Geometry comes in drawable pixels
// (SpectrumGraphFrame, SpectrogramColumns); lines and the line graph are antialiased, fills and
// bars are not. Points that are not finite (a level that was not a number, or infinite) are
// left out on their own: a line breaks there, a fill closes before and restarts after, such a
// bar or marker line is skipped; the rest of the frame is painted. The first frame holding such
// points is logged.
//
// Main thread (paints the plot widget).
class SpectrumPainter {
public:
    /// Makes the painter draw in drawable pixels with the origin at the bottom left and y up.
    static void useDrawableCoordinates(QPainter& painter, double devicePixelRatio, int backingHeight);
    /// Makes the painter draw in drawable pixels with the origin at the top left and y down.
    static void useDrawablePixels(QPainter& painter, double devicePixelRatio);

    /// Paints a graph frame; the painter must use drawable coordinates (y up).
    void paintGraph(QPainter& painter, const SpectrumGraphFrame& frame);

    /// Paints the spectrogram columns, newest at the right edge, 3 pixels each; the painter must
    /// use drawable pixels (y down).
    static void paintSpectrogram(QPainter& painter, const SpectrogramColumns& columns);

private:
    void strokeLine(QPainter& painter, const SpectrumGraphFrame::Line& line);
    void strokeLines(QPainter& painter, const std::vector<QLineF>& lines, const QPen& pen);
    void fillStrip(QPainter& painter, const std::vector<QPointF>& strip, const QColor& color);
    void fillPolygonOfPairs(QPainter& painter, const std::vector<QPointF>& strip, size_t firstPair, size_t endPair);
    void noteNotFinite();

    std::vector<QPointF> polygon_;  // reused outline of a fill
    std::vector<QLineF> segments_;  // reused segments of a line
    bool loggedNotFinite_ = false;
};
