// The photo and video results of the camera screen.
#include <QBuffer>
#include <QDir>
#include <QLoggingCategory>

#include "platform/camera/MovieStill.h"
#include "platform/foundation/FileSystem.h"
#include "records/camera/UIImageViewWithRectangle.h"
#include "records/camera/snmImageOverlayShareItem.h"
#include "records/camera/snmVideoOverlayShareItem.h"
#include "records/camera/snmVideoPreviewView.h"

Q_LOGGING_CATEGORY(lcOverlayShare, "sonarium.camera.share")

namespace {
// How far into the movie, in seconds, previewImage() reads its still.
constexpr double kVideoPreviewSeconds = 0.1;
}  // namespace

snmImageOverlayShareItem::snmImageOverlayShareItem(QImage image, QObject* parent)
    : snmOverlayShareItem(parent), image_(std::move(image))
{
}

QString snmImageOverlayShareItem::shareFile() const
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    const QString path = QDir(FileSystem::temporaryDirectory()).filePath(QStringLiteral("photo.jpg"));
    // The JPEG is encoded in memory at quality 92 and only then written atomically. The checks
    // short-circuit, so a null image writes nothing. Every call overwrites the same photo.jpg. Any
    // failure logs a warning and returns an empty path.
    if (image_.isNull() || !image_.save(&buffer, "JPG", 92) || !FileSystem::writeFileAtomically(path, jpeg)) {
        qCWarning(lcOverlayShare) << "The photo could not be written for sharing";
        return {};
    }
    return path;
}

QWidget* snmImageOverlayShareItem::viewForPreview() const
{
    auto* view = new UIImageViewWithRectangle();
    // The returned view has no parent; the caller owns it and must give it one.
    view->setImage(QPixmap::fromImage(image_));
    return view;
}

snmVideoOverlayShareItem::snmVideoOverlayShareItem(QString itemUrl, QObject* parent)
    : snmOverlayShareItem(parent), itemUrl_(std::move(itemUrl))
{
}

QImage snmVideoOverlayShareItem::previewImage() const
{
    // Only the picture of the read still is kept; its display size is ignored here.
    return MovieStill::read(itemUrl_, kVideoPreviewSeconds).picture;
}

QWidget* snmVideoOverlayShareItem::viewForPreview() const
{
    // The view starts playing the movie as soon as it is constructed.
    return new snmVideoPreviewView(itemUrl_);
}
