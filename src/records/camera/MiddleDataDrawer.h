#pragma once
#include "records/camera/BaseDataDrawer.h"

/// The "Cut" style: a band of height 3s + 120 covered twice (black 0.3, then 0.6 while a photo is
/// composed, else 0.3 again); average, minimum and maximum right-aligned at W − 20; the value on
/// the maximum's baseline; the hashtag at the bottom left.
class MiddleDataDrawer : public BaseDataDrawer {
public:
    QString stringDescription() const override { return QStringLiteral("Cut"); }
    QImage previewImage() const override;
    std::unique_ptr<snmDataDrawer> copy() const override { return copyOf<MiddleDataDrawer>(); }

protected:
    double bandHeightFor(double s) const override { return 3 * s + 120; }
    StyleLayout paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double s, double band) override;
    void paintAfterValue(OverlayCanvas& context) override { paintHashtag(context); }
};
