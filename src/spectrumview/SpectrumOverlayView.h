#pragma once
#include <QList>
#include <QPointF>
#include <QWidget>

#include "ui/ShapeLayer.h"

class Label;
class UISpectrumContainerView;

/// A transparent view over the spectrum that draws Noise Criterion (NC) or Noise Rating (NR)
/// reference curves, each labelled with its name ("NC-40", "NR-50") in the right-most 60
/// points, which the curves never enter.
///
/// Two uses: the family overlay (overlayType 0) draws the whole family of its plot type; the
/// single-curve overlay (overlayType 1) draws the one curve just above a measured rating on each
/// drawGraphWithMin(). Plot type 0 hides the view, 1 is NC, 2 is NR.
///
/// Coordinates (W the width, H the height, points): a logarithmic frequency axis puts 30 Hz at
/// x = 0 and 22050 Hz at x = W (x = W / log10(22050/30) * (log10 f - log10 30)); the linear one
/// has x = W / 22020 * f. Levels run linearly from the bottom level B at the bottom edge to the
/// top level T at the top (y = H - H * (L - B) / (T - B)); B and T are 0 and 130 dB until the
/// view is placed over a plot, which gives it the plot's own level scale in dB SPL. NC curves (8 levels) sit at 62.5 Hz * 2^i, NR curves (9 levels) at
/// 32.5 Hz * 2^i.
///
/// Curves are layers kept as values (plotLayers()) so tests can read them; labels are child
/// labels. Main thread only.
class SpectrumOverlayView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kLabelWidth = 60;

    explicit SpectrumOverlayView(QWidget* parent = nullptr);

    int scaleType() const { return scaleType_; }
    /// 0 linear frequency axis, anything else logarithmic; redraws.
    void setScaleType(int scaleType);
    int plotType() const { return plotType_; }
    /// 0 none (hidden), 1 NC, 2 NR; redraws.
    void setPlotType(int plotType);
    int overlayType() const { return overlayType_; }
    /// 0 family overlay, 1 single-curve overlay; stored only.
    void setOverlayType(int overlayType) { overlayType_ = overlayType; }

    /// Shows or hides the view by the plot type and, for the family overlay, draws the family.
    void redraw();
    /// Single-curve overlay: replaces what is drawn by the curve just above `maxRating` (the
    /// minimum is not drawn).
    void drawGraphWithMin(double minRating, double maxRating);

    /// The curve name drawn for a rating: the first NR-10..NR-90 (NC-15..NC-95) above it, NR-100
    /// (NC-100) from 90 (95) on.
    static int nrCurveForRating(double rating);
    static int ncCurveForRating(double rating);

    /// Places the view in its parent, which also holds `spectrum`: from `leadingInset` to the
    /// parent's right edge and, while the spectrum is shown there, exactly over its plot with
    /// the plot's level scale (its area plus SpectrumAnalysis::kSoundLevelOffsetDb), so a bar
    /// of a band level L dB SPL ends on the height of L on the curves. Elsewhere the parent's
    /// height less `bottomInset` and 0 .. 130 dB. Redraws when the place or the scale changed.
    void placeOverPlot(const UISpectrumContainerView& spectrum, int leadingInset, int bottomInset);
    /// The levels at the bottom and the top edge, dB SPL.
    double bottomLevel() const { return bottomLevel_; }
    double topLevel() const { return topLevel_; }

    double xForFrequency(double frequency) const;
    double yForNoisePressure(double level) const;
    /// The level at height y: the inverse of yForNoisePressure().
    double noisePressureForY(double y) const;

    const QList<ShapeLayer>& plotLayers() const { return plotLayers_; }
    /// The texts of the curve labels, in drawing order.
    QStringList labelTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void clearPlots();
    void drawNCPlots();
    void drawNRPlots();
    void drawPlotForValuesArray(const QList<int>& levels, const QString& labelText, const QColor& color);
    /// Adds the line through `points` (x kept left of the label column); answers the last y.
    double drawLineWithPoints(const QList<QPointF>& points, const QColor& color);
    void addLabelTo(double y, const QString& text, const QColor& color);

    int scaleType_ = 0;
    int plotType_ = 0;
    int overlayType_ = 0;
    double bottomLevel_ = 0;
    double topLevel_ = 130;
    QList<ShapeLayer> plotLayers_;
    QList<Label*> labels_;
};
