/*
 * Creates the process-wide spectrum container on first request and gives it the application's
 * starting size and style.
 */
#include "engine/spectrum/snmSpectrum.h"

#include <QLoggingCategory>

#include "engine/spectrum/UISpectrumView.h"
#include "platform/registry/SharedInstance.h"

Q_LOGGING_CATEGORY(lcSnmSpectrum, "sonarium.engine.spectrum")

namespace {
constexpr int kPhoneScreenWidthPoints = 390;
constexpr int kInitialHeightPoints = 100;
}  // namespace

snmSpectrum& snmSpectrum::sharedInstance()
{
    return SharedInstance<snmSpectrum>::get([] {
        qCInfo(lcSnmSpectrum) << "Create snmSpectrum";
        return new snmSpectrum;
    });
}

snmSpectrum::snmSpectrum()
{
    resize(kPhoneScreenWidthPoints, kInitialHeightPoints);
    // Styling runs in the constructor, so the instance that sharedInstance hands out is already
    // styled.
    applyApplicationStyle();
}

void snmSpectrum::applyApplicationStyle()
{
    setAutoFillBackground(false);
    spectrumView()->setNeedFill(true);
    spectrumView()->setNeedSpline(false);
    setHoldMaximus(true);
    setHoldMinimus(false);
}
