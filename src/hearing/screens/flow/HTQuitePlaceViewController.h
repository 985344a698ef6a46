#pragma once
#include <QList>
#include <QPointer>
#include <QTimer>

#include "hearing/screens/flow/HTBaseViewControllers.h"
#include "hearing/screens/flow/HTQuitePlaceGaugeView.h"

class ImageView;
class View;

/// The quiet-place check (scene "findQuitePlace", preparation step 1): while it is shown it runs
/// the meter without a record file and, every 0.4 s, maps the current peak to eight bars from
/// quiet to loud. From the fifth bar on the room is too loud: the bars turn red, a warning shows
/// and continue is disabled. Continue leads to the headphone steps ("goNext"). The half-circle
/// gauge's needle follows the bars: each lit bar turns it a ninth of the half circle, so it
/// enters the red part with the fifth bar. Reached
/// from an earlier page (not as the flow's first screen, which carries the container's stop
/// item), it has a close button that leaves the flow. Main thread only.
class QAbstractButton;

class HTQuitePlaceViewController : public HTTopStepBarViewController, public HTQuitePlaceGaugeViewDelegate {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNext";
    static constexpr int kTickIntervalMs = 400;
    static constexpr int kBarCount = 8;
    static constexpr unsigned kQuietBarColor = 0x98C85C;
    static constexpr unsigned kLoudBarColor = 0xCA3947;
    static constexpr unsigned kOffBarColor = 0x303038;

    using HTTopStepBarViewController::HTTopStepBarViewController;

    int stepNumber() const override { return 1; }

    /// The level of a whole-decibel peak: (p - 20) / 7 up to 48 dB (truncated toward zero, so it
    /// may be negative), (p - 48) / 10 + 5 from 49 dB.
    static int levelForPeak(int peak);
    /// Paints the bars for a peak.
    void dbValueUpdated(int peak);
    /// Paints the bars for a level: below 0 none lit; 0 or 1 one green; up to 4 that many green;
    /// from 5 four green and the rest up to the level red (eight at most); red means too loud.
    void setSoundLevel(int level);
    /// The close button of a screen reached from an earlier page; none when first.
    QAbstractButton* closeButton() const { return closeButton_; }
    void gaugeValueIsHigh(bool high) override;

    /// The colour bar `k` (from 1) shows now.
    QColor barColor(int k);
    ImageView* ivWarning() { return view() ? ivWarning_ : nullptr; }
    Label* lblWarning() { return view() ? lblWarning_ : nullptr; }
    /// The gauge with the bars and the warning below it.
    QWidget* vGaugeContainer() { return view() ? vGaugeContainer_ : nullptr; }
    HTQuitePlaceGaugeView* gaugeView() { return view() ? gaugeView_ : nullptr; }
    bool isPolling() const { return tickTimer_ != nullptr; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void setupSchemeDependentUI() override;

private:
    void tick();
    QColor offBarColor() const;

    QPointer<QTimer> tickTimer_;
    QWidget* vGaugeContainer_ = nullptr;
    HTQuitePlaceGaugeView* gaugeView_ = nullptr;
    ImageView* ivWarning_ = nullptr;
    Label* lblWarning_ = nullptr;
    QList<View*> soundLevelBars_;
    QPointer<QAbstractButton> closeButton_;
    int level_ = 1;
};
