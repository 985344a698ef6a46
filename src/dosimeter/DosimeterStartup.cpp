#include "dosimeter/DosimeterStartup.h"

#include "dosimeter/DosimeterScenes.h"

void DosimeterStartup::registerComponents()
{
    DosimeterScenes::registerScenes();
}
