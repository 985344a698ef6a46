#include "meter/MainScreenButton.h"

MainScreenButton::MainScreenButton(QWidget* parent) : PBStyledButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void MainScreenButton::setImages(const QPixmap& normal, const QPixmap& selected)
{
    normalImage_ = normal;
    selectedImage_ = selected;
    showImageForState();
}

void MainScreenButton::setSelected(bool selected)
{
    PBStyledButton::setSelected(selected);
    showImageForState();
}

void MainScreenButton::showImageForState()
{
    setImage(isSelected() && !selectedImage_.isNull() ? selectedImage_ : normalImage_);
}
