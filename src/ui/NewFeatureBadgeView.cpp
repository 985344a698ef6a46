/*
 * Draws the red "NEW" pill, keeps its visibility in step with NewFeatureManager, and builds the
 * outline paths for the animated variant. setFeatureId and featureExplored end in setHidden or
 * hide, which run through the overridden setVisible, so the width-constraint priority follows
 * visibility. AnimatedNewFeatureBadgeView computes two outlines from a sibling's geometry and its
 * own, both in parent coordinates. It hands them twice, white and then red after a delay, to one
 * BadgeStrokeOverlay on the parent. It then sets its own hidden state on a main-queue timer once
 * the strokes finish.
 */
#include "ui/NewFeatureBadgeView.h"

#include <QPainter>
#include <QtMath>

#include "services/NewFeatureManager.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "ui/Fonts.h"

namespace {

// Radii at or below this count as zero, so the square-cornered outlines are built instead of arcs.
constexpr double kBadgeRadiusEpsilon = 1.1920928955078125e-7;
const QColor kBadgeRed(0xCA, 0x39, 0x47);

/// Corner radius a badge or a styled view is drawn with: half its height for the badge pill,
/// the "cornerRadius" property when a view declares one.
double badgeCornerRadius(const QWidget* view)
{
    // A view without a "cornerRadius" property gets 0, which sends the path builders to their
    // square-cornered branch; the badge sets 9 in its constructor.
    const QVariant declared = view->property("cornerRadius");
    return declared.isValid() ? declared.toDouble() : 0.0;
}

/// Qt measures angles counter-clockwise with y up; these paths are written with y down, as the
/// geometry of the views is: an angle a (radians, clockwise from +x in screen terms) maps to
/// -a degrees.
void badgeArc(QPainterPath& path, QPointF centre, double radius, double fromAngle, double toAngle)
{
    const QRectF box(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    // Example: fromAngle 0 and toAngle -pi/2 give start 0 and sweep +90 degrees, a quarter turn on
    // screen from the circle's right-hand point up to its top point. arcTo also joins the current
    // point to the arc's start with a straight line.
    path.arcTo(box, -qRadiansToDegrees(fromAngle), -qRadiansToDegrees(toAngle - fromAngle));
}

}  // namespace

NewFeatureBadgeView::NewFeatureBadgeView(QWidget* parent) : QWidget(parent)
{
    // The badge takes no mouse events, so presses reach the control underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Read back by badgeCornerRadius both for painting and for the animated outline; paintEvent
    // still caps it at half the pill's height.
    setProperty("cornerRadius", 9.0);
}

void NewFeatureBadgeView::setFeatureId(const QString& featureId)
{
    featureId_ = featureId;
    // setHidden goes through the overridden setVisible, so an already explored feature also
    // collapses the badge's width.
    setHidden(NewFeatureManager::sharedInstance().isFeatureExplored(featureId));
}

void NewFeatureBadgeView::featureExplored()
{
    // With exploring disabled, the feature is not recorded and the badge keeps its current
    // visibility.
    if (disableExploreFeature_)
        return;
    NewFeatureManager::sharedInstance().userExploreFeature(featureId_);
    hide();
}

void NewFeatureBadgeView::setVisible(bool visible)
{
    widthConstraintPriority_ = visible ? 250 : 999;
    QWidget::setVisible(visible);
    // Makes the layout ask for sizeHint again, which is 0 x 0 while hidden.
    updateGeometry();
}

QSize NewFeatureBadgeView::sizeHint() const
{
    // A hidden badge collapses to its width constraint (no width); a shown one fits its text.
    if (isHidden())
        return QSize(0, 0);
    const QFontMetrics metrics(AppFonts::gothamMediumFontWithSize(10));
    // The width is the label's advance plus 14 points of padding, at least 40; the height is fixed
    // at 18. Example: a 22-point label gives max(40, 36) = 40, and a 35-point label gives 49.
    return QSize(std::max(40, metrics.horizontalAdvance(Localization::localizedString(QStringLiteral("new_feature.badge"))) + 14), 18);
}

void NewFeatureBadgeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pill is inset by half a pixel on every side. Example: an 18-high badge gives a 17-high
    // pill, so the radius is min(9, 8.5) = 8.5, which makes fully round ends.
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = std::min(badgeCornerRadius(this), pill.height() / 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeRed);
    painter.drawRoundedRect(pill, radius, radius);
    painter.setPen(Qt::white);
    painter.setFont(AppFonts::gothamMediumFontWithSize(10));
    // The text is centred in the full widget rect, not in the inset pill.
    painter.drawText(rect(), Qt::AlignCenter, Localization::localizedString(QStringLiteral("new_feature.badge")));
}

NewFeatureBadgeView* NewFeatureBadgeView::inCell(PopupTableViewCell* cell)
{
    // An existing badge of another type fails the cast and is replaced by a new one.
    if (auto* badge = qobject_cast<NewFeatureBadgeView*>(cell->featureBadge()))
        return badge;
    auto* badge = new NewFeatureBadgeView();
    cell->setFeatureBadge(badge);
    return badge;
}

QPainterPath AnimatedNewFeatureBadgeView::bezierPathForMainView(const QWidget* view) const
{
    // R is the sibling's frame and E its overlap with this badge, both in parent coordinates
    // because both are geometries of children of the same parent.
    const QRectF R = view->geometry();
    const QRectF E = R.intersected(geometry());
    const double r = badgeCornerRadius(view);
    QPainterPath path;
    // Rounded case: starts on the right edge just below the corner and walks the frame
    // counter-clockwise on screen (top, left, bottom) with a quarter arc at each corner, ending on
    // the right edge just above the bottom.
    if (r > kBadgeRadiusEpsilon) {
        const double maxX = R.left() + R.width();
        const double maxY = R.top() + R.height();
        path.moveTo(maxX, R.top() + r);
        badgeArc(path, {maxX - r, R.top() + r}, r, 0, -M_PI / 2);  // counter-clockwise up to the top
        path.lineTo(R.left() + r, R.top());
        badgeArc(path, {R.left() + r, R.top() + r}, r, -M_PI / 2, -M_PI);
        path.lineTo(R.left(), maxY - r);
        badgeArc(path, {R.left() + r, maxY - r}, r, -M_PI, -3 * M_PI / 2);
        path.lineTo(maxX - r, maxY);
        badgeArc(path, {maxX - r, maxY - r}, r, -3 * M_PI / 2, -2 * M_PI);
    } else {
        const double maxX = R.left() + R.width();
        const double maxY = R.top() + R.height();
        // Square case: starts at the overlap's top-right corner, goes to the frame's top-right
        // corner, then round the other three corners to the bottom-right.
        path.moveTo(E.left() + E.width(), E.top());
        path.lineTo(maxX, R.top());
        path.lineTo(R.left(), R.top());
        path.lineTo(R.left(), maxY);
        path.lineTo(maxX, maxY);
    }
    // Both branches end at the overlap's bottom-right corner, the point where the badge outline
    // begins.
    path.lineTo(E.left() + E.width(), E.top() + E.height());
    return path;
}

QPainterPath AnimatedNewFeatureBadgeView::bezierPathForBadgeView(const QWidget* view) const
{
    const QRectF B = geometry();
    const QRectF E = QRectF(view->geometry()).intersected(B);
    // Uses the badge's own radius (9 from its constructor), capped at half its height like the
    // painted pill.
    const double h = std::min(badgeCornerRadius(this), B.height() / 2);
    const QPointF meeting(E.left() + E.width(), E.top() + E.height());
    const double maxX = B.left() + B.width();
    const double maxY = B.top() + B.height();
    QPainterPath path;
    path.moveTo(meeting);
    // Rounded case runs clockwise on screen from the meeting point: left along the bottom, up the
    // left side, across the top and down the right side, with a quarter arc at each corner, then
    // back to the meeting point.
    if (h > kBadgeRadiusEpsilon) {
        path.lineTo(B.left() + h, maxY);
        badgeArc(path, {B.left() + h, maxY - h}, h, M_PI / 2, M_PI);
        path.lineTo(B.left(), B.top() + h);
        badgeArc(path, {B.left() + h, B.top() + h}, h, M_PI, 3 * M_PI / 2);
        path.lineTo(maxX - h, B.top());
        badgeArc(path, {maxX - h, B.top() + h}, h, 3 * M_PI / 2, 2 * M_PI);
        path.lineTo(maxX, maxY - h);
        badgeArc(path, {maxX - h, maxY - h}, h, 0, M_PI / 2);
    } else {
        // Square case follows the overlap's left edge upwards, then crosses to the badge's
        // top-right corner and goes down its right side.
        path.lineTo(E.left(), E.top() + E.height());
        path.lineTo(E.left(), E.top());
        path.lineTo(maxX, B.top());
        path.lineTo(maxX, maxY);
    }
    path.lineTo(meeting);
    return path;
}

void AnimatedNewFeatureBadgeView::animateHiding(bool reverse, QWidget* view)
{
    QWidget* host = parentWidget();
    // Without a sibling to outline or a parent to hold the overlay, nothing animates and the
    // hidden state is left unchanged.
    if (!view || !host)
        return;
    firstPartMult_ = kFirstPartMult;
    wholeAnimationDuration_ = kWholeAnimationDuration;
    QPainterPath mainPath = bezierPathForMainView(view);
    QPainterPath badgePath = bezierPathForBadgeView(view);
    if (reverse) {
        // toReversed keeps each shape and flips its direction of travel.
        mainPath = mainPath.toReversed();
        badgePath = badgePath.toReversed();
    }
    // The overlay is created once and reused by later runs; because it is held by a QPointer, a
    // deleted overlay is created again.
    if (!overlay_)
        overlay_ = new BadgeStrokeOverlay(host);
    overlay_->setGeometry(host->rect());
    // The white pair starts at once and the red pair kColouredPairDelayMs (150 ms) later, over the
    // same two paths.
    overlay_->addPair({mainPath, Qt::white}, {badgePath, Qt::white}, 0);
    overlay_->addPair({mainPath, kBadgeRed}, {badgePath, kBadgeRed}, kColouredPairDelayMs);
    overlay_->start(wholeAnimationDuration_, firstPartMult_);
    // Lifts the badge above its siblings, including an overlay created just now on the same
    // parent.
    raise();
    // Reverse ends once the badge outline is drawn; forwards after the whole duration.
    const double endSeconds = reverse && mainPath.length() > 0
                                  ? wholeAnimationDuration_ * badgePath.length() / mainPath.length()
                                  : wholeAnimationDuration_;
    // Example: forwards, 1.5 s gives a 1501 ms timer. Reversed, with a 100-point badge outline and
    // a 300-point frame outline, 1.5 * 100 / 300 = 0.5 s gives 501 ms. The QPointer skips the
    // update if the badge is destroyed before the timer fires.
    QPointer<AnimatedNewFeatureBadgeView> self(this);
    MainQueue::after(int(endSeconds * 1000) + 1, [self, reverse] {
        if (self)
            self->setHidden(reverse);
    });
}
