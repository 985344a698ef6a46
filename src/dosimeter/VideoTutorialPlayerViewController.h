#pragma once
#include <QList>
#include <QTimer>
#include <QUrl>

#include "platform/views/ViewController.h"

class ActivityIndicatorView;
class PBStyledButton;
class QMediaPlayer;
class QProgressBar;
class VideoLayerView;

/// The dosimeter's video tutorial, full screen and portrait only. The address comes from the
/// remote configuration ("dosimeterTutorialVideoUrl", "...Notch" for screens whose top inset is
/// above 25 points), else from the settings "DosimeterTutorialVideoURL" and
/// "DosimeterTutorialVideoURLNotch", both empty unless the user sets them. Without an http or
/// https address the tutorial is marked seen ("Dosimeter_Video_Tutorial_Shown") and nothing is
/// shown. The player opens only a complete copy from TutorialVideoCache: while the video is still
/// being fetched the screen is not shown (pendingVideoURL()), and its creator shows it once the
/// copy is kept. A spinner turns until playback really starts, which marks the tutorial as seen;
/// without playback within 5 s the screen closes unmarked.
/// At the end the video dims and close and restart appear; a failure or stall closes it, also in
/// the middle of a transition (it then leaves as soon as the transition has ended) and while
/// another screen is shown over it (it then leaves once that screen has gone). When the
/// remote switch "dosimeterViewCancelable" is on, the close button fades in over 8 s.
/// Closing reports "Dosimeter_Video_UserDidClose" with the progress reached, in steps of 20 %.
/// Main thread only.
class VideoTutorialPlayerViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr int kTimeoutMs = 5000;

    explicit VideoTutorialPlayerViewController(QObject* parent = nullptr);
    ~VideoTutorialPlayerViewController() override;

    /// The address for the key window (the application's): the notched one when its top inset
    /// is above 25 points.
    static QString tutorialVideoURLString();
    /// Every tutorial address configured (settings and remote configuration): the cache keeps
    /// the copies of these.
    static QList<QUrl> configuredVideoURLs();
    /// The progress reported on closing: `percentage` rounded down to a multiple of 20.
    static int reportedPercentage(int percentage) { return (percentage / 20) * 20; }

    void closeButtonAction();
    void restartButtonAction();
    /// True once the screen closed itself, or decided to, before anything played (an unusable
    /// address): a creator that has not presented it yet then leaves it unshown.
    bool isClosed() const { return closed_; }
    /// The address whose video is still being fetched into the cache (empty when the screen has
    /// its video): a creator that has not presented it yet leaves it unshown and tries again
    /// once TutorialVideoCache reports the video ready.
    QUrl pendingVideoURL() const { return pendingVideoURL_; }

    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }
    int preferredStatusBarStyle() const override { return 1; }

    /// Highest whole percentage of the video reached.
    int videoPercentage() const { return videoPercentage_; }
    bool isPlaybackStarted() const { return playbackStarted_; }
    bool isTimeoutPending() const { return timeoutTimer_.isActive(); }
    VideoLayerView* vVideoLayer() const { return vVideoLayer_; }
    QProgressBar* progressView() const { return progressView_; }
    PBStyledButton* btnClose() const { return btnClose_; }
    PBStyledButton* btnRestart() const { return btnRestart_; }
    ActivityIndicatorView* activityIndicatorView() const { return activityIndicatorView_; }
    QMediaPlayer* player() const { return player_; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    void preparePlayer(const QUrl& url);
    void startPlayback();
    void playbackDidStart();
    void updateProgress();
    void playerDidFinishPlaying();
    void playerFailedPlaying();
    void showReplayControls();
    void closeTutorial();
    void dismissWhenSettled();
    void restartVideo();

    QUrl pendingVideoURL_;
    QMediaPlayer* player_ = nullptr;
    VideoLayerView* vVideoLayer_ = nullptr;
    QProgressBar* progressView_ = nullptr;
    PBStyledButton* btnClose_ = nullptr;
    PBStyledButton* btnRestart_ = nullptr;
    ActivityIndicatorView* activityIndicatorView_ = nullptr;
    QTimer timeoutTimer_;
    QTimer progressTimer_;
    int videoPercentage_ = 0;
    bool playbackStarted_ = false;
    bool waitingToPlay_ = false;
    bool closed_ = false;
};
