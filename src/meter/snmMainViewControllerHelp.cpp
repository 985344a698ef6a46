// The main screen's help overlays, the user-type panel and the light-scheme dialogs.
#include <QHash>
#include <QRegularExpression>

#include "services/RemoteFeatureFlags.h"
#include "services/snmEventTracer.h"
#include "shell/hmShowRating.h"
#include "engine/fft/MathParams.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/MainScreenState.h"
#include "meter/MainScreenView.h"
#include "meter/snmMainViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/MainQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/TapGestureRecognizer.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "platform/views/Window.h"
#include "ui/Fonts.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {
// For this key and the next, only presence counts: any stored value marks that help as shown.
const QString kHelpWasShown = QStringLiteral("helpWasShown");
const QString kLatestUpdatesHelp = QStringLiteral("showLatestUpdatesHelp");
// Written once by showFullHelp with whether help had been shown at that moment;
// showChooseThemeDialog reads it.
const QString kUsedBeforeThemes = QStringLiteral("kUserWasUsingAppBeforeThemes");
const QString kColorSchemeKey = QStringLiteral("kColorSchemeKey");
// Wait between applying the white scheme and asking whether to keep it.
constexpr int kThemeQuestionDelayMs = 2000;

/// "{{x, y}, {width, height}}" -> the rectangle; an empty one when the text does not read.
QRect rectFromString(const QString& text)
{
    // Accepts four numbers in the nested-brace form with any spacing. "{{10, 20}, {300, 44}}"
    // gives QRect(10, 20, 300, 44); anything else, such as the empty text of a missing key, gives
    // an empty rectangle.
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*\{\s*\{\s*([-0-9.eE]+)\s*,\s*([-0-9.eE]+)\s*\}\s*,\s*\{\s*([-0-9.eE]+)\s*,\s*([-0-9.eE]+)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    return QRectF(match.captured(1).toDouble(), match.captured(2).toDouble(), match.captured(3).toDouble(),
                  match.captured(4).toDouble())
        .toRect();
}

Qt::Alignment alignmentFor(int align)
{
    // 1 centres, 2 aligns right, and any other value aligns left, including the 0 used when a step
    // has no "align".
    switch (align) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

/// Fades the dimming view's black to `alpha` over `seconds`.
void fadeDimming(QWidget* dimming, double alpha, double seconds)
{
    // The fade starts from the current alpha, so it can take over from a partly dimmed view.
    const QColor from = dimming->palette().color(QPalette::Window);
    ViewPropertyAnimator::animate(
        seconds, 0, TimingCurve::easeOut(),
        [dimming, from, alpha](ViewPropertyAnimator& animator) {
            animator.addAnimation(
                [dimming, from, alpha](double progress) {
                    QPalette palette = dimming->palette();
                    // Linear blend of the two alphas: from 0 to 0.85 at progress 0.5 gives 0.425,
                    // drawn as alpha 108 of 255.
                    palette.setColor(QPalette::Window, QColor(0, 0, 0, int(255 * (from.alphaF() + (alpha - from.alphaF()) * progress))));
                    dimming->setPalette(palette);
                },
                dimming);
        });
}

QWidget* makeDimmingView(QWidget* host)
{
    auto* dimming = new QWidget(host);
    // Autofill makes the palette's window colour paint the background. The view starts
    // transparent, covers the host and is not yet shown.
    dimming->setAutoFillBackground(true);
    QPalette palette = dimming->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    dimming->setPalette(palette);
    dimming->setGeometry(host->rect());
    return dimming;
}

void removeDimming(QWidget* dimming)
{
    // Tolerates null, so callers can pass a view that is already gone.
    if (!dimming)
        return;
    ViewTools::removeFromSuperview(dimming);
    dimming->deleteLater();
}
}  // namespace

// ---- Help sequence -----------------------------------------------------------------------------

bool snmMainViewController::showFullHelp()
{
    UserDefaults& store = UserDefaults::standard();
    // The first call, and only the first, records whether help had been shown; this method itself
    // never marks help as shown.
    const bool helpWasShown = store.objectForKey(kHelpWasShown).isValid();
    if (!store.objectForKey(kUsedBeforeThemes).isValid()) {
        store.setBool(helpWasShown, kUsedBeforeThemes);
        store.synchronize();
    }
    // True only after the main screen has appeared and while the help key is still absent.
    return MainScreenState::shared().mainScreenAppeared && !helpWasShown;
}

bool snmMainViewController::showLatestUpdatesHelp()
{
    return MainScreenState::shared().mainScreenAppeared && !UserDefaults::standard().objectForKey(kLatestUpdatesHelp).isValid();
}

void snmMainViewController::showHelpWithParams(const QVariantMap& step)
{
    // Marked running before the step is built; closeHelp clears the flag after the last step.
    MainScreenState::shared().helpSequenceRunning = true;
    // A step without "objectID" gives a null control, so only the text is shown; rectangle keys
    // that do not read give empty frames.
    showHelpForControl(step.value(QStringLiteral("objectID")).value<QWidget*>(), step.value(QStringLiteral("helpText")).toString(),
                       rectFromString(step.value(QStringLiteral("rect")).toString()),
                       rectFromString(step.value(QStringLiteral("controlRect")).toString()),
                       step.value(QStringLiteral("align"), 0).toInt());
}

void snmMainViewController::showHelpForControl(QWidget* control, const QString& text, const QRect& textFrame,
                                               const QRect& controlRect, int textAlign)
{
    MainScreenState& state = MainScreenState::shared();
    QWidget* host = view();
    QWidget* dimming = makeDimmingView(host);
    state.dimmingView = dimming;
    // A tap anywhere on the dimming view ends this step through closeHelp.
    connect(new TapGestureRecognizer(dimming), &GestureRecognizer::action, this, &snmMainViewController::closeHelp);

    auto* label = new Label(dimming);
    label->setNumberOfLines(0);
    label->setFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 17));
    label->setTextColor(QColor(Qt::white));
    label->setTextAlignment(alignmentFor(textAlign));
    label->setText(text);
    label->setGeometry(textFrame);

    // The spectrum gets no snapshot. It is shown live instead, and the stop/start button is raised
    // after the dimming view was.
    const bool pointsAtSpectrum = control == &snmSpectrum::sharedInstance();
    if (control && !pointsAtSpectrum) {
        auto* picture = new ImageView(dimming);
        // grab() takes a still picture of the control at this moment, placed at controlRect over
        // the dimming.
        picture->setImage(control->grab());
        picture->setGeometry(controlRect);
    }
    dimming->show();
    dimming->raise();
    if (pointsAtSpectrum) {
        state.recordStartDate = MainScreenState::now();
        state.helpStepShowsSpectrum = true;
        scene()->btnStopStart->raise();
        showSpectrum();
    }
    // Fades to 85% black over 0.7 s.
    fadeDimming(dimming, 0.85, 0.7);
}

void snmMainViewController::closeHelp()
{
    QPointer<QWidget> dimming = MainScreenState::shared().dimmingView;
    // With no dimming view there is no step to close, so the sequence does not advance.
    if (!dimming)
        return;
    QPointer<snmMainViewController> self(this);
    ViewPropertyAnimator::animate(
        0.33, 0, TimingCurve::easeOut(), [dimming](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(dimming, 0); },
        [self, dimming](bool) {
            removeDimming(dimming);
            MainScreenState& state = MainScreenState::shared();
            // The index lives in the shared state and advances even when the screen has gone,
            // although no further step is shown then.
            ++state.helpStepIndex;
            if (!self)
                return;
            // Shows the next step. After the last one, the sequence is marked over, the record
            // start date is reset and the user-type panel is offered.
            if (state.helpStepIndex < state.helpSteps.size()) {
                self->showHelpWithParams(state.helpSteps.at(state.helpStepIndex));
            } else {
                state.helpSequenceRunning = false;
                state.recordStartDate = MainScreenState::now();
                self->showSegmentationControl();
            }
        });
}

// ---- User-type panel ---------------------------------------------------------------------------

void snmMainViewController::showSegmentationControl()
{
    if (!needToShowSegmentationControl())
        return;
    MainScreenState& state = MainScreenState::shared();
    state.userTypeMenuShown = true;
    // Any dimming left by the help is removed before a new one is made; this one lets touches pass
    // through to the views beneath.
    removeDimming(state.dimmingView);
    QWidget* host = view();
    QWidget* dimming = makeDimmingView(host);
    dimming->setAttribute(Qt::WA_TransparentForMouseEvents);
    state.dimmingView = dimming;
    dimming->show();
    dimming->raise();
    fadeDimming(dimming, 0.65, 0.7);
    bottomMenu_ = new BottomMenuView(host->rect(), host);
    bottomMenu_->setDelegate(this);
    bottomMenu_->show();
    bottomMenu_->raise();
    bottomMenu_->showView();
}

void snmMainViewController::userClickButtonWithId(int buttonId)
{
    MainScreenState& state = MainScreenState::shared();
    state.recordStartDate = MainScreenState::now();
    state.userTypeMenuShown = false;
    // Button ids map to the segment names that are sent as a user property and saved under
    // "Segment". The close button records "Unknown", and an id missing from the table saves
    // nothing.
    static const QHash<int, QString> segments = {{0, QStringLiteral("Curiosity")},
                                                 {1, QStringLiteral("Professionals")},
                                                 {2, QStringLiteral("Legacy")},
                                                 {3, QStringLiteral("Health")},
                                                 {BottomMenuView::kCloseButtonId, QStringLiteral("Unknown")}};
    UserDefaults& store = UserDefaults::standard();
    if (segments.contains(buttonId)) {
        const QString segment = segments.value(buttonId);
        snmEventTracer::sendUserProperty(segment, QStringLiteral("Segment"));
        store.setString(segment, QStringLiteral("Segment"));
        store.synchronize();
    }
    // Both the stored spectrum type and the live shared spectrum are changed here. The live one
    // gets MathParams::Rectangle with the FFT size stored under "OCTAVE_FFT_SIZE".
    if (buttonId == 1) {
        // Professionals start on octave bars.
        store.setString(QStringLiteral("octave"), QStringLiteral("CURRENT_TYPE"));
        store.synchronize();
        snmSpectrum& spectrum = snmSpectrum::sharedInstance();
        spectrum.setHoldMinimus(false);
        spectrum.setNeedFill(true);
        spectrum.setGraphMode();
        spectrum.setMathParams(MathParams{MathParams::Rectangle, int32_t(store.integerForKey(QStringLiteral("OCTAVE_FFT_SIZE")))});
        spectrum.setGraphType(1);
        spectrum.setScaleType(2);
    }
    QPointer<QWidget> dimming = state.dimmingView;
    if (dimming) {
        // The panel's dimming fades out over 0.44 s after a 1 s delay and is then removed.
        ViewPropertyAnimator::animate(
            0.44, 1.0, TimingCurve::easeOut(), [dimming](ViewPropertyAnimator& animator) { animator.addAlphaAnimation(dimming, 0); },
            [dimming](bool) { removeDimming(dimming); });
    }
}

// ---- Light-scheme dialogs ----------------------------------------------------------------------

void snmMainViewController::showChooseThemeDialog()
{
    const UserDefaults& store = UserDefaults::standard();
    const QVariant usedBefore = store.objectForKey(kUsedBeforeThemes);
    // Offered only when all three hold: help was already recorded as shown at the first
    // showFullHelp call, no colour scheme is stored yet, and the remote flag asks for the dialog.
    if (!usedBefore.isValid() || !store.boolForKey(kUsedBeforeThemes) || !store.stringForKey(kColorSchemeKey).isEmpty() ||
        !RemoteFeatureFlags::getNeedToShowNewThemeDialog())
        return;
    QPointer<snmMainViewController> self(this);
    // Deferred to the main queue; by then the screen or the key window's root may be gone, and
    // then nothing is shown.
    MainQueue::async([self] {
        Window* window = Window::keyWindow();
        ViewController* root = window ? window->rootViewController() : nullptr;
        if (!self || !root)
            return;
        auto* alert = new AlertController(Localization::localizedString(QStringLiteral("whiteTheme")),
                                          Localization::localizedString(QStringLiteral("whiteThemeAdded")),
                                          AlertController::Style::Alert);
        alert->addAction({Localization::localizedString(QStringLiteral("yesWhiteTheme")), AlertAction::Style::Default,
                          [self](const AlertAction&) {
                              // The white scheme is applied even if the screen is gone. Otherwise
                              // the screen dismisses whatever it presents, and 2 s later the
                              // keep-or-revert question follows.
                              PBAppearance::appearance().setSchemeWithId(QStringLiteral("whiteScheme"));
                              if (!self)
                                  return;
                              self->dismissPresentedScreen();
                              MainQueue::after(kThemeQuestionDelayMs, [self] {
                                  if (self)
                                      self->showBackToDefaultThemeDialog();
                              });
                          }});
        alert->addAction({Localization::localizedString(QStringLiteral("noWhiteTheme")), AlertAction::Style::Cancel,
                          [self](const AlertAction&) {
                              if (self)
                                  self->dismissPresentedScreen();
                          }});
        root->presentViewController(alert, true);
    });
}

void snmMainViewController::showBackToDefaultThemeDialog()
{
    Window* window = Window::keyWindow();
    ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root)
        return;
    QPointer<snmMainViewController> self(this);
    // Asks for a rating only when the remote flag allows, after either choice.
    auto askForRating = [] {
        if (RemoteFeatureFlags::showRatingAfterBlackOrWhite())
            hmShowRating::showRatingDialogForKey(QStringLiteral("colorSchemeDialog"), 1);
    };
    auto* alert = new AlertController(Localization::localizedString(QStringLiteral("whiteTheme")),
                                      Localization::localizedString(QStringLiteral("saveWhiteThemeQuestion")),
                                      AlertController::Style::Alert);
    alert->addAction({Localization::localizedString(QStringLiteral("iWantWhite")), AlertAction::Style::Default,
                      [self, askForRating](const AlertAction&) {
                          // Either choice calls stopStartMeasurements first, but only while the
                          // screen still exists.
                          if (self)
                              self->stopStartMeasurements();
                          PBAppearance::setupWhiteTheme();
                          askForRating();
                          snmEventTracer::addEvent(QStringLiteral("switchToWhiteInDialog"));
                      }});
    alert->addAction({Localization::localizedString(QStringLiteral("iWantBlack")), AlertAction::Style::Default,
                      [self, askForRating](const AlertAction&) {
                          if (self)
                              self->stopStartMeasurements();
                          PBAppearance::setupDarkTheme();
                          if (self)
                              self->dismissPresentedScreen();
                          askForRating();
                          snmEventTracer::addEvent(QStringLiteral("switchBackToBlackInDialog"));
                      }});
    root->presentViewController(alert, true);
}

void snmMainViewController::dismissPresentedScreen()
{
    // Only what the screen presents: with nothing presented the platform would dismiss the
    // screen's own stack.
    if (presentedViewController())
        dismissViewControllerAnimated(true);
}
