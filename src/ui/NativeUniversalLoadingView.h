#pragma once
#include <QTimer>
#include <QWidget>

#include "ui/OvalLayer.h"

/// The loading overlay: dims the whole key window (black at alpha 0.45) and shows the animated
/// red arc of OvalLayer in its middle, restarted every 2 s while it is on screen. The timers
/// stop when the overlay leaves the screen. At most one is in the window at a time.
/// Main thread only.
class NativeUniversalLoadingView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFadeDuration = 0.33;

    /// The overlay already shown (fading back in when it was fading out), or a new one faded in
    /// over the key window; none without a key window.
    static NativeUniversalLoadingView* showLoadingView();
    /// Fades the overlay out over 0.33 s and then removes it; a show during the fade keeps it.
    static void hideLoadingView();
    /// The first overlay in the key window, or none.
    static NativeUniversalLoadingView* currentLoadingView();

    explicit NativeUniversalLoadingView(QWidget* parent = nullptr);

    const OvalLayer& ovalLayer() const { return ovalLayer_; }
    /// Where the oval is drawn: 84 x 84 centred.
    QRectF ovalFrame() const;
    /// Wobbles at once and again every 2 s.
    void startAnimation();
    bool isAnimating() const { return wobbleTimer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void wobbleOval();

    OvalLayer ovalLayer_;
    QTimer wobbleTimer_;
    QTimer frameTimer_;
    bool started_ = false;
};
