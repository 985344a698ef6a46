#pragma once
#include <QPixmap>
#include <QString>

#include "ui/PBStyledButton.h"

/// A button of the main screen with one picture for the normal and one for the selected
/// state (the start/stop button shows "stop" while measuring), over the styled corners and
/// border. The pictures are named (MeterImages) and drawn at a share of the button's height;
/// they are drawn again whenever the button's size changes, so they always fit the size the
/// layout gave the button, also when they were chosen before the window had its size.
/// Main thread only.
class MainScreenButton : public PBStyledButton {
    Q_OBJECT
public:
    /// The smallest side of a picture, points.
    static constexpr int kMinimumImageSide = 16;

    explicit MainScreenButton(QWidget* parent = nullptr);
    /// Pictures `normal` and `selected` (empty: the normal one in both states), each a square
    /// of `heightShare` x the button's height (at least kMinimumImageSide).
    void setImageNames(const QString& normal, const QString& selected = {}, double heightShare = 1.0);
    void setSelected(bool selected) override;
    /// The side of the pictures at the button's current height, points.
    int imageSide() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void drawImages();
    void showImageForState();

    QString normalName_;
    QString selectedName_;
    double heightShare_ = 1.0;
    QPixmap normalImage_;
    QPixmap selectedImage_;
};
