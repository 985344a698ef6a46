#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/LayoutPassView.h"
#include "ui/ShapeLayer.h"

/// What the ring drawings of the circle gauges share: two arcs up the sides of a circle whose
/// filled share shows the level, kept as named shape layers that configure() builds from the
/// view's properties, painted in depth order. The drawing is rebuilt on every resize and on the
/// first layout pass after setNeedsLayout(); only the properties and the last level survive a
/// rebuild.
///
/// Screen angles in degrees: 0 right, 90 down (the bottom point), 270 up (the top).
/// Main thread only.
class TwoArcRingView : public LayoutPassView<QWidget> {
public:
    static constexpr double kStartAngle = 90;
    static constexpr double kFinishAngle = 270;

    /// Shows a level as the filled share of each progress arc (1.0 is full scale; nothing caps
    /// it). A value equal to the one shown changes nothing.
    void updateDbStrokeEnd(double fraction)
    {
        ShapeLayer* left = mutableLayerNamed(kProgressLeft);
        const double shown = left ? left->strokeEnd : lastUpdatedDb_;
        if (fraction == shown)
            return;
        lastUpdatedDb_ = fraction;
        for (ShapeLayer* progress : {left, mutableLayerNamed(kProgressRight)})
            if (progress)
                progress->strokeEnd = fraction;
        didUpdateDbStrokeEnd(fraction);
        update();
    }
    /// The last level shown (0.03 before the first update, so a fresh ring shows 3 % filled).
    double lastUpdatedDb() const { return lastUpdatedDb_; }

    /// Rebuilds the drawing now when a property changed since the last rebuild.
    void layoutIfNeeded()
    {
        if (needsLayout_)
            rebuild();
    }

    /// The layers in the order they were made (for tests and the painter).
    const std::vector<ShapeLayer>& layers() const { return layers_; }
    const ShapeLayer* layerNamed(const QString& name) const
    {
        const auto it = std::find_if(layers_.begin(), layers_.end(), [&](const ShapeLayer& l) { return l.name == name; });
        return it == layers_.end() ? nullptr : &*it;
    }

protected:
    using LayoutPassView::LayoutPassView;

    // Names of the layers every ring has: the tracks, the progress arcs over them and a dot at
    // each arc's foot.
    static inline const QString kBackLeft = QStringLiteral("backLeftDb");
    static inline const QString kBackRight = QStringLiteral("backRightDb");
    static inline const QString kProgressLeft = QStringLiteral("progressLeftDb");
    static inline const QString kProgressRight = QStringLiteral("progressRightDb");
    static inline const QString kPointLeft = QStringLiteral("progressLeftBottomPointDb");
    static inline const QString kPointRight = QStringLiteral("progressRightBottomPointDb");

    /// Builds the layers (addLayers()) and places the labels for the current size and
    /// properties; the progress arcs end at lastUpdatedDb(). Runs with no layers.
    virtual void configure() = 0;
    /// Runs after updateDbStrokeEnd() showed a new level.
    virtual void didUpdateDbStrokeEnd(double fraction) { Q_UNUSED(fraction); }

    /// Stores a property change: the drawing is rebuilt at the next layout pass (one posted
    /// layout request however many properties change before it).
    void setNeedsLayout()
    {
        if (!needsLayout_) {
            needsLayout_ = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
    }

    void addLayers(std::vector<ShapeLayer> layers)
    {
        std::move(layers.begin(), layers.end(), std::back_inserter(layers_));
    }

    /// Half-width angle of a label `labelWidth` wide centred on a circle of `radius`, in
    /// degrees, computed in single precision.
    static double gapAngle(double labelWidth, double radius)
    {
        const float radians = std::atan(static_cast<float>(labelWidth / 2) / static_cast<float>(radius));
        return static_cast<double>(radians) * 180.0 / M_PI;
    }

    void resizeEvent(QResizeEvent* event) override
    {
        needsLayout_ = true;  // a new size always rebuilds
        LayoutPassView::resizeEvent(event);
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        std::vector<const ShapeLayer*> ordered;
        for (const ShapeLayer& layer : layers_)
            ordered.push_back(&layer);
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const ShapeLayer* a, const ShapeLayer* b) { return a->zPosition < b->zPosition; });
        for (const ShapeLayer* layer : ordered)
            layer->paint(painter);
    }

private:
    void layoutSubviews() final { layoutIfNeeded(); }

    void rebuild()
    {
        needsLayout_ = false;
        layers_.clear();
        configure();
        update();
    }

    ShapeLayer* mutableLayerNamed(const QString& name) { return const_cast<ShapeLayer*>(layerNamed(name)); }

    std::vector<ShapeLayer> layers_;
    double lastUpdatedDb_ = 0.03;
    bool needsLayout_ = true;
};
