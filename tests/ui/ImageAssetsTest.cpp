// The image catalogue's cache: an image asked for again is not read and drawn again, while
// another size or tint gives a new image.
#include <gtest/gtest.h>

#include <QPixmapCache>

#include "ui/ImageAssets.h"

namespace {

TEST(ImageAssets, AnImageIsDrawnOncePerSizeAndTintedOncePerColour)
{
    QPixmapCache::clear();
    const int before = ImageAssets::drawnImageCount();
    const QPixmap bell = ImageAssets::imageNamed("notificationBell", QSizeF(24, 24));
    ASSERT_FALSE(bell.isNull());
    EXPECT_EQ(ImageAssets::drawnImageCount(), before + 1);

    const QPixmap again = ImageAssets::imageNamed("notificationBell", QSizeF(24, 24));
    EXPECT_EQ(ImageAssets::drawnImageCount(), before + 1) << "the second request reads no file";
    EXPECT_EQ(again.cacheKey(), bell.cacheKey());

    const QPixmap smaller = ImageAssets::imageNamed("notificationBell", QSizeF(16, 16));
    EXPECT_EQ(ImageAssets::drawnImageCount(), before + 2) << "another size is drawn anew";
    EXPECT_EQ(smaller.size(), QSize(32, 32));
    EXPECT_EQ(bell.size(), QSize(48, 48));

    const QPixmap red = ImageAssets::tinted(bell, Qt::red);
    EXPECT_EQ(ImageAssets::tinted(bell, Qt::red).cacheKey(), red.cacheKey()) << "the same tint is filled once";
    const QPixmap blue = ImageAssets::tinted(bell, Qt::blue);
    EXPECT_NE(blue.cacheKey(), red.cacheKey());
    // Wherever the shape is opaque, each tint shows its own colour.
    const QImage redImage = red.toImage();
    const QImage blueImage = blue.toImage();
    int opaque = 0;
    for (int y = 0; y < redImage.height(); ++y)
        for (int x = 0; x < redImage.width(); ++x)
            if (qAlpha(redImage.pixel(x, y)) == 255) {
                ++opaque;
                EXPECT_EQ(redImage.pixel(x, y), qRgb(255, 0, 0));
                EXPECT_EQ(blueImage.pixel(x, y), qRgb(0, 0, 255));
            }
    EXPECT_GT(opaque, 0);
}

}  // namespace
