// The painting steps of the three overlay styles.
#include <QDateTime>

#include "platform/dates/DateTemplateFormatter.h"
#include "records/camera/DefaultDataDrawer.h"
#include "records/camera/MiddleDataDrawer.h"
#include "records/camera/OverlayStyleThumbnail.h"
#include "records/camera/ShortDataDrawer.h"
#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmContextDrawer.h"

namespace {
// Insets are in overlay points. Statistics end 20 from the right edge, the first line sits 40
// below the top, and lines are 20 apart plus the ink height.
constexpr double kOverlayRightInset = 20;
constexpr double kOverlayTopInset = 40;
constexpr double kOverlayLineGap = 20;

QColor overlayBlack(double alpha)
{
    return QColor::fromRgbF(0, 0, 0, float(alpha));
}

/// "AVG", "MIN" and "MAX" lines, right-aligned below the band's top; answers the maximum's baseline.
double paintStatistics(OverlayCanvas& context, double s, const QString& avgText, const QString& minText, const QString& maxText)
{
    const double right = context.size().width() - kOverlayRightInset;
    // For example, at height 1280 and s = 25 the baselines are 1215, 1170 and 1125, and 1125 is
    // returned.
    const double y1 = context.size().height() - kOverlayTopInset - s;
    const double y2 = y1 - kOverlayLineGap - s;
    const double y3 = y2 - kOverlayLineGap - s;
    snmContextDrawer::drawText(context, avgText, {right, y1}, OverlayTextAlignment::Right);
    snmContextDrawer::drawText(context, minText, {right, y2}, OverlayTextAlignment::Right);
    snmContextDrawer::drawText(context, maxText, {right, y3}, OverlayTextAlignment::Right);
    return y3;
}

QRectF bandRect(const OverlayCanvas& context, double band)
{
    // With y pointing up, this band spans the top of the picture, from H − band to H.
    return {0, context.size().height() - band, context.size().width(), band};
}
}  // namespace

QString DefaultDataDrawer::elapsedText(qint64 seconds)
{
    // Minutes keep counting past 59: 3725 s gives "62:05".
    return QString::asprintf("%02d:%02d", int(seconds / 60), int(seconds % 60));
}

BaseDataDrawer::StyleLayout DefaultDataDrawer::paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double s, double band)
{
    context.fill(bandRect(context, band), overlayBlack(0.3));
    // Wide maxima get wider gaps so the three lines' numbers still line up.
    const bool narrow = data.maxValue < 100;
    const QString avgText = QString::asprintf(narrow ? "AVG: %d" : "AVG:    %d", data.avgValue);
    const QString minText = QString::asprintf(narrow ? "MIN: %d" : "MIN:    %d", data.minValue);
    const double y3 = paintStatistics(context, s, avgText, minText, QString::asprintf("MAX: %d", data.maxValue));
    // The time-and-date line sits 30 + s below the maximum; at s = 25 and y3 = 1125 that is 1070.
    const double y4 = y3 - 30 - s;
    const QDateTime now = this->now();
    // Elapsed time appears only for a running video with a start date, and the division truncates
    // it to whole seconds.
    if (!data.forImage && data.dateInit.isValid()) {
        const qint64 elapsed = data.dateInit.msecsTo(now) / 1000;
        snmContextDrawer::drawText(context, elapsedText(elapsed), {context.size().width() - kOverlayRightInset, y4},
                                   OverlayTextAlignment::Right);
    }
    snmContextDrawer::drawText(context, DateTemplateFormatter::format(now, QStringLiteral("d-MM-y, HH:mm")), {20, y4},
                               OverlayTextAlignment::Left);
    // The second figure is the room from the top inset down to the maximum's baseline: 1280 − 1125
    // − 40 = 115.
    return {y3, context.size().height() - y3 - kOverlayTopInset};
}

BaseDataDrawer::StyleLayout MiddleDataDrawer::paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double s, double band)
{
    context.fill(bandRect(context, band), overlayBlack(0.3));
    // The two layers compound: 0.3 then 0.6 leaves 72 % black, while 0.3 twice leaves 51 %.
    context.fill(bandRect(context, band), overlayBlack(imageCaptureMode() ? 0.6 : 0.3));
    const double y3 = paintStatistics(context, s, QString::asprintf("AVG: %d", data.avgValue), QString::asprintf("MIN: %d", data.minValue),
                                      QString::asprintf("MAX: %d", data.maxValue));
    return {y3, context.size().height() - y3 - kOverlayTopInset};
}

BaseDataDrawer::StyleLayout ShortDataDrawer::paintStyle(OverlayCanvas& context, const VideoOverlayData&, double, double band)
{
    // A single layer, darker while a photo is composed.
    context.fill(bandRect(context, band), overlayBlack(imageCaptureMode() ? 0.6 : 0.3));
    // The returned baseline is 40 above the band's lower edge.
    const double y0 = context.size().height() - band + 40;
    return {y0, context.size().height() - y0 - kOverlayTopInset};
}

// Each style's preview comes from the shared thumbnail maker, which is given the drawer itself.
QImage DefaultDataDrawer::previewImage() const { return OverlayStyleThumbnail::make(*this); }
QImage MiddleDataDrawer::previewImage() const { return OverlayStyleThumbnail::make(*this); }
QImage ShortDataDrawer::previewImage() const { return OverlayStyleThumbnail::make(*this); }
