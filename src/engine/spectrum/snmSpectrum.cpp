#include "engine/spectrum/snmSpectrum.h"

#include <QLoggingCategory>

#include "engine/spectrum/UISpectrumView.h"
#include "platform/foundation/SharedInstances.h"

Q_LOGGING_CATEGORY(lcSnmSpectrum, "sonarium.engine.spectrum")

namespace {
constexpr int kPhoneScreenWidthPoints = 390;
constexpr int kInitialHeightPoints = 100;
}  // namespace

snmSpectrum& snmSpectrum::sharedInstance()
{
    static snmSpectrum* instance = nullptr;
    if (!instance) {
        qCInfo(lcSnmSpectrum) << "Create snmSpectrum";
        instance = new snmSpectrum;
        SharedInstances::registerReset([] {
            delete instance;
            instance = nullptr;
        });
    }
    return *instance;
}

snmSpectrum::snmSpectrum()
{
    resize(kPhoneScreenWidthPoints, kInitialHeightPoints);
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
