/*
 * Makes a style's chooser thumbnail. It fills a 720×720 canvas with a vertical blue gradient,
 * paints sample readings over it with a fresh copy of the style (capture mode off), and scales the
 * result to 160×160. Only the copy paints, so the style passed in keeps its own layout and capture
 * mode.
 */
#include "records/camera/OverlayStyleThumbnail.h"

#include <QLinearGradient>
#include <QPainter>

#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmDataDrawer.h"

namespace {
constexpr int kThumbnailSide = 160;
}  // namespace

QImage OverlayStyleThumbnail::make(const snmDataDrawer& style)
{
    // The upper part of a portrait frame, where every style draws its band.
    QImage picture(720, 720, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, picture.height());
    sky.setColorAt(0, QColor(0x5b, 0x86, 0xb0));
    sky.setColorAt(1, QColor(0x2c, 0x3e, 0x50));
    painter.fillRect(picture.rect(), sky);
    painter.end();
    const std::unique_ptr<snmDataDrawer> drawer = style.copy();
    drawer->setImageCaptureMode(false);
    // The keys match those that VideoOverlayData reads. The start time lies 42 s in the past and
    // forImage is false, so the sample is that of a running recording.
    const VideoOverlayData sample(QDateTime::currentDateTime().addSecs(-42),
                                  {{QStringLiteral("peak"), 72}, {QStringLiteral("max"), 85}, {QStringLiteral("min"), 41}, {QStringLiteral("avg"), 63}},
                                  false);
    // IgnoreAspectRatio cannot distort the result, since both the source and the target are
    // square.
    return drawer->drawDataToImage(sample, picture).scaled(kThumbnailSide, kThumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
