#pragma once
#include <QFont>
#include <QVariantAnimation>
#include <QWidget>

#include <utility>
#include <vector>

#include "ui/LayoutPassView.h"
#include "ui/ShapeLayer.h"

/// A text the arrowed gauge draws on its scale, kept as a value so tests can read it: centred
/// on `centre` in a 40 x 18 box turned by `rotation` radians (the angle of its point on the
/// circle + pi/2, so it runs along the circle and stands upright at the top).
struct GaugeScaleText {
    QString text;
    PaletteColor color;
    QFont font;
    QPointF centre;
    double rotation = 0;
    QString accessibleName;
    bool accessibilityHidden = false;
};

/// The needle meter of the arrowed gauge: a scale from 20 to 130 dB at one degree per decibel
/// (normal section 20..90 dB, loud section 95..130 dB, major ticks and turned labels every
/// 10 dB, minor ticks between them), a needle swinging about the scale's centre, an arc from
/// the minimum to the maximum inside the scale with both values at its ends, and a small
/// triangle at the average. The minimum's and the maximum's labels (values inside the arc,
/// "MIN" and "PEAK" outside it) sit at the arc's ends; where the ends are too close for the
/// labels to clear each other, each pair is spread evenly about the middle of the arc until
/// they do, so they never overlap.
///
/// The meter is laid out in its frame (setFrame()); the widget reaches kOverflow points further
/// on every side, so the scale labels, which stand out of the frame, are not cut off.
///
/// Geometry (w, h: the frame's size; screen angles, y down, clockwise increasing):
///   scale centre C = (w/2, h/2 + 44); scale radius R = w/2 - 32; labels at R + 53;
///   level v sits at 215 deg + (v - 20) x 1 deg; the needle points at 270 deg + (p - 0.5) x 110 deg
///   for percentage p (0 at 20 dB, 1 at 130 dB, not limited).
/// Screen readers find the painted texts as the gauge's children (ArrowedGaugeAccessibility).
/// Every update and layout pass redraws the whole picture from the stored values; only the
/// needle moves smoothly: each swing starts from the angle on screen and lasts 1.5 x the stored
/// response time ("RESPONSE_TIME_IN_MILLISECONDS").
/// Main thread only.
class ArrowedGaugeView : public LayoutPassView<QWidget> {
    Q_OBJECT
public:
    static constexpr double kScaleStart = 3.7524579803846896;   // 215 deg, 20 dB
    static constexpr double kRadiansPerDb = 0.01745329090909091;
    static constexpr double kNeedleSweep = 1.91986;             // 110 deg over the scale

    /// Room around the frame for what the meter draws outside it, points.
    static constexpr int kOverflow = 32;

    explicit ArrowedGaugeView(QWidget* parent = nullptr);

    /// Places the meter's frame (in the parent's coordinates); the widget takes the overflow
    /// around it.
    void setFrame(const QRect& frame);
    /// The meter's frame in the widget's own coordinates.
    QRectF frame() const;

    double percentage() const { return percentage_; }
    double min() const { return min_; }
    double max() const { return max_; }
    double avg() const { return avg_; }
    double lineWidth() const { return lineWidth_; }
    PaletteColor gaugeBackgroundColor() const { return gaugeBackgroundColor_; }
    PaletteColor loudGaugeBackgroundColor() const { return loudGaugeBackgroundColor_; }

    /// Stores the needle position and redraws (starting a swing to it once the needle is in).
    void updatePercentage(double percentage);
    /// Stores the minimum, maximum and average (dB) for the next redraw.
    void updateMinMaxAvg(double min, double max, double avg);
    /// Rebuilds the scale, the minimum-to-maximum marks and the needle swing.
    void drawGauge();

    /// Angle of a level on the scale, radians.
    static double angleForLevel(double db) { return kScaleStart + (db - 20) * kRadiansPerDb; }
    QPointF scaleCentre() const;
    double scaleRadius() const { return frame().width() / 2.0 - 32; }

    // What is on screen, for tests and the painter.
    const std::vector<ShapeLayer>& scaleLayers() const { return scaleLayers_; }
    const ShapeLayer* layerNamed(const QString& name) const;
    const std::vector<GaugeScaleText>& valueLabels() const { return valueLabels_; }
    /// The needle's turn from straight up, radians: where it is on screen now, and where its
    /// swing ends.
    double needleRotation() const { return needleRotation_; }
    double needleTargetRotation() const { return needleTarget_; }
    /// Length of the last swing started, milliseconds; 0 before the first.
    int lastSwingDurationMs() const { return lastSwingMs_; }
    bool isSwinging() const { return swing_.state() == QAbstractAnimation::Running; }
    /// The needle drawn about the pivot (0, 0), pointing straight up before its turn.
    const ShapeLayer& needleLayer() const { return lyrArrow_; }
    bool needleInstalled() const { return needleInstalled_; }

protected:
    void layoutSubviews() override { drawGauge(); }
    void paintEvent(QPaintEvent* event) override;

private:
    QPointF pointAt(double radius, double angle) const;
    void makeScaleLabel(const QString& text, const PaletteColor& color, const QFont& font, double radius, double angle,
                        const QString& accessibleName = {}, bool accessibilityHidden = false);
    QLineF tick(double fromRadius, double toRadius, double angle) const;
    void drawMinMaxAndAverage();
    /// The angles of the minimum's and the maximum's labels on a circle of `radius` for marks at
    /// `minAngle` and `maxAngle`: the marks' own, else spread about their middle until the two
    /// labels clear each other.
    std::pair<double, double> separatedLabelAngles(double radius, double minAngle, double maxAngle) const;
    void installNeedle();
    void swingNeedle();

    double percentage_ = 0;
    double min_ = 50;
    double max_ = 120;
    double avg_ = 77;
    double lineWidth_ = 3.5;
    PaletteColor gaugeBackgroundColor_;
    PaletteColor loudGaugeBackgroundColor_;
    const double valueHeight_ = 26;
    const double textHeight_ = 18;
    const double textWidth_ = 40;
    const int numberOfDefaultValues_ = 7;
    const int totalValuesNumber_ = 11;

    std::vector<ShapeLayer> scaleLayers_;  // the four scale layers, rebuilt on every redraw
    ShapeLayer lyrMinMaxLine_;
    ShapeLayer lyrAvgArrow_;
    ShapeLayer lyrArrow_;
    std::vector<GaugeScaleText> valueLabels_;

    bool needleInstalled_ = false;
    QSize needleFrameSize_;
    double needleRotation_ = 0;
    double needleTarget_ = 0;
    int lastSwingMs_ = 0;
    QVariantAnimation swing_;
};
