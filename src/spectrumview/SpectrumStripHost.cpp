/*
 * Hands the shared spectrum back without a parent instead of destroying it with the host.
 */
#include "spectrumview/SpectrumStripHost.h"

#include "spectrumview/snmSpectrum.h"

SpectrumStripHost::~SpectrumStripHost()
{
    if (auto* spectrum = findChild<snmSpectrum*>(QString(), Qt::FindDirectChildrenOnly)) {
        spectrum->hide();
        spectrum->setParent(nullptr);
    }
}
