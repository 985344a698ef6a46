#pragma once
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

/// One constant of a scene's hand-written layout (a distance or a size, in points), reached by
/// its controller as an outlet. Changing it asks the owning view for a layout pass (a posted
/// layout request, merged with others of the same pass). Main thread only.
class LayoutConstraint {
public:
    LayoutConstraint(QWidget* owner, double constant) : owner_(owner), constant_(constant) {}

    double constant() const { return constant_; }
    void setConstant(double constant)
    {
        if (constant_ == constant)
            return;
        constant_ = constant;
        if (owner_)
            QCoreApplication::postEvent(owner_, new QEvent(QEvent::LayoutRequest));
    }
    /// 1..1000; a layout may let a constraint below 1000 give way.
    int priority() const { return priority_; }
    void setPriority(int priority) { priority_ = priority; }

private:
    QPointer<QWidget> owner_;
    double constant_;
    int priority_ = 1000;
};
