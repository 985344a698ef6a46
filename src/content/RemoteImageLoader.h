#pragma once
#include <QUrl>

class ImageView;

/// Fills an image view with a picture from the web (http/https, through the disk cache). Decoded
/// pictures are kept in memory, and views asking for an address already on its way wait for that
/// one download, so rows made anew on every layout pass fetch nothing more. A view asked for
/// another address meanwhile keeps only the latest; clear() drops a pending request.
/// Main thread only.
namespace RemoteImageLoader {
void load(ImageView* view, const QUrl& url);
void clear(ImageView* view);
/// The address `view` shows or is loading (the latest asked for); empty after clear().
QUrl address(const ImageView* view);
}
