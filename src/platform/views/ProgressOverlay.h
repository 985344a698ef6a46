#pragma once
#include <QTimer>
#include <QWidget>

class QLabel;

/// The platform's progress indicator: a dark rounded box with a spinning ring (or a mark) and
/// an optional text, wrapped and shown whole, in the middle of the view it covers; clicks on the covered view are held
/// back while it shows. The spinner only runs while the overlay is on screen.
/// Main thread only.
class ProgressOverlay : public QWidget {
    Q_OBJECT
public:
    /// Covers `view` with a new overlay (fading in when `animated`).
    static ProgressOverlay* showAddedTo(QWidget* view, bool animated);
    /// Removes the overlay over `view` (fading out when `animated`); answers whether there was
    /// one.
    static bool hideForView(QWidget* view, bool animated);
    /// The overlay over `view`, or none.
    static ProgressOverlay* overlayForView(QWidget* view);

    /// Bounds of how long a message stays before it is taken away, seconds (both 2.0 until the
    /// launch sets them).
    static void setDismissTimes(double maximum, double minimum);
    /// How long a message of `text` stays: 0.5 s plus 0.06 s per character, within the bounds
    /// above, so a short note goes soon and a long one can be read.
    static double dismissSecondsForText(const QString& text);

    void setLabelText(const QString& text);
    QString labelText() const;
    bool isSpinning() const { return spinTimer_.isActive(); }

    /// What the box shows above the text: the spinning ring (work in progress), a check mark
    /// (done) or an "i" in a ring (a message to read); only the ring spins.
    enum class Indicator { Spinner, SuccessMark, InfoMark };
    void setIndicator(Indicator indicator);
    Indicator indicator() const { return indicator_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ProgressOverlay(QWidget* view);
    QRect boxRect() const;
    /// The text's height when wrapped to the box of `boxWidth`.
    int labelHeight(int boxWidth) const;
    void layoutLabel();

    QLabel* label_;
    QTimer spinTimer_;
    int angle_ = 0;
    Indicator indicator_ = Indicator::Spinner;
};
