/*
 * Keeps a button's two named pictures sized to its current height and shows the one for its
 * selection state. setImageNames() and height changes redraw both pictures; setSelected() only
 * swaps them.
 */
#include "meter/MainScreenButton.h"

#include <QResizeEvent>

#include <algorithm>
#include <cmath>

#include "meter/MeterImages.h"

MainScreenButton::MainScreenButton(QWidget* parent) : PBStyledButton(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void MainScreenButton::setImageNames(const QString& normal, const QString& selected, double heightShare)
{
    normalName_ = normal;
    selectedName_ = selected;
    heightShare_ = heightShare;
    drawImages();
}

void MainScreenButton::setSelected(bool selected)
{
    PBStyledButton::setSelected(selected);
    showImageForState();
}

int MainScreenButton::imageSide() const
{
    // For example, height 46 with share 0.5 gives lround(23) = 23; height 20 with share 0.5 gives
    // 10, which is raised to 16.
    return std::max(kMinimumImageSide, int(std::lround(height() * heightShare_)));
}

void MainScreenButton::resizeEvent(QResizeEvent* event)
{
    PBStyledButton::resizeEvent(event);
    // Only the height sets the picture size, so a resize that changes only the width keeps the
    // drawn pixmaps.
    if (event->size().height() != event->oldSize().height())
        drawImages();
}

void MainScreenButton::drawImages()
{
    const QSize size(imageSide(), imageSide());
    normalImage_ = normalName_.isEmpty() ? QPixmap() : MeterImages::named(normalName_, size);
    selectedImage_ = selectedName_.isEmpty() ? QPixmap() : MeterImages::named(selectedName_, size);
    showImageForState();
}

void MainScreenButton::showImageForState()
{
    setImage(isSelected() && !selectedImage_.isNull() ? selectedImage_ : normalImage_);
}
