#pragma once
#include <QEvent>
#include <QResizeEvent>

/// A view that places its subviews in layoutSubviews(), run on every resize and on every layout
/// request posted to it (a changed LayoutConstraint posts one, and so does Qt when a child's
/// size hint changes). `Base` is QWidget or a class derived from it; the derived view keeps
/// Q_OBJECT. Main thread only.
template <class Base>
class LayoutPassView : public Base {
public:
    using Base::Base;

protected:
    /// Places every subview for the current size.
    virtual void layoutSubviews() = 0;

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            layoutSubviews();
        return Base::event(event);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        Base::resizeEvent(event);
        layoutSubviews();
    }
};
