#pragma once
#include <QString>

#include "meter/GaugeViewControllerProtocol.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/views/ViewController.h"
#include "ui/gauges/GaugeStatistic.h"

class GaugeSceneView;
class Label;
class PaletteColor;
class QFont;

/// What every gauge style shares: the weak delegate, the three tap actions that tell it, the
/// scene whose clicks run them, the scheme's backgrounds and the way a reading reaches a label.
/// Styles override the layout and reading steps.
/// Main thread only.
class GaugeViewController : public ViewController, public GaugeViewControllerProtocol {
    Q_OBJECT
public:
    explicit GaugeViewController(QObject* parent = nullptr) : ViewController(parent) {}

    GaugeViewControllerDelegate* delegate() const override { return delegate_.get(); }
    void setDelegate(GaugeViewControllerDelegate* delegate) override { delegate_.set(delegate); }

    /// Tap actions: tell the delegate; nothing without one. A style may show more first.
    virtual void resetMaximum();
    virtual void resetMinimum();
    void chooseGaugeTap();

    /// Dims the whole scene to kStaleReadingsOpacity and shows "--" in currentLevelLabel().
    void setReadingsStale(bool stale) override;
    bool readingsStale() const override { return readingsStale_; }
    static constexpr double kStaleReadingsOpacity = 0.35;
    static inline const QString kStaleLevelText = QStringLiteral("--");

protected:
    /// Makes `scene` the root view, its maximum, minimum and gauge clicks running the tap
    /// actions (for loadView()).
    void setSceneView(GaugeSceneView* scene);
    /// The root view as the style's own scene type.
    template <typename Scene>
    Scene* sceneAs() const
    {
        return static_cast<Scene*>(const_cast<GaugeViewController*>(this)->view());
    }
    /// Gives the root view and the drawing `gauge` the current scheme's background.
    void showSchemeBackground(QWidget* gauge);

    /// Centres `label`'s text and gives it `font` and `color` on a clear background.
    static void styleLabel(Label* label, const QFont& font, const PaletteColor& color);
    /// Shows `value` in `label` and names it for accessibility as the localised `accessibilityKey`,
    /// a space and the value.
    static void showReading(Label* label, qint64 value, const QString& accessibilityKey);
    /// showReading() for a statistic of the measurement (maximum, minimum or average) whose
    /// maximum is `maximum`, by the rule of GaugeStatistic: before the first reading is counted
    /// the label shows GaugeStatistic::kNoValueText and is named by the key alone.
    static void showStatistic(Label* label, qint64 value, qint64 maximum, const QString& accessibilityKey);
    static void showMaximum(Label* label, qint64 maximum, const QString& accessibilityKey)
    {
        showStatistic(label, maximum, maximum, accessibilityKey);
    }
    /// Shows the elapsed-time text of `seconds` in `label` with its accessibility text.
    static void showElapsedTime(Label* label, double seconds);
    /// The label of the current level (the large number).
    virtual Label* currentLevelLabel() const = 0;

private:
    WeakDelegate<GaugeViewControllerDelegate> delegate_;
    bool readingsStale_ = false;
};
