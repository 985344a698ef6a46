/*
 * Loads web pictures into image views through one shared state: a cache of decoded pixmaps costed
 * in kilobytes, and a table of the views waiting for each address. Each view carries the latest
 * address asked of it as a dynamic property. A download that finishes late therefore fills only
 * the views still asking for that address. The state is made on first use and deleted by the
 * shared-instance reset.
 */
#include "content/RemoteImageLoader.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPixmap>
#include <QPointer>

#include "platform/foundation/SharedInstances.h"
#include "platform/web/WebPageDownload.h"
#include "ui/ImageView.h"

namespace {

const char* const kRemoteImageAddressProperty = "remoteImageAddress";
/// Decoded pictures kept for the screens, by address; the cost is in kilobytes.
constexpr int kRemoteImageCacheKilobytes = 32 * 1024;

struct RemoteImageState {
    QCache<QUrl, QPixmap> pictures{kRemoteImageCacheKilobytes};
    /// Views waiting for a picture whose download is under way, by address.
    QHash<QUrl, QList<QPointer<ImageView>>> waiting;
};

RemoteImageState& remoteImageState()
{
    // Made on first use and deleted in the reset callback, so the next call after a reset starts
    // with an empty cache and no waiting views.
    static RemoteImageState* state = nullptr;
    if (!state) {
        state = new RemoteImageState();
        SharedInstances::registerReset([] {
            delete state;
            state = nullptr;
        });
    }
    return *state;
}

void showIfStillAsked(ImageView* view, const QUrl& url, const QPixmap& picture)
{
    // A view deleted meanwhile (null guarded pointer), or since cleared or asked for another
    // address, is left as it is.
    if (view && view->property(kRemoteImageAddressProperty).toUrl() == url)
        view->setImage(picture);
}

}  // namespace

void RemoteImageLoader::load(ImageView* view, const QUrl& url)
{
    view->setProperty(kRemoteImageAddressProperty, url);
    RemoteImageState& state = remoteImageState();
    if (const QPixmap* cached = state.pictures.object(url)) {
        view->setImage(*cached);
        return;
    }
    // One download per address, however many rows (or layout passes) ask for it meanwhile.
    const bool underWay = state.waiting.contains(url);
    state.waiting[url].append(QPointer<ImageView>(view));
    if (underWay)
        return;
    WebPageDownload::Options options;
    options.cacheControl = QNetworkRequest::PreferCache;
    WebPageDownload::get(url, options, nullptr, [url](const WebPageDownload::Result& result) {
        RemoteImageState& state = remoteImageState();
        // Taken before the checks, so a failed download or an undecodable body still empties the
        // waiting list, and the next load() for the address starts a new download.
        const QList<QPointer<ImageView>> views = state.waiting.take(url);
        QImage image;
        if (!result.ok || !image.loadFromData(result.body))
            return;
        // Cost is at least 1 kilobyte. A 100×100 image at 4 bytes per pixel is 40,000 bytes and
        // costs 39, against the 32,768-kilobyte limit.
        const int kilobytes = std::max(1, int(image.sizeInBytes() / 1024));
        const QPixmap picture = QPixmap::fromImage(image);
        state.pictures.insert(url, new QPixmap(picture), kilobytes);
        for (const QPointer<ImageView>& view : views)
            showIfStillAsked(view, url, picture);
    });
}

void RemoteImageLoader::clear(ImageView* view)
{
    // An empty address matches no finished download, so a pending one no longer fills this view.
    view->setProperty(kRemoteImageAddressProperty, QUrl());
    view->setImage(QPixmap());
}

QUrl RemoteImageLoader::address(const ImageView* view)
{
    return view->property(kRemoteImageAddressProperty).toUrl();
}
