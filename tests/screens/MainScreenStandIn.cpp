#include "MainScreenStandIn.h"

#include "moc_MainScreenStandIn.cpp"
