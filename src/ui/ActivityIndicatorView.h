#pragma once
#include <QTimer>
#include <QWidget>

/// A spinning arc that says "loading": startAnimating() shows and turns it, stopAnimating()
/// stops and hides it. Main thread only.
class ActivityIndicatorView : public QWidget {
    Q_OBJECT
public:
    explicit ActivityIndicatorView(QWidget* parent = nullptr);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer timer_;
    int angle_ = 0;
};
