#pragma once
#include <QUrl>

class ImageView;

/// Fills an image view with a picture from the web (http/https, through the disk cache). A view
/// asked for another address meanwhile keeps only the latest; clear() drops a pending request.
/// Main thread only.
namespace RemoteImageLoader {
void load(ImageView* view, const QUrl& url);
void clear(ImageView* view);
/// The address `view` shows or is loading (the latest asked for); empty after clear().
QUrl address(const ImageView* view);
}
