/*
 * Shades the map's two plain colours from the background: lighter for a dark one (lightness under
 * 128), darker otherwise.
 */
#include "records/RecordMapLook.h"

#include "platform/maps/MapView.h"
#include "ui/ColorPalette.h"

void RecordMapLook::apply(MapView& map)
{
    const QColor background = ColorPalette::defaultBackground().resolved();
    if (background.lightness() < 128)
        map.setPlainColours(background.lighter(135), background.lighter(175));
    else
        map.setPlainColours(background.darker(106), background.darker(118));
}
