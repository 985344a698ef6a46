/*
 * Registers the dosimeter scenes, then installs local notifications as the noise alert's delivery.
 */
#include "dosimeter/DosimeterStartup.h"

#include "dosimeter/DosimeterScenes.h"
#include "dosimeter/LocalNotificationAlertDelivery.h"

void DosimeterStartup::registerComponents()
{
    DosimeterScenes::registerScenes();
    NoiseAlertDelivery::setRegistered(std::make_shared<LocalNotificationAlertDelivery>());
}
