/*
 * Runs the dosimeter's video tutorial screen. viewDidLoad checks the address, then either hands it
 * to TutorialVideoCache and stays idle (pendingVideoURL) or plays the kept local copy. A
 * QMediaPlayer feeds a VideoLayerView. The first frame seen while playing counts as the start: it
 * stops the timeout and the spinner and marks the tutorial seen. A one-second timer drives the
 * progress bar and the highest percentage reached. Every exit (close button, timeout, failure,
 * unusable address) goes through closeTutorial, which runs once, reports progress and dismisses as
 * soon as no transition or covering screen is in the way.
 */
#include "dosimeter/VideoTutorialPlayerViewController.h"

#include <QLoggingCategory>
#include <QMediaPlayer>
#include <QPointer>
#include <QProgressBar>
#include <QTimer>

#include <cmath>

#include "dosimeter/TutorialVideoCache.h"
#include "platform/views/KeyboardActivation.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/VideoLayerView.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/TransitionContext.h"
#include "platform/views/TransitionCoordinator.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "ui/Fonts.h"
#include "ui/ImageAssets.h"
#include "ui/PBStyledButton.h"
#include "ui/RefreshColorScheme.h"
#include "ui/View.h"

Q_LOGGING_CATEGORY(lcTutorial, "sonarium.dosimeter.tutorial")

namespace {

constexpr auto kVideoURLKey = "DosimeterTutorialVideoURL";
constexpr auto kNotchedVideoURLKey = "DosimeterTutorialVideoURLNotch";
const QString kShownKey = QStringLiteral("Dosimeter_Video_Tutorial_Shown");
// The bar counts in thousandths, so a ratio of 0.4567 shows as 456.
constexpr int kProgressSteps = 1000;
// A key window whose top safe-area inset is above this counts as notched and gets the notched
// address.
constexpr double kNotchedTopInset = 25;

// Called for an unusable address and from playbackDidStart. A timeout or failure before the first
// frame never reaches it, so the tutorial stays unseen.
void markShown()
{
    UserDefaults& store = UserDefaults::standard();
    store.setBool(true, kShownKey);
    store.synchronize();
}

}  // namespace

VideoTutorialPlayerViewController::VideoTutorialPlayerViewController(QObject* parent) : ViewController(parent)
{
    // It is started only when a local copy is played, and it is stopped by the first frame or by
    // closing. If neither happens it fires once and closes the screen.
    timeoutTimer_.setSingleShot(true);
    timeoutTimer_.setInterval(kTimeoutMs);
    connect(&timeoutTimer_, &QTimer::timeout, this, [this] {
        qCInfo(lcTutorial) << "The tutorial video did not start within" << kTimeoutMs / 1000 << "s; closing it";
        closeButtonAction();
    });
    // Polls the player once a second. It is started in preparePlayer and stopped in closeTutorial.
    progressTimer_.setInterval(1000);
    connect(&progressTimer_, &QTimer::timeout, this, &VideoTutorialPlayerViewController::updateProgress);
}

VideoTutorialPlayerViewController::~VideoTutorialPlayerViewController()
{
    // The player is a child of this object and is destroyed after this body runs, so its signals
    // are cut before they can reach lambdas that use members being torn down.
    if (player_)
        player_->disconnect(this);
}

QString VideoTutorialPlayerViewController::tutorialVideoURLString()
{
    // The remote configuration wins over the settings. The settings value is trimmed; the remote
    // one is returned as given.
    const Window* window = Window::keyWindow();
    const bool notched = window && window->safeAreaInsets().top() > kNotchedTopInset;
    const QString remote = RemoteFeatureFlags::dosimeterTutorialVideoUrl(notched);
    if (!remote.isEmpty())
        return remote;
    return UserDefaults::standard().stringForKey(QString::fromLatin1(notched ? kNotchedVideoURLKey : kVideoURLKey)).trimmed();
}

QList<QUrl> VideoTutorialPlayerViewController::configuredVideoURLs()
{
    QList<QUrl> urls;
    // Settings addresses come first, then both remote ones. Invalid or empty entries are skipped
    // and duplicates are kept, so the list holds 0 to 4 addresses.
    for (const char* key : {kVideoURLKey, kNotchedVideoURLKey}) {
        const QUrl url(UserDefaults::standard().stringForKey(QString::fromLatin1(key)).trimmed());
        if (url.isValid() && !url.isEmpty())
            urls << url;
    }
    for (bool notched : {false, true}) {
        const QUrl url(RemoteFeatureFlags::dosimeterTutorialVideoUrl(notched));
        if (url.isValid() && !url.isEmpty())
            urls << url;
    }
    return urls;
}

void VideoTutorialPlayerViewController::loadView()
{
    auto* root = new View();
    RefreshColorScheme::setBackgroundColor(root, QColor(Qt::black));
    // Children created later stack above earlier ones, so the video layer comes first and the bar,
    // buttons and spinner draw over it.
    vVideoLayer_ = new VideoLayerView(root);
    progressView_ = new QProgressBar(root);
    progressView_->setRange(0, kProgressSteps);
    progressView_->setTextVisible(false);
    progressView_->setStyleSheet(QStringLiteral("QProgressBar { background: rgba(255,255,255,50); border: none; border-radius: 2px; }"
                                                "QProgressBar::chunk { background: #E13D4B; border-radius: 2px; }"));
    btnClose_ = new PBStyledButton(root);
    btnRestart_ = new PBStyledButton(root);
    for (PBStyledButton* button : {btnClose_, btnRestart_}) {
        button->setRound(true);
        button->setBackgroundColor(QColor(0, 0, 0, 120));
        button->setBorderWidth(1);
        button->setBorderColor(QColor(255, 255, 255, 120));
        button->setTintColor(QColor(Qt::white));
    }
    btnClose_->setImage(ImageAssets::imageNamed(QStringLiteral("tutorialClose"), QSizeF(18, 18)));
    btnRestart_->setImage(ImageAssets::imageNamed(QStringLiteral("tutorialRestart"), QSizeF(28, 28)));
    btnClose_->setAccessibleName(Localization::localizedString(QStringLiteral("help.close")));
    btnRestart_->setAccessibleName(Localization::localizedString(QStringLiteral("dosimeter.tutorial.restart")));
    connect(btnClose_, &QAbstractButton::clicked, this, &VideoTutorialPlayerViewController::closeButtonAction);
    KeyboardActivation::closeOnEscape(btnClose_);
    connect(btnRestart_, &QAbstractButton::clicked, this, &VideoTutorialPlayerViewController::restartButtonAction);
    activityIndicatorView_ = new ActivityIndicatorView(root);
    setView(root);
}

void VideoTutorialPlayerViewController::viewDidLayoutSubviews()
{
    QWidget* root = view();
    const Window* win = window();
    // Without a window the insets are zero, and the controls sit at the plain edges.
    const QMargins insets = win ? win->safeAreaInsets() : QMargins();
    vVideoLayer_->setGeometry(root->rect());
    // The bar is 4 points high, 24 in from each side and 24 above the bottom inset; in a 390-wide
    // view it is 342 wide.
    progressView_->setGeometry(24, root->height() - insets.bottom() - 24, root->width() - 48, 4);
    btnClose_->setGeometry(root->width() - 16 - 40, insets.top() + 12, 40, 40);
    // The restart button (72 points) and the spinner (44 points) are both centred over the video.
    btnRestart_->setGeometry((root->width() - 72) / 2, (root->height() - 72) / 2, 72, 72);
    activityIndicatorView_->setGeometry((root->width() - 44) / 2, (root->height() - 44) / 2, 44, 44);
}

void VideoTutorialPlayerViewController::viewDidLoad()
{
    const QString address = tutorialVideoURLString();
    const QUrl url(address, QUrl::StrictMode);
    // StrictMode makes a malformed address invalid. An empty address is invalid too, so it takes
    // this path and is logged at info level.
    if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        if (address.isEmpty())
            qCInfo(lcTutorial) << "No tutorial video address is set; the tutorial is skipped";
        else
            qCWarning(lcTutorial).noquote() << "The tutorial video address is not a web address:" << address;
        snmEventTracer::addEvent(QStringLiteral("Dosimeter_Video_Did_fail_url"));
        // The tutorial is marked seen so it is not offered again. Setting closed_ lets isClosed()
        // tell a creator not to present it.
        markShown();
        closeTutorial();
        return;
    }
    TutorialVideoCache& cache = TutorialVideoCache::shared();
    const QString copy = cache.copyOf(url);
    if (copy.isEmpty()) {
        // Nothing to show yet: the video comes in the background, for as long as its server needs.
        pendingVideoURL_ = url;
        // This screen does not wait for the download; the cache also keeps the copies of every
        // configured address while it trims.
        cache.fetch(url, configuredVideoURLs());
        return;
    }
    // The timeout runs only when a local copy exists, so a slow download never closes the screen.
    // Both buttons start hidden until the end or the cancelable fade.
    timeoutTimer_.start();
    ViewTools::setAlpha(btnClose_, 0);
    ViewTools::setAlpha(btnRestart_, 0);
    preparePlayer(QUrl::fromLocalFile(copy));
    startPlayback();
}

void VideoTutorialPlayerViewController::preparePlayer(const QUrl& url)
{
    // The player is parented to this controller; its only caller is viewDidLoad, so it is made
    // once.
    player_ = new QMediaPlayer(this);
    player_->setSource(url);
    vVideoLayer_->setPlayer(player_);
    // Playback has really started once a picture arrives while playing.
    connect(vVideoLayer_, &VideoLayerView::frameShown, this, [this] {
        // A frame can also arrive while paused or after the start. Only one that arrives while
        // waiting and playing counts as the start.
        if (waitingToPlay_ && player_->playbackState() == QMediaPlayer::PlayingState)
            playbackDidStart();
    });
    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        // The end of media shows the replay controls; a stalled or invalid medium is handled like
        // a player error.
        if (status == QMediaPlayer::EndOfMedia)
            playerDidFinishPlaying();
        else if (status == QMediaPlayer::StalledMedia || status == QMediaPlayer::InvalidMedia)
            playerFailedPlaying();
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString& message) {
        qCWarning(lcTutorial).noquote() << "The tutorial video failed:" << message;
        playerFailedPlaying();
    });
    progressTimer_.start();
}

void VideoTutorialPlayerViewController::startPlayback()
{
    ViewTools::setAlpha(vVideoLayer_, 1);
    ViewTools::setAlpha(btnRestart_, 0);
    // waitingToPlay_ is set only before the first start, so a restart never runs playbackDidStart
    // again.
    if (!playbackStarted_)
        waitingToPlay_ = true;
    player_->play();
}

void VideoTutorialPlayerViewController::playbackDidStart()
{
    waitingToPlay_ = false;
    playbackStarted_ = true;
    timeoutTimer_.stop();
    activityIndicatorView_->stopAnimating();
    markShown();
}

void VideoTutorialPlayerViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // closed_ may already be set by an unusable address or an early failure. Dismissal waits one
    // event-loop turn so the presentation can finish first.
    if (closed_) {
        // Closed while it was being presented: leave once the presentation has finished.
        QTimer::singleShot(0, this, &VideoTutorialPlayerViewController::dismissWhenSettled);
        return;
    }
    // The spinner turns only until the first frame.
    if (!playbackStarted_)
        activityIndicatorView_->startAnimating();
    snmEventTracer::addEvent(QStringLiteral("Dosimeter_Video_DidAppear"));
    if (RemoteFeatureFlags::dosimeterTutorialIsCancelable()) {
        QPointer<PBStyledButton> close = btnClose_;
        // The close button fades from 0 to 1 over 8 s. The QPointer skips it if the button is gone
        // when the block runs.
        ViewPropertyAnimator::animate(8.0, 0, TimingCurve::easeInOut(), [close](ViewPropertyAnimator& animator) {
            if (close)
                animator.addAlphaAnimation(close, 1);
        });
    }
}

void VideoTutorialPlayerViewController::updateProgress()
{
    if (!player_)
        return;
    // Duration and position are in milliseconds. An unknown or zero duration gives an infinite or
    // NaN ratio, and the bar is left as it is. At 45 s of 60 s the ratio is 0.75, the percentage
    // 75 and the bar 750.
    const double duration = double(player_->duration()) / 1000.0;
    const double ratio = double(player_->position()) / 1000.0 / duration;
    if (!std::isfinite(ratio) || duration <= 0)
        return;
    videoPercentage_ = std::max(videoPercentage_, int(std::trunc(ratio * 100)));
    // At or past the end the bar resets to 0. videoPercentage_ keeps its maximum, so a restart
    // never lowers it.
    progressView_->setValue(ratio >= 1 ? 0 : int(ratio * kProgressSteps));
}

void VideoTutorialPlayerViewController::playerDidFinishPlaying()
{
    updateProgress();
    // Forced to 100 so a finished video reports 100 even when the last reading fell just short of
    // the end.
    videoPercentage_ = 100;
    showReplayControls();
}

void VideoTutorialPlayerViewController::showReplayControls()
{
    QPointer<VideoTutorialPlayerViewController> self(this);
    // The animation block may run after this controller is gone, hence the QPointer. The video
    // dims to 0.6 behind the controls.
    ViewPropertyAnimator::animate(0.33, 0, TimingCurve::easeInOut(), [self](ViewPropertyAnimator& animator) {
        if (!self)
            return;
        animator.addAlphaAnimation(self->btnClose_, 1);
        animator.addAlphaAnimation(self->btnRestart_, 1);
        animator.addAlphaAnimation(self->vVideoLayer_, 0.6);
    });
}

void VideoTutorialPlayerViewController::playerFailedPlaying()
{
    // Failures take the button's path, so they report the same close event with the progress
    // reached.
    closeButtonAction();
}

void VideoTutorialPlayerViewController::closeButtonAction()
{
    closeTutorial();
}

void VideoTutorialPlayerViewController::closeTutorial()
{
    // Closing runs once: the timeout, a failure and the button may all fire, but the event is
    // reported only the first time.
    if (closed_)
        return;
    closed_ = true;
    timeoutTimer_.stop();
    progressTimer_.stop();
    if (player_)
        player_->pause();
    snmEventTracer::addAmplitudeEvent(QStringLiteral("Dosimeter_Video_UserDidClose"),
                                      {{QStringLiteral("video_progress_percentage"), reportedPercentage(videoPercentage_)}});
    dismissWhenSettled();
}

void VideoTutorialPlayerViewController::dismissWhenSettled()
{
    // Every retry re-enters here, and these checks end the loop once the screen is leaving or is
    // no longer presented.
    if (!closed_ || !presentingViewController() || isBeingDismissed())
        return;
    // A dismissal is refused while a transition runs (this screen's own presentation, or one
    // above it), so a tutorial that fails that early leaves once the transition has ended.
    QPointer<VideoTutorialPlayerViewController> self(this);
    // retry waits one event-loop turn and holds only a QPointer, so a controller destroyed in the
    // meantime is not touched.
    const auto retry = [self] {
        QTimer::singleShot(0, self, [self] {
            if (self)
                self->dismissWhenSettled();
        });
    };
    if (TransitionCoordinator* running = transitionCoordinator()) {
        // If the completion cannot be attached to the running transition, the call is retried on
        // the next turn instead.
        if (!running->animateAlongsideTransition({}, [retry](const TransitionContext&) { retry(); }))
            retry();
        return;
    }
    if (isBeingPresented())
        return;  // presented without a coordinator yet: viewDidAppear tries again
    if (ViewController* above = presentedViewController()) {
        // A dismissal asked for here would close the screen shown over the tutorial instead,
        // and leave the tutorial black under it: the tutorial leaves once that screen has gone.
        connect(above, &QObject::destroyed, this, &VideoTutorialPlayerViewController::dismissWhenSettled,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
        return;
    }
    dismissViewControllerAnimated(true);
}

void VideoTutorialPlayerViewController::restartButtonAction()
{
    restartVideo();
}

void VideoTutorialPlayerViewController::restartVideo()
{
    // There is no player when the address was unusable or the video was still being fetched.
    if (!player_)
        return;
    // Rewinds, then startPlayback shows the video at full opacity again and hides the restart
    // button.
    player_->setPosition(0);
    startPlayback();
    snmEventTracer::addEvent(QStringLiteral("Dosimeter_Video_UserDidRestart"));
}
