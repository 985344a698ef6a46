/*
 * Streams an http or https answer into a QSaveFile at a path derived from the address, checking
 * the byte cap against the announced length and again on every chunk. start() either answers from
 * a kept file or sets up the reply, whose signals feed the handlers; done_ makes every handler and
 * fail() inert after the first outcome, so at most one signal is emitted.
 */
#include "platform/media/MediaFileDownload.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

#include "platform/foundation/FileSystem.h"

MediaFileDownload::MediaFileDownload(QObject* parent) : QObject(parent) {}

MediaFileDownload::~MediaFileDownload()
{
    // Set first so no handler or fail() emits a signal while the download is being destroyed.
    done_ = true;
    if (reply_) {
        reply_->disconnect(this);
        reply_->abort();
    }
    if (file_)
        file_->cancelWriting();
}

QString MediaFileDownload::localPathFor(const QUrl& url)
{
    // The name is the 40 hex digits of the SHA-1 of the encoded address plus the path's suffix: a
    // path ending in clip.mp4 gives media-<hex>.mp4, the same file every time.
    const QByteArray name = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
    const QString suffix = QFileInfo(url.path()).suffix();
    return FileSystem::temporaryDirectory() + QStringLiteral("/media-") + QString::fromLatin1(name)
           + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

void MediaFileDownload::start(const QUrl& url)
{
    if (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")) {
        // Each early answer is posted through the event loop so that no signal is emitted from
        // inside start().
        QTimer::singleShot(0, this, [this, url] { fail(QStringLiteral("not a web address: %1").arg(url.toDisplayString())); });
        return;
    }
    localPath_ = localPathFor(url);
    const QFileInfo kept(localPath_);
    if (kept.isFile() && kept.size() > maxBytes_) {
        // Kept under a larger cap (by another caller): refused as a too large answer would be.
        QFile::remove(localPath_);
        QTimer::singleShot(0, this, [this] { failTooLarge(); });
        return;
    }
    if (kept.isFile()) {
        QTimer::singleShot(0, this, [this] {
            done_ = true;
            emit finished(localPath_);
        });
        return;
    }
    QDir().mkpath(QFileInfo(localPath_).absolutePath());
    file_ = new QSaveFile(localPath_, this);
    if (!file_->open(QIODevice::WriteOnly)) {
        QTimer::singleShot(0, this, [this] { fail(QStringLiteral("cannot write %1: %2").arg(localPath_, file_->errorString())); });
        return;
    }
    manager_ = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    // Redirects are followed unless they go from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply_ = manager_->get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &MediaFileDownload::onMetaDataChanged);
    connect(reply_, &QNetworkReply::readyRead, this, &MediaFileDownload::onReadyRead);
    connect(reply_, &QNetworkReply::finished, this, &MediaFileDownload::onFinished);
}

void MediaFileDownload::onMetaDataChanged()
{
    if (done_ || !reply_)
        return;
    // A server that announces a larger file is not asked for its body.
    const QVariant announced = reply_->header(QNetworkRequest::ContentLengthHeader);
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Only a success answer is judged by its length; a missing Content-Length leaves the check to
    // onReadyRead().
    if (announced.isValid() && announced.toLongLong() > maxBytes_ && status >= 200 && status < 300)
        failTooLarge();
}

void MediaFileDownload::onReadyRead()
{
    if (done_ || !reply_)
        return;
    const QByteArray chunk = reply_->readAll();
    // Checked before writing so the file never passes the cap: with the default 268435456 bytes,
    // 268435000 written and a 1000-byte chunk fail.
    if (file_->size() + chunk.size() > maxBytes_) {
        failTooLarge();
        return;
    }
    if (file_->write(chunk) != chunk.size())
        fail(QStringLiteral("cannot write %1: %2").arg(localPath_, file_->errorString()));
}

void MediaFileDownload::onFinished()
{
    if (done_ || !reply_)
        return;
    // Drains the bytes still buffered in the reply; that can fail the download, which the done_
    // check below catches.
    onReadyRead();
    if (done_)
        return;
    const int status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply_->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        fail(reply_->error() != QNetworkReply::NoError ? reply_->errorString() : QStringLiteral("HTTP status %1").arg(status));
        return;
    }
    // commit() renames the temporary file into place; file_ is cleared in both branches since
    // commit() ends the writing either way.
    if (!file_->commit()) {
        file_ = nullptr;
        fail(QStringLiteral("cannot keep %1").arg(localPath_));
        return;
    }
    file_ = nullptr;
    done_ = true;
    reply_->deleteLater();
    emit finished(localPath_);
}

void MediaFileDownload::failTooLarge()
{
    tooLarge_ = true;
    fail(QStringLiteral("the video is larger than %1 bytes").arg(maxBytes_));
}

void MediaFileDownload::fail(const QString& reason)
{
    if (done_)
        return;
    done_ = true;
    if (reply_) {
        // Disconnecting first keeps the aborted reply's finished signal away from onFinished().
        reply_->disconnect(this);
        reply_->abort();
        reply_->deleteLater();
    }
    if (file_) {
        file_->cancelWriting();
        file_ = nullptr;  // the parent deletes it
    }
    emit failed(reason);
}
