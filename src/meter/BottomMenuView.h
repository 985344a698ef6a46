#pragma once
#include <QWidget>

#include "platform/foundation/WeakDelegate.h"

class ImageView;
class Label;
class RoundRectBorderButton;

/// Receives the answer of the user-type panel: the chosen id 0..3, or 100 for the close control.
class bottomMenuViewDelegate {
public:
    virtual ~bottomMenuViewDelegate() = default;
    virtual void userClickButtonWithId(int buttonId) = 0;
};

/// The panel that slides up from the bottom of a screen and asks "What kind of user are you?"
/// with four choices (curiosity, work & audio setup, legal noise level, ear health care) and,
/// when the remote configuration allows, a close control. A choice lights its button, thanks
/// the user and slides the panel away after 0.5 s; the close control slides it away at once.
/// Either way the delegate hears the id; the panel removes itself when it is out of sight.
///
/// Built for a host frame (x, y, w, h): 0.94 w wide, centred, parked just below the host.
/// Main thread only.
class BottomMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseButtonId = 100;
    static constexpr int kButtonsCount = 4;

    BottomMenuView(const QRect& hostFrame, QWidget* parent = nullptr);

    bottomMenuViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(bottomMenuViewDelegate* delegate) { delegate_.set(delegate); }

    /// Springs the panel up over 0.7 s to rest 0.5 x the bottom safe area above the host's bottom.
    void showView();
    /// Slides the panel below the host over `duration` seconds after `delay`, then removes it.
    void hideViewWithVelocity(double duration, double delay);
    /// A choice button was clicked (its index in buttons()).
    void handleButtonTap(int index);
    /// The close control was clicked.
    void close();
    /// Raises the shown position by 20 points from now on (for every panel of the process).
    static void addHeightFix();
    static void resetHeightFixForTesting();

    /// The y the panel rests at when shown.
    double shownY() const;
    Label* topTextLabel() const { return topTextLabel_; }
    ImageView* closeView() const { return closeView_; }
    const QList<RoundRectBorderButton*>& buttons() const { return buttonsArray_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void makeDefaultValues();
    void configureButtons(const QRect& back);

    WeakDelegate<bottomMenuViewDelegate> delegate_;
    double originHeight_;
    double originWidth_;
    double topTextHeight_;
    double safeAreaHeight_;
    Label* topTextLabel_ = nullptr;
    ImageView* closeView_ = nullptr;
    QList<RoundRectBorderButton*> buttonsArray_;
};
