/*
 * Keeps the registered analytics in one process-wide slot. Registering again replaces the previous
 * object, and registering null makes registered() answer none.
 */
#include "engine/recorder/MeasurementAnalytics.h"

#include "platform/views/ProcessWide.h"

namespace {

std::shared_ptr<MeasurementAnalytics>& registeredAnalytics()
{
    static ProcessWide<std::shared_ptr<MeasurementAnalytics>> analytics;
    return analytics.get();
}

}  // namespace

void MeasurementAnalytics::registerAnalytics(std::shared_ptr<MeasurementAnalytics> analytics)
{
    registeredAnalytics() = std::move(analytics);
}

std::shared_ptr<MeasurementAnalytics> MeasurementAnalytics::registered()
{
    return registeredAnalytics();
}
