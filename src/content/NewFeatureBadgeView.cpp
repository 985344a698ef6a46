/*
 * Shows or hides a new-feature badge from NewFeatureManager's explored flag for its feature id.
 * featureExplored() stores that flag and hides the badge. inCell() gives each option row one
 * badge, made on first use.
 */
#include "content/NewFeatureBadgeView.h"

#include "content/NewFeatureManager.h"

NewFeatureBadgeView::NewFeatureBadgeView(QWidget* parent) : QWidget(parent)
{
    // Clicks pass through the badge to the control beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NewFeatureBadgeView::setFeatureId(const QString& featureId)
{
    featureId_ = featureId;
    setHidden(NewFeatureManager::sharedInstance().isFeatureExplored(featureId));
}

void NewFeatureBadgeView::featureExplored()
{
    if (disableExploreFeature_)
        return;
    NewFeatureManager::sharedInstance().setFeatureExplored(featureId_);
    hide();
}

void AnimatedNewFeatureBadgeView::animateHiding(bool reversed, QWidget* view)
{
    // Grows the badge 3 points past each edge of `view`: a 100×40 view at (10, 10) gives a 106×46
    // frame at (7, 7).
    if (view)
        setGeometry(view->geometry().adjusted(-3, -3, 3, 3));
    setHidden(reversed);
}

NewFeatureBadgeView* NewFeatureBadgeView::inCell(PopupTableViewCell* cell)
{
    // Reuses the badge already in the row, so repeated calls for one cell add no second badge.
    if (auto* badge = qobject_cast<NewFeatureBadgeView*>(cell->featureBadge()))
        return badge;
    auto* badge = new NewFeatureBadgeView();
    cell->setFeatureBadge(badge);
    return badge;
}
