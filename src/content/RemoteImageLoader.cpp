#include "content/RemoteImageLoader.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>

#include "platform/web/WebPageDownload.h"
#include "ui/ImageView.h"

namespace {
const char* const kRemoteImageAddressProperty = "remoteImageAddress";
}

void RemoteImageLoader::load(ImageView* view, const QUrl& url)
{
    view->setProperty(kRemoteImageAddressProperty, url);
    QPointer<ImageView> guard(view);
    WebPageDownload::Options options;
    options.cacheControl = QNetworkRequest::PreferCache;
    WebPageDownload::get(url, options, view, [guard, url](const WebPageDownload::Result& result) {
        if (!guard || guard->property(kRemoteImageAddressProperty).toUrl() != url)
            return;
        QImage image;
        if (result.ok && image.loadFromData(result.body))
            guard->setImage(QPixmap::fromImage(image));
    });
}

void RemoteImageLoader::clear(ImageView* view)
{
    view->setProperty(kRemoteImageAddressProperty, QUrl());
    view->setImage(QPixmap());
}

QUrl RemoteImageLoader::address(const ImageView* view)
{
    return view->property(kRemoteImageAddressProperty).toUrl();
}
