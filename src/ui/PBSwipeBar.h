#pragma once
#include <QAbstractButton>
#include <QPointF>
#include <QPointer>
#include <QScrollArea>

class QHBoxLayout;
class QVariantAnimation;

/// A horizontal strip of mode buttons (equal widths, 34 points apart) that can be tapped or
/// swiped; the selected button comes to rest in the middle of the strip. The owner creates the
/// buttons and listens to their clicked() signals; the bar selects (checks) one at a time,
/// centres it, and snaps a swipe to the button under the middle, clicking it as a tap would.
/// The chosen button is checked and, for the kit's Button, shown selected. A click on the strip
/// that is not a drag (and not on a button) changes nothing.
///
/// Offsets and points are in the strip's own coordinates: x = 0 is the first button's left edge,
/// and an offset is the strip x shown at the bar's left edge (negative up to the edge inset).
/// Main thread only.
class PBSwipeBar : public QScrollArea {
    Q_OBJECT
public:
    static constexpr double kSpacing = 34;

    explicit PBSwipeBar(QWidget* parent = nullptr);

    /// Appends a (checkable) button; its click selects it and centres it.
    void addButton(QAbstractButton* button);
    QList<QAbstractButton*> buttons() const { return buttons_; }

    /// Half the bar's width minus half the first button's width (half the width with no buttons).
    double currentEdgeInset() const;
    /// The offset that centres button `index`.
    double contentOffsetOfItem(int index) const;
    double contentOffset() const;
    void scrollContentToItemIndex(int index);
    /// The first button whose frame, widened by half the spacing on each side, holds `point`.
    QAbstractButton* buttonWithPoint(const QPointF& point) const;

    /// Snapping for a drag released with `targetOffset` proposed: the offset of the button under
    /// the strip's middle at the target, else the target itself.
    double snappedTargetOffset(double targetOffset) const;
    /// Drag or deceleration ended at the current offset: clicks the button under the middle.
    void settle();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void tabButtonAction(QAbstractButton* button);
    void layOutStack();
    void setContentOffset(double offset);
    void animateTo(double offset, bool settleAfterwards);

    QWidget* content_;
    QWidget* stackView_;
    QHBoxLayout* stackLayout_;
    QList<QAbstractButton*> buttons_;
    QPointer<QVariantAnimation> scrollAnimation_;  // deletes itself when it stops
    QPointF pressPosition_;
    double pressOffset_ = 0;
    qint64 lastMoveTime_ = 0;
    double lastMoveX_ = 0;
    double velocity_ = 0;  ///< points per second of the last drag movement
    bool dragging_ = false;  ///< the press has moved beyond the drag distance
};
