#pragma once
#include <QPointer>
#include <QWidget>

/// A plain root view that names its top and bottom parts, so a screen built on it can take part
/// in the split slide animations. Draws nothing itself. Main thread only.
class SeparatedView : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    QWidget* topView() const { return topView_; }
    void setTopView(QWidget* view) { topView_ = view; }
    QWidget* bottomView() const { return bottomView_; }
    void setBottomView(QWidget* view) { bottomView_ = view; }

private:
    QPointer<QWidget> topView_;
    QPointer<QWidget> bottomView_;
};
