#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>

#include "ui/BadgeStrokeAnimation.h"
#include "ui/PopupTableViewCell.h"

class BadgeStrokeOverlay;

/// The small "NEW" badge beside a control whose feature is new in the running version. Setting
/// its feature id hides it when NewFeatureManager counts the feature as explored;
/// featureExplored() records the feature and hides the badge, unless disableExploreFeature is
/// set. A hidden badge collapses to no width (its width constraint at priority 999), a shown one
/// takes its natural width (priority 250).
/// Main thread only.
class NewFeatureBadgeView : public QWidget, public FeatureBadge {
    Q_OBJECT
public:
    explicit NewFeatureBadgeView(QWidget* parent = nullptr);

    QString featureId() const { return featureId_; }
    void setFeatureId(const QString& featureId);
    bool disableExploreFeature() const { return disableExploreFeature_; }
    void setDisableExploreFeature(bool disable) { disableExploreFeature_ = disable; }
    void featureExplored() override;
    /// Hides or shows the badge and sets the width constraint's priority (999 hidden, 250 shown).
    void setVisible(bool visible) override;
    int widthConstraintPriority() const { return widthConstraintPriority_; }
    QSize sizeHint() const override;

    /// The badge of an option row, put into the row on first use.
    static NewFeatureBadgeView* inCell(PopupTableViewCell* cell);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString featureId_;
    bool disableExploreFeature_ = false;
    int widthConstraintPriority_ = 250;
};

/// A badge that draws attention to the view it belongs to: a stroke runs around that view and
/// into the badge (white, then the brand red 0.15 s behind), after which the badge shows. The
/// four stroked outlines stay on the parent view afterwards.
/// Main thread only.
class AnimatedNewFeatureBadgeView : public NewFeatureBadgeView {
    Q_OBJECT
public:
    static constexpr double kWholeAnimationDuration = 1.5;
    static constexpr double kFirstPartMult = 0.2;
    static constexpr int kColouredPairDelayMs = 150;

    using NewFeatureBadgeView::NewFeatureBadgeView;

    /// Runs the animation over `view` (a sibling in the same parent); at its end the badge's
    /// hidden state becomes `reverse` (false shows it). Reverse runs the badge outline backwards
    /// first and hides the badge when it is drawn.
    void animateHiding(bool reverse, QWidget* view);

    /// Outline of `view`'s frame, ending where it meets the badge (parent coordinates).
    QPainterPath bezierPathForMainView(const QWidget* view) const;
    /// Outline of the badge, from where it meets `view` (parent coordinates).
    QPainterPath bezierPathForBadgeView(const QWidget* view) const;
    /// The overlay holding the stroked outlines, once an animation ran.
    BadgeStrokeOverlay* strokeOverlay() const { return overlay_; }

    double wholeAnimationDuration() const { return wholeAnimationDuration_; }
    double firstPartMult() const { return firstPartMult_; }

private:
    QPointer<BadgeStrokeOverlay> overlay_;
    double wholeAnimationDuration_ = 0;
    double firstPartMult_ = 0;
};
