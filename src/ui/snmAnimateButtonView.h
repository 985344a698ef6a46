#pragma once
#include <QPointer>

#include <functional>

#include "ui/View.h"

class Label;
class LottieAnimationView;

/// A rounded card (corner radius 4) showing a short vector animation above its title. Its owner
/// names the animation, fills the title and, on a tap, asks it to play once: the card turns to
/// its highlighted red and keeps it after playing. A request while playing is ignored.
/// Main thread only.
class snmAnimateButtonView : public View {
    Q_OBJECT
public:
    explicit snmAnimateButtonView(QWidget* parent = nullptr);

    QString animationName() const { return animationName_; }
    /// Loads the animation of that name into the card (an unknown name leaves it empty).
    void setAnimationName(const QString& name);
    QWidget* animationContainer() const { return animationContainer_; }
    Label* lblTitle() const { return lblTitle_; }
    QWidget* mainSubview() const { return mainSubview_; }
    LottieAnimationView* animationView() const { return animationView_; }

    /// Plays the animation once from start to end, then calls `completion` with whether it
    /// finished. With no animation to play the completion runs at once with false.
    void playAnimation(std::function<void(bool finished)> completion);

    void refreshColorScheme() override;

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void loadContent();
    bool highlighted_ = false;

    QString animationName_;
    View* mainSubview_ = nullptr;
    QWidget* animationContainer_ = nullptr;
    Label* lblTitle_ = nullptr;
    LottieAnimationView* animationView_ = nullptr;
};
