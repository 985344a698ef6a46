#include "records/camera/AudioControllerExtractor.h"

#include "engine/spectrum/UISpectrumView.h"
#include "engine/spectrum/snmSpectrum.h"

SAudioController* AudioControllerExtractor::getAudioController()
{
    UISpectrumView* view = snmSpectrum::sharedInstance().spectrumView();
    return view ? view->audioController() : nullptr;
}
