#pragma once
#include <QRect>

class QWidget;

/// Small view helpers the screen layer and its animations share.
/// Main thread only.
namespace ViewTools {

/// The view's opacity, 0 (transparent) to 1 (opaque). Plain widgets have no alpha of their own,
/// so it is kept in an opacity effect that is removed again at 1. A view at alpha below 0.01
/// lets clicks fall through to what lies beneath, as a phone view does.
double alpha(const QWidget* view);
void setAlpha(QWidget* view, double alpha);

/// `rect` in `from`'s coordinates expressed in `to`'s coordinates. Either widget may be in any
/// branch of the same window.
QRect convertRect(const QRect& rect, const QWidget* from, const QWidget* to);
QPoint convertPoint(const QPoint& point, const QWidget* from, const QWidget* to);

/// Puts `child` into `parent` (above its siblings) and shows it, as adding a subview does.
void addSubview(QWidget* parent, QWidget* child);

/// Takes `view` out of its parent without destroying it (it becomes hidden and parentless).
void removeFromSuperview(QWidget* view);

/// Runs the pending layout of `view` and every view inside it now, as laying out a view before
/// measuring it does.
void layoutIfNeeded(QWidget* view);

/// What a snapshot shows behind a view that has no background of its own.
enum class SnapshotBackground {
    Window,  // the view's palette window colour, as when it is grabbed alone like a window
    Clear,   // nothing: a round button's corners stay clear, as it looks in place
};

/// A new parentless view showing a picture of `view` as it looks now (laid out first), the
/// size of `view`; hiding or moving `view` afterwards does not change it.
QWidget* snapshotView(QWidget* view, SnapshotBackground background = SnapshotBackground::Window);

}  // namespace ViewTools
