#pragma once
#include <QWidget>

#include "platform/views/KeyboardActivation.h"
#include "platform/views/TapGestureRecognizer.h"
#include "ui/Label.h"
#include "ui/LayoutPassView.h"

/// What every gauge scene shares: centred labels whose text shrinks to fit, clicks that become
/// the scene's three signals, and a layout pass on every resize and layout request (changed
/// layout constants post one). A scene makes its subviews in its constructor and places them in
/// layoutSubviews().
/// Main thread only.
class GaugeSceneView : public LayoutPassView<QWidget> {
    Q_OBJECT
public:
    explicit GaugeSceneView(QWidget* parent = nullptr) : LayoutPassView(parent) {}

signals:
    void maximumClicked();
    void minimumClicked();
    void gaugeClicked();

protected:
    /// A new label of this scene, centred, whose text shrinks down to half its size to fit the
    /// label's width.
    Label* makeFittedLabel()
    {
        auto* label = new Label(this);
        label->setTextAlignment(Qt::AlignHCenter);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5);
        return label;
    }

    /// Makes a click on `view` emit `signal`, with a pointing hand over it.
    void emitOnTap(QWidget* view, void (GaugeSceneView::*signal)())
    {
        view->setCursor(Qt::PointingHandCursor);
        connect(new TapGestureRecognizer(view), &GestureRecognizer::action, this, signal);
        KeyboardActivation::install(view, [this, signal] { emit (this->*signal)(); });
    }

    /// Places `title` at (`x`, `top`) and `value` right under it, both `width` wide.
    static void placeTitledValue(Label* title, Label* value, int x, int top, int width, int titleHeight,
                                 int valueHeight)
    {
        title->setGeometry(x, top, width, titleHeight);
        value->setGeometry(x, top + titleHeight, width, valueHeight);
    }
};
