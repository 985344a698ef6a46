#pragma once
#include "meter/GaugeViewControllerProtocol.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/views/ViewController.h"

class Label;

/// What every gauge style shares: the weak delegate, the three tap actions that tell it, and the
/// way a reading reaches a label. Styles override the layout and reading steps.
/// Main thread only.
class GaugeViewController : public ViewController, public GaugeViewControllerProtocol {
    Q_OBJECT
public:
    explicit GaugeViewController(QObject* parent = nullptr) : ViewController(parent) {}

    GaugeViewControllerDelegate* delegate() const override { return delegate_.get(); }
    void setDelegate(GaugeViewControllerDelegate* delegate) override { delegate_.set(delegate); }

    /// Tap actions: tell the delegate; nothing without one.
    void resetMaximum();
    void resetMinimum();
    void chooseGaugeTap();

protected:
    /// Shows `value` in `label` and names it for accessibility as the localised `accessibilityKey`,
    /// a space and the value.
    static void showReading(Label* label, qint64 value, const QString& accessibilityKey);
    /// Shows the elapsed-time text of `seconds` in `label` with its accessibility text.
    static void showElapsedTime(Label* label, double seconds);

private:
    WeakDelegate<GaugeViewControllerDelegate> delegate_;
};
