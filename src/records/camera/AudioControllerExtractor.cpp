/*
 * Returns the shared spectrum view's capture controller, or null while that container has no view.
 */
#include "records/camera/AudioControllerExtractor.h"

#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"

SAudioController* AudioControllerExtractor::getAudioController()
{
    UISpectrumView* view = snmSpectrum::sharedInstance().spectrumView();
    return view ? view->audioController() : nullptr;
}
