/*
 * Stores the spectrum accessor with RegisteredAccessor and answers its result, so callers never
 * name the container's owner.
 */
#include "engine/recorder/SpectrumWrapper.h"

#include "platform/registry/RegisteredAccessor.h"

SpectrumContainerControl* SpectrumWrapper::spectrumObject()
{
    return RegisteredAccessor<SpectrumContainerControl>::get();
}

void SpectrumWrapper::registerSpectrumObject(std::function<SpectrumContainerControl*()> accessor)
{
    RegisteredAccessor<SpectrumContainerControl>::set(std::move(accessor));
}
