/*
 * Plays one feed video full screen. A local copy is downloaded first; QMediaPlayer then shows the
 * picture while a FilePlaybackStream plays the sound track from the same file. startPlayback
 * drives the flow: without a source it calls fetchVideo, whose finished handler sets the source
 * and the sound stream and calls startPlayback again. Picture and sound stay together because the
 * sound restarts from the player's position whenever play starts, and stops on pause, end, failure
 * and close. failed_ latches the first failure; after it, play is refused and only the message and
 * close button remain.
 */
#include "content/FeedVideoPlayerViewController.h"

#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QProgressBar>

#include <cmath>

#include "platform/views/KeyboardActivation.h"
#include "ui/VideoLayerView.h"
#include "platform/audio/AudioFileReader.h"
#include "platform/audio/FilePlaybackStream.h"
#include "platform/foundation/Localization.h"
#include "platform/media/MediaFileDownload.h"
#include "platform/views/Window.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/View.h"

Q_LOGGING_CATEGORY(lcFeedVideo, "sonarium.content.video")

namespace {
// Resolution of the progress bar: position over duration is scaled to 0..1000.
constexpr int kFeedVideoProgressSteps = 1000;
constexpr int kFeedVideoButtonSide = 40;
constexpr uint32_t kFeedVideoSoundSliceFrames = 512;
}  // namespace

FeedVideoPlayerViewController::FeedVideoPlayerViewController(const QUrl& videoUrl, QObject* parent)
    : ViewController(parent), videoUrl_(videoUrl)
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
    // Four refreshes a second move the progress bar; playback state changes also refresh it
    // through a signal connected in loadView.
    progressTimer_.setInterval(250);
    connect(&progressTimer_, &QTimer::timeout, this, &FeedVideoPlayerViewController::updateControls);
}

FeedVideoPlayerViewController::~FeedVideoPlayerViewController()
{
    // The player is a child of this controller, and QObject deletes it only after this body ends.
    // Its signals are cut here so the lambdas cannot touch members that are being destroyed.
    if (player_)
        player_->disconnect(this);
}

void FeedVideoPlayerViewController::loadView()
{
    auto* root = new View();
    RefreshColorScheme::setBackgroundColor(root, QColor(Qt::black));
    videoLayer_ = new VideoLayerView(root);
    progressView_ = new QProgressBar(root);
    progressView_->setRange(0, kFeedVideoProgressSteps);
    progressView_->setTextVisible(false);
    progressView_->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,50); border: none; border-radius: 2px; }"
                                                "QProgressBar::chunk { background: #E13D4B; border-radius: 2px; }"));
    btnClose_ = new PBStyledButton(root);
    btnClose_->setImage(ImageAssets::imageNamed(QStringLiteral("tutorialClose"), QSizeF(18, 18)));
    btnClose_->setAccessibleName(Localization::localizedString(QStringLiteral("help.close")));
    btnPlayPause_ = new PBStyledButton(root);
    btnPlayPause_->setTitleFont(AppFonts::gothamMediumFontWithSize(15));
    btnPlayPause_->setTitleColor(PaletteColor(Qt::white));
    for (PBStyledButton* button : {btnClose_, btnPlayPause_}) {
        // Half the side rounds the 40-high buttons: the close button becomes a circle and the
        // wider play button a pill.
        button->setCornerRadius(kFeedVideoButtonSide / 2.0);
        button->setBackgroundColor(QColor(0, 0, 0, 120));
        button->setBorderWidth(1);
        button->setBorderColor(QColor(255, 255, 255, 120));
        button->setTintColor(QColor(Qt::white));
        button->setCursor(Qt::PointingHandCursor);
    }
    lblError_ = new Label(root);
    lblError_->setFont(AppFonts::gothamBookFontWithSize(16));
    lblError_->setTextColor(PaletteColor(Qt::white));
    lblError_->setTextAlignment(Qt::AlignCenter);
    lblError_->setNumberOfLines(0);
    lblError_->setText(Localization::localizedString(QStringLiteral("feed.video.failed")));
    lblError_->hide();
    connect(btnClose_, &QAbstractButton::clicked, this, &FeedVideoPlayerViewController::closeButtonAction);
    KeyboardActivation::closeOnEscape(btnClose_);
    connect(btnPlayPause_, &QAbstractButton::clicked, this, &FeedVideoPlayerViewController::togglePlayback);

    player_ = new QMediaPlayer(this);
    // No audio output here: Qt Multimedia's output crashes when the audio server goes away. The
    // sound plays through the application's own playback stream (see playSound()).
    videoLayer_->setPlayer(player_);
    // End of media stops the separate sound stream, which the player does not control, before
    // playedToEnd is emitted.
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        if (status == QMediaPlayer::EndOfMedia) {
            stopSound();
            updateControls();
            emit playedToEnd();
        } else if (status == QMediaPlayer::InvalidMedia) {
            showFailure(player_->errorString());
        }
    });
    connect(player_, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& message) { showFailure(message); });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &FeedVideoPlayerViewController::updateControls);
    setView(root);
    updateControls();
}

void FeedVideoPlayerViewController::viewDidLayoutSubviews()
{
    QWidget* root = view();
    const Window* win = window();
    const QMargins insets = win ? win->safeAreaInsets() : QMargins();
    // Example: a 400x800 view with a 34 bottom inset gives bottom 750. The play button spans y 710
    // to 750 at x 16 with width 88. The 4-high progress bar starts at x 120 (16 + 88 + 16) and y
    // 728, centred on the button, and is 264 wide, leaving 16 at the right.
    const int bottom = root->height() - insets.bottom() - 16;
    videoLayer_->setGeometry(root->rect());
    btnClose_->setGeometry(16, insets.top() + 12, kFeedVideoButtonSide, kFeedVideoButtonSide);
    btnPlayPause_->setGeometry(16, bottom - kFeedVideoButtonSide, 88, kFeedVideoButtonSide);
    progressView_->setGeometry(120, bottom - kFeedVideoButtonSide / 2 - 2, root->width() - 136, 4);
    lblError_->setGeometry(32, root->height() / 2 - 60, root->width() - 64, 120);
}

void FeedVideoPlayerViewController::startPlayback()
{
    // Loading the view first makes sure player_ exists before it is used.
    loadViewIfNeeded();
    if (failed_)
        return;
    // No source yet means the video was never fetched; the download's finished handler sets the
    // source and calls back here.
    if (player_->source().isEmpty()) {
        fetchVideo();
        return;
    }
    player_->play();
    playSound();
    progressTimer_.start();
}

void FeedVideoPlayerViewController::playSound()
{
    if (!sound_)
        return;
    // Both start from the picture's position, so they begin together after a pause or a seek.
    sound_->stop();
    // Example: a picture at 2500 ms puts the sound at 2.5 seconds times kSampleRate frames,
    // rounded to the nearest frame.
    const double seconds = double(player_->position()) / 1000.0;
    sound_->setPositionFrames(uint64_t(std::llround(seconds * AudioFileReader::kSampleRate)));
    // A failed start is only logged; the picture keeps playing without sound.
    if (!sound_->start())
        qCWarning(lcFeedVideo) << "The video's sound cannot play: no audio output answers";
}

void FeedVideoPlayerViewController::stopSound()
{
    if (sound_)
        sound_->stop();
}

bool FeedVideoPlayerViewController::isSoundPlaying() const
{
    return sound_ && sound_->isRunning() && !sound_->hasFailed();
}

void FeedVideoPlayerViewController::fetchVideo()
{
    // The QPointer becomes null once the download object is deleted, so a later call can start a
    // new download.
    if (download_)
        return;  // already on its way; it plays when it arrives
    // The player opens only the local copy: opening a web address would block this thread.
    lblError_->setText(Localization::localizedString(QStringLiteral("feed.video.loading")));
    lblError_->show();
    lblError_->raise();
    download_ = new MediaFileDownload(this);
    connect(download_, &MediaFileDownload::finished, this, [this](const QString& localPath) {
        // deleteLater keeps the object valid for the rest of this handler. startPlayback below
        // finds the source set and does not fetch again.
        download_->deleteLater();
        lblError_->hide();
        player_->setSource(QUrl::fromLocalFile(localPath));
        // The slice callback ignores the slices. Opening can fail when no sound track is read, and
        // the video then plays without sound.
        sound_ = FilePlaybackStream::open(localPath, kFeedVideoSoundSliceFrames, [](const AudioSlice&) {});
        if (!sound_)
            qCInfo(lcFeedVideo).noquote() << "The video" << videoUrl_.toString() << "plays without sound (no sound track read)";
        startPlayback();
    });
    connect(download_, &MediaFileDownload::failed, this, [this](const QString& reason) {
        download_->deleteLater();
        showFailure(reason);
    });
    download_->start(videoUrl_);
}

void FeedVideoPlayerViewController::togglePlayback()
{
    if (!player_ || failed_)
        return;
    if (player_->playbackState() == QMediaPlayer::PlayingState) {
        player_->pause();
        stopSound();
        return;
    }
    // After the end, the position is rewound to 0, so play starts over instead of ending at once.
    if (player_->mediaStatus() == QMediaPlayer::EndOfMedia)
        player_->setPosition(0);
    startPlayback();
}

void FeedVideoPlayerViewController::closeButtonAction()
{
    if (download_) {
        // Disconnecting first stops a finished or failed signal from starting playback or showing
        // a failure while the screen closes.
        download_->disconnect(this);
        download_->deleteLater();  // cancels the fetch
    }
    progressTimer_.stop();
    if (player_)
        player_->pause();
    stopSound();
    // Dismissal happens only when this controller was presented; otherwise playback just stops.
    if (presentingViewController())
        dismissViewControllerAnimated(true);
}

void FeedVideoPlayerViewController::showFailure(const QString& reason)
{
    // Only the first failure is shown and logged; later errors, such as errorOccurred after
    // InvalidMedia, return here.
    if (failed_)
        return;
    failed_ = true;
    stopSound();
    qCWarning(lcFeedVideo).noquote() << "The video" << videoUrl_.toString() << "could not be played:" << reason;
    progressTimer_.stop();
    lblError_->setText(Localization::localizedString(QStringLiteral("feed.video.failed")));
    lblError_->show();
    lblError_->raise();
    updateControls();
}

void FeedVideoPlayerViewController::updateControls()
{
    const bool playing = player_ && player_->playbackState() == QMediaPlayer::PlayingState;
    btnPlayPause_->setTitle(Localization::localizedString(playing ? QStringLiteral("feed.video.pause")
                                                                  : QStringLiteral("feed.video.play")));
    btnPlayPause_->setVisible(!failed_);
    progressView_->setVisible(!failed_);
    const qint64 duration = player_ ? player_->duration() : 0;
    // Example: position 30000 ms of a 120000 ms video gives 30000 * 1000 / 120000 = 250. The
    // product is computed in qint64, and an unknown duration of 0 shows 0.
    progressView_->setValue(duration > 0 ? int(player_->position() * kFeedVideoProgressSteps / duration) : 0);
}
