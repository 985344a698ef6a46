#pragma once
#include <QPointer>
#include <QScrollArea>

#include <functional>

class QVariantAnimation;

/// A scroll view for a long onboarding page that shows the page is long by scrolling it once on
/// its own: playInitialScrollAnimation() either glides to the bottom over 70 s (remote switch
/// "shouldScrollOnboardingToBottom") or dips 500 points down in 1 s and comes back up in 0.5 s.
/// The first touch of the view or anything in it (a press, a wheel turn) stops the running
/// scroll where it is on screen; a leg's end step runs whether it ended or was stopped, so the
/// short dip still returns to the top. The preview runs at most once in the life of the view:
/// previewScrollFinished() turns true at its end or at that first touch, and only
/// setPreviewScrollFinished(false) makes it playable again.
/// Main thread only.
class OnboardingScrollView : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kLongScrollMs = 70000;
    static constexpr int kDipDownMs = 1000;
    static constexpr int kDipUpMs = 500;
    static constexpr int kDipDepth = 500;

    explicit OnboardingScrollView(QWidget* parent = nullptr);
    ~OnboardingScrollView() override;

    void playInitialScrollAnimation();
    bool previewScrollFinished() const { return previewScrollFinished_; }
    void setPreviewScrollFinished(bool finished) { previewScrollFinished_ = finished; }
    /// True while a leg of the preview scrolls.
    bool isPreviewScrolling() const { return leg_ != nullptr; }
    /// The vertical content offset, points.
    int contentOffset() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Scrolls to `offset` over `milliseconds`; `atEnd` runs when the leg ends or is stopped.
    void runLeg(int offset, int milliseconds, std::function<void()> atEnd);
    /// The first touch: freezes the running leg where it is and ends the preview.
    void stopPreviewAtTouch();
    void watchTouches(bool watch);

    bool previewScrollFinished_ = false;
    QPointer<QVariantAnimation> leg_;
    std::function<void()> legEnd_;
    bool watchingTouches_ = false;
};
