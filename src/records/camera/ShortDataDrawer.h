#pragma once
#include "records/camera/BaseDataDrawer.h"

/// The "Short" style: a band of height 3s + 120 filled once (black 0.6 while a photo is composed,
/// else 0.3) holding only the value, 40 above the band's lower edge, and the hashtag.
class ShortDataDrawer : public BaseDataDrawer {
public:
    QString stringDescription() const override { return QStringLiteral("Short"); }
    QImage previewImage() const override;
    std::unique_ptr<snmDataDrawer> copy() const override { return copyOf<ShortDataDrawer>(); }

protected:
    double bandHeightFor(double s) const override { return 3 * s + 120; }
    StyleLayout paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double s, double band) override;
    void paintAfterValue(OverlayCanvas& context) override { paintHashtag(context); }
};
