#pragma once
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

/// One stroked outline: a path drawn from `strokeStart` to `strokeEnd` (fractions of its
/// length), clear fill, line width 2.
struct StrokeLayer {
    QPainterPath path;
    QColor color;
    double lineWidth = 2;
    double strokeStart = 0;
    double strokeEnd = 0;
};

/// Where the stroke of one pair (view outline + badge outline) is at a moment of the attention
/// animation. With D the whole duration, m the first-part share, Lm and Lb the two path lengths:
/// f = Lb * D / Lm (the badge part at the view part's speed), d = D - f. The group time runs
/// through an ease-in curve; then the view outline's end goes 0 -> 1 over [0, d(1 - m)], its
/// start 0 -> 0.95 over [dm, d] and 0.95 -> 1 over [d, d + f]; the badge outline's end goes
/// 0 -> 1 over [d, d + f]. Values hold their end state.
struct StrokePairState {
    double mainStart = 0;
    double mainEnd = 0;
    double badgeEnd = 0;

    static StrokePairState at(double seconds, double wholeDuration, double firstPartMult, double mainLength,
                              double badgeLength);
};

/// Paints a set of stroke layers over its parent view (mouse clicks pass through) and runs
/// their attention animation: pairs of (view, badge) layers, each pair starting after its own
/// delay. Main thread only.
class BadgeStrokeOverlay : public QWidget {
    Q_OBJECT
public:
    explicit BadgeStrokeOverlay(QWidget* parent);

    /// Adds a pair on top of the layers already there; it starts `delayMs` after start().
    void addPair(const StrokeLayer& main, const StrokeLayer& badge, int delayMs);
    void start(double wholeDuration, double firstPartMult);
    const QList<StrokeLayer>& layers() const { return layers_; }
    bool isRunning() const { return frameTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void advance();

    QList<StrokeLayer> layers_;
    QList<int> pairDelaysMs_;
    double wholeDuration_ = 0;
    double firstPartMult_ = 0;
    QElapsedTimer clock_;
    QTimer frameTimer_;
};
