#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

/// The clear catcher that lies behind an open option list over the whole screen: a press
/// anywhere on it runs its action (the list closes) and goes no further; a press on one of its
/// pass-through views runs the action too and still reaches that view (pressing the anchor
/// button again closes the list and the button gets its press). The action runs once per press.
/// Main thread only.
class PopupTableTapAnywhereView : public QWidget {
    Q_OBJECT
public:
    PopupTableTapAnywhereView(QList<QWidget*> passThroughViews, std::function<void()> action, QWidget* parent = nullptr);

    QList<QWidget*> passThroughViews() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Leaves the pass-through views out of the catcher, so their presses reach them.
    void updateMask();

    QList<QPointer<QWidget>> passThroughViews_;
    std::function<void()> action_;
};
