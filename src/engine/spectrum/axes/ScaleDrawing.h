#pragma once
#include <QColor>
#include <QFont>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <vector>

// What a scale view draws, as plain geometry in the view's points (origin top left, y down):
// lines in drawing order, then text labels. A plain value; any thread.
struct ScaleLine {
    QLineF line;
    QColor color;
    double width = 1;
    bool antialiased = true;

    friend bool operator==(const ScaleLine&, const ScaleLine&) = default;
};

struct ScaleLabel {
    /// Which text attributes draw it: the frequency labels use the horizontal ones, the level
    /// labels and the spectrogram scale the vertical ones.
    enum class Attributes { Horizontal, Vertical };

    QString text;
    QRectF rect;  // the text's box: advance width x line height
    Attributes attributes = Attributes::Vertical;

    friend bool operator==(const ScaleLabel&, const ScaleLabel&) = default;
};

struct ScaleDrawing {
    std::vector<ScaleLine> lines;
    std::vector<ScaleLabel> labels;

    friend bool operator==(const ScaleDrawing&, const ScaleDrawing&) = default;
};

/// Text attributes of scale labels: font, colour and a baseline raised by `baselineOffset`
/// points within the label's box.
struct ScaleTextAttributes {
    QFont font;
    QColor color;
    double baselineOffset = 1;

    friend bool operator==(const ScaleTextAttributes&, const ScaleTextAttributes&) = default;
};
