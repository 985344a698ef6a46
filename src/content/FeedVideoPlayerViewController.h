#pragma once
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "platform/views/ViewController.h"

class FilePlaybackStream;
class Label;
class MediaFileDownload;
class PBStyledButton;
class QMediaPlayer;
class QProgressBar;
class VideoLayerView;

/// The player of a feed video: full screen on black, the picture fitted, with its sound on the
/// default output (through the application's own playback stream, FilePlaybackStream: Qt
/// Multimedia's sound output crashes when the audio server goes away), a close button, a play/pause button and the progress. startPlayback() (the
/// feed calls it once the screen is presented) first fetches the video into a local copy
/// (MediaFileDownload; the screen says it is loading), so a slow server never holds the window,
/// then plays it. The end of the video is announced with playedToEnd(); a video that cannot be
/// fetched or played says so on the screen and stays until closed.
/// Main thread only.
class FeedVideoPlayerViewController : public ViewController {
    Q_OBJECT
public:
    explicit FeedVideoPlayerViewController(const QUrl& videoUrl, QObject* parent = nullptr);
    ~FeedVideoPlayerViewController() override;

    QUrl videoUrl() const { return videoUrl_; }
    void startPlayback();
    void togglePlayback();
    void closeButtonAction();

    bool hasFailed() const { return failed_; }
    /// True while the video's sound track plays.
    bool isSoundPlaying() const;
    QMediaPlayer* player() const { return player_; }
    VideoLayerView* videoLayer() const { return videoLayer_; }
    PBStyledButton* btnClose() const { return btnClose_; }
    PBStyledButton* btnPlayPause() const { return btnPlayPause_; }
    Label* lblError() const { return lblError_; }

    int preferredStatusBarStyle() const override { return 1; }

signals:
    /// The video played to its end.
    void playedToEnd();

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void fetchVideo();
    void playSound();
    void stopSound();
    void showFailure(const QString& reason);
    void updateControls();

    QUrl videoUrl_;
    QPointer<MediaFileDownload> download_;
    QMediaPlayer* player_ = nullptr;
    std::unique_ptr<FilePlaybackStream> sound_;
    VideoLayerView* videoLayer_ = nullptr;
    PBStyledButton* btnClose_ = nullptr;
    PBStyledButton* btnPlayPause_ = nullptr;
    QProgressBar* progressView_ = nullptr;
    Label* lblError_ = nullptr;
    QTimer progressTimer_;
    bool failed_ = false;
};
