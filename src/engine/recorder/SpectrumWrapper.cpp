#include "engine/recorder/SpectrumWrapper.h"

#include "platform/foundation/SharedInstances.h"

namespace {
std::function<SpectrumContainerControl*()>& registeredAccessor()
{
    static std::function<SpectrumContainerControl*()> accessor;
    return accessor;
}
}  // namespace

SpectrumContainerControl* SpectrumWrapper::spectrumObject()
{
    const auto& accessor = registeredAccessor();
    return accessor ? accessor() : nullptr;
}

void SpectrumWrapper::registerSpectrumObject(std::function<SpectrumContainerControl*()> accessor)
{
    registeredAccessor() = std::move(accessor);
    SharedInstances::registerReset([] { registeredAccessor() = nullptr; });
}
