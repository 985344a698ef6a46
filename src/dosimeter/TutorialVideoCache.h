#pragma once
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/SharedInstances.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/MediaFileDownload.h"

/// Keeps the dosimeter tutorial's video on disk, so the player always opens a complete local
/// file at once and no time limit ever cuts a download short. A video not yet kept is fetched in
/// the background (MediaFileDownload, through the event loop) for as long as its server needs,
/// and moved into the cache folder once complete; `videoReady` then announces it.
///
/// The folder holds only what is worth keeping: a copy older than kMaxAgeDays is stale (removed,
/// and fetched again when next asked for, so a video replaced at the same address arrives), as is
/// a copy of an address no longer asked for; when the folder passes kMaxFolderBytes the oldest
/// copies go first. A video larger than kMaxFolderBytes is refused: its download stops at that
/// size (or before its body, when the server announces its length; a larger copy kept from an
/// earlier download is removed instead of handed back), and the refused address is remembered
/// in the settings, so it is not fetched again, at this start or a later one, until the
/// tutorial's address changes.
/// Main thread only; the signals come on the main thread.
class TutorialVideoCache : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxAgeDays = 30;
    static constexpr qint64 kMaxFolderBytes = 128LL * 1024 * 1024;
    /// The settings key of the address last refused as too large.
    static constexpr auto kRefusedAddressKey = "DosimeterTutorialVideoRefusedURL";

    /// The cap in force: kMaxFolderBytes, or what a test set (0: back to kMaxFolderBytes).
    static qint64 maxFolderBytes() { return capForTesting() > 0 ? capForTesting() : kMaxFolderBytes; }
    static void setMaxFolderBytesForTesting(qint64 bytes) { capForTesting() = bytes; }

    /// The one cache of the process.
    static TutorialVideoCache& shared()
    {
        static TutorialVideoCache* cache = nullptr;
        if (!cache) {
            cache = new TutorialVideoCache();
            SharedInstances::registerReset([] {
                delete cache;
                cache = nullptr;
            });
        }
        return *cache;
    }

    /// The folder the copies are kept in (inside the application's scratch folder).
    static QString folder() { return FileSystem::temporaryDirectory() + QStringLiteral("/tutorial-video"); }

    /// Where the copy of `url` is kept.
    static QString copyPathFor(const QUrl& url)
    {
        const QByteArray name = QCryptographicHash::hash(url.toEncoded(), QCryptographicHash::Sha1).toHex();
        const QString suffix = QFileInfo(url.path()).suffix();
        return folder() + QLatin1Char('/') + QString::fromLatin1(name) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    }

    /// The complete copy of `url`, or an empty text when there is none (a stale one is removed).
    QString copyOf(const QUrl& url)
    {
        const QFileInfo copy(copyPathFor(url));
        if (!copy.isFile())
            return {};
        if (isStale(copy)) {
            removeCopy(copy, "(stale)");
            return {};
        }
        return copy.absoluteFilePath();
    }

    /// Starts fetching `url` unless a complete copy is kept or a fetch of it is running. First
    /// removes every stale copy, keeping those of `url` and of `alsoKeep`.
    void fetch(const QUrl& url, const QList<QUrl>& alsoKeep = {})
    {
        keep_ = QList<QUrl>(alsoKeep) << url;
        trim(keep_);
        if (!copyOf(url).isEmpty() || isFetching(url))
            return;
        if (UserDefaults::standard().stringForKey(QString::fromLatin1(kRefusedAddressKey)) == url.toString()) {
            qCInfo(category()).noquote() << "The tutorial video" << url.toDisplayString() << "was refused as too large; not fetched again";
            QTimer::singleShot(0, this, [this, url] { emit videoFailed(url, QStringLiteral("refused earlier: larger than the cache")); });
            return;
        }
        auto* download = new MediaFileDownload(this);
        download->setMaxBytes(maxFolderBytes());
        downloads_.insert(url, download);
        connect(download, &MediaFileDownload::finished, this, [this, url, download](const QString& localPath) {
            downloads_.remove(url);
            download->deleteLater();
            keepDownloaded(url, localPath);
        });
        connect(download, &MediaFileDownload::failed, this, [this, url, download](const QString& reason) {
            downloads_.remove(url);
            download->deleteLater();
            if (download->wasTooLarge())
                rememberRefusal(url);
            qCWarning(category()).noquote() << "The tutorial video could not be fetched:" << reason;
            emit videoFailed(url, reason);
        });
        qCInfo(category()).noquote() << "Fetching the tutorial video" << url.toDisplayString();
        download->start(url);
    }

    bool isFetching(const QUrl& url) const { return downloads_.contains(url); }

    /// Removes copies older than kMaxAgeDays and those of addresses not in `keep`, then the
    /// oldest ones while the folder holds more than maxFolderBytes().
    void trim(const QList<QUrl>& keep)
    {
        QStringList kept;
        for (const QUrl& url : keep)
            kept << QFileInfo(copyPathFor(url)).fileName();
        const QFileInfoList copies = QDir(folder()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);  // newest first
        qint64 total = 0;
        QFileInfoList remaining;
        for (const QFileInfo& copy : copies) {
            if (!kept.contains(copy.fileName())) {
                removeCopy(copy, "(its address is no longer asked for)");
            } else if (isStale(copy)) {
                removeCopy(copy, "(stale)");
            } else {
                remaining << copy;
                total += copy.size();
            }
        }
        while (total > maxFolderBytes() && !remaining.isEmpty()) {
            const QFileInfo oldest = remaining.takeLast();
            removeCopy(oldest, "(the cache is full)");
            total -= oldest.size();
        }
    }

signals:
    void videoReady(const QUrl& url, const QString& localPath);
    void videoFailed(const QUrl& url, const QString& reason);

private:
    explicit TutorialVideoCache(QObject* parent = nullptr) : QObject(parent) {}

    static const QLoggingCategory& category()
    {
        static const QLoggingCategory lc("sonarium.dosimeter.tutorialcache");
        return lc;
    }

    static qint64& capForTesting()
    {
        static qint64 cap = 0;
        return cap;
    }

    /// `url` is not fetched again until the tutorial's address changes.
    static void rememberRefusal(const QUrl& url)
    {
        UserDefaults::standard().setString(url.toString(), QString::fromLatin1(kRefusedAddressKey));
        UserDefaults::standard().synchronize();
    }

    static bool isStale(const QFileInfo& copy) { return copy.lastModified().addDays(kMaxAgeDays) < QDateTime::currentDateTime(); }

    static void removeCopy(const QFileInfo& copy, const char* why)
    {
        if (QFile::remove(copy.absoluteFilePath()))
            qCInfo(category()).noquote() << "Removed the tutorial video copy" << copy.fileName() << why;
        else
            qCWarning(category()).noquote() << "Could not remove the tutorial video copy" << copy.absoluteFilePath();
    }

    /// Moves a finished download into the folder and announces it. The download refuses a file
    /// over the cap (a copy it kept from earlier included), so whatever arrives here fits.
    void keepDownloaded(const QUrl& url, const QString& downloadedPath)
    {
        const QString target = copyPathFor(url);
        QDir().mkpath(folder());
        QFile::remove(target);
        // Both folders lie in the scratch folder, so this is a rename; a copy covers anything else.
        if (!QFile::rename(downloadedPath, target) && !(QFile::copy(downloadedPath, target) && QFile::remove(downloadedPath))) {
            const QString problem = QStringLiteral("cannot move it to %1").arg(target);
            QFile::remove(downloadedPath);
            qCWarning(category()).noquote() << "The tutorial video is not kept:" << problem;
            emit videoFailed(url, problem);
            return;
        }
        // The age of a copy counts from its download (a copy the download reused may be older).
        QFile kept(target);
        if (!kept.open(QIODevice::ReadWrite) || !kept.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime))
            qCWarning(category()).noquote() << "Could not date the tutorial video copy" << target << kept.errorString();
        kept.close();
        trim(QList<QUrl>(keep_) << url);
        if (QFileInfo(target).isFile())
            emit videoReady(url, target);
    }

    QHash<QUrl, QPointer<MediaFileDownload>> downloads_;
    /// The addresses whose copies the last fetch asked to keep.
    QList<QUrl> keep_;
};
