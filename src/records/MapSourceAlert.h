#pragma once
#include <QString>

#include <functional>

class AlertController;

/// The alert in which the user names the map's tile server: an address template with {z}, {x}
/// and {y}; an empty field returns to OpenStreetMap's standard tiles. Saving stores the
/// setting (MapServiceAddresses::kTileServerKey) and calls `onSaved`.
/// Main thread only.
namespace MapSourceAlert {
AlertController* make(std::function<void()> onSaved);
/// Stores `address` as the tile server (trimmed; empty: the built-in server).
void storeTileServer(const QString& address);
}
