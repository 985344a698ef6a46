#pragma once
#include "records/camera/BaseDataDrawer.h"

/// The "Full" style: a band of height 4s + 150 (s: ink height of "0" at 35 points) at black 0.3;
/// right-aligned at W − 20 the average, minimum and maximum, each 20 + s below the one above
/// (from H − 40 − s); below them the elapsed recording time "mm:ss" (right) and the date
/// "d-MM-y, HH:mm" (left); the value in the monospaced-digit face on the maximum's baseline.
class DefaultDataDrawer : public BaseDataDrawer {
public:
    QString stringDescription() const override { return QStringLiteral("Full"); }
    QImage previewImage() const override;
    std::unique_ptr<snmDataDrawer> copy() const override { return copyOf<DefaultDataDrawer>(); }

    /// Whole seconds as "%02d:%02d" of minutes and seconds; minutes do not wrap at 60.
    static QString elapsedText(qint64 seconds);

protected:
    double bandHeightFor(double s) const override { return 4 * s + 150; }
    StyleLayout paintStyle(OverlayCanvas& context, const VideoOverlayData& data, double s, double band) override;
};
