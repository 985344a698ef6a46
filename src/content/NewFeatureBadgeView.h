#pragma once
#include <QString>
#include <QWidget>

#include "ui/PopupTableViewCell.h"

/// The badge that marks a new feature beside a control. Setting its feature id hides it when
/// the feature counts as explored (NewFeatureManager); featureExplored() records the feature and
/// hides the badge, unless disableExploreFeature is set.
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
    /// A hidden badge takes no room beside an option's title.
    QSize sizeHint() const override { return isHidden() ? QSize(0, 0) : QSize(40, 18); }

    /// The badge of an option row, put into the row on first use.
    static NewFeatureBadgeView* inCell(PopupTableViewCell* cell);

private:
    QString featureId_;
    bool disableExploreFeature_ = false;
};

/// A badge that can draw attention around another view. Until the content subsystem brings the
/// stroke animation, animateHiding() only shows or hides the badge at once.
class AnimatedNewFeatureBadgeView : public NewFeatureBadgeView {
    Q_OBJECT
public:
    using NewFeatureBadgeView::NewFeatureBadgeView;
    /// Forwards (`reversed` false) shows the badge around `view`; reversed hides it.
    void animateHiding(bool reversed, QWidget* view);
};
