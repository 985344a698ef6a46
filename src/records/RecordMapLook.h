#pragma once

class MapView;

/// The record screens' maps in the current colour scheme: where no tiles are drawn, the plain
/// map is a shade of the screen's background, light on the light scheme and dark on the dark.
/// Main thread only; call again when the scheme changes.
namespace RecordMapLook {
void apply(MapView& map);
}
