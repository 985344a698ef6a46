#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

/// Fetches a video or sound file from the web into the temporary folder, so a media player opens
/// a local file: Qt Multimedia's FFmpeg backend opens its source on the calling thread, and a web
/// address whose server stalls would hold the whole window there, deadline timers included.
/// Here the bytes arrive through the event loop and the caller's deadline stays in charge.
///
/// Only http and https addresses are fetched, at most the cap (kMaxBytes unless the caller sets
/// another with setMaxBytes()): an answer whose announced length is larger is refused before its
/// body, and one that grows past the cap is cut off there, so a file too large is never fetched
/// whole. The copy is written through a temporary file and renamed into place only when
/// complete, and is reused by later downloads of the same address (the same video opens at once
/// the next time); a kept copy larger than the cap is removed and refused like a too large
/// answer. Destroying the download cancels it. Main thread only; the signals come on the main
/// thread, one of them once.
class MediaFileDownload : public QObject {
    Q_OBJECT
public:
    /// The largest file kept; a larger answer fails.
    static constexpr qint64 kMaxBytes = 256LL * 1024 * 1024;

    explicit MediaFileDownload(QObject* parent = nullptr);
    ~MediaFileDownload() override;

    /// The largest file this download keeps or hands back (before start()).
    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }
    /// Starts fetching `url`, or answers with the copy kept from an earlier fetch when that is
    /// within the cap (a larger one is removed, and the download fails as too large).
    void start(const QUrl& url);
    /// Whether it failed because the file is larger than the cap.
    bool wasTooLarge() const { return tooLarge_; }
    /// Where the copy of `url` is kept.
    static QString localPathFor(const QUrl& url);

signals:
    void finished(const QString& localPath);
    void failed(const QString& reason);

private:
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    void fail(const QString& reason);
    void failTooLarge();

    QNetworkAccessManager* manager_ = nullptr;
    QPointer<QNetworkReply> reply_;
    QSaveFile* file_ = nullptr;
    QString localPath_;
    bool done_ = false;
    qint64 maxBytes_ = kMaxBytes;
    bool tooLarge_ = false;
};
