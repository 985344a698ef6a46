// The main screens at phone and tablet sizes, both ways round: every label's text fits, every
// settings section is there, the strip spans the width; turns bring a screen of the window's
// shape; and every alert shows its way out in the same place.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <vector>

#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "meter/MainScreenFixture.h"
#include "onboarding/UniversalMainViewAnimator.h"
#include "platform/views/Transitioning.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenView.h"
#include "meter/SpectrumStripSeparator.h"
#include "platform/device/DeviceOrientation.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/AlertController.h"
#include "platform/views/SafariViewController.h"
#include "platform/views/TableView.h"
#include "records/RecordNameAlert.h"
#include "shell/InAppBrowser.h"
#include "shell/DeviceMotionManager.h"
#include "shell/DeviceRotationMenu.h"
#include "shell/FeedbackPrompt.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmRealSettingsViewController.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

/// `text` on one line, for a failure message.
QString oneLineText(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

/// "text (class)" for every visible label under `root` whose text does not fit it.
QStringList clippedLabelTexts(QWidget* root)
{
    // Collects one entry per clipped label, so comparing the result with an empty list makes a
    // failure print every offender at once rather than only the first.
    QStringList clipped;
    // findChildren searches recursively, so labels nested at any depth under `root` are checked;
    // `root` itself is not among the results.
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Hidden and zero-width widgets are skipped because nothing of them is shown, so their
        // text cannot be clipped.
        if (!widget->isVisible() || widget->width() <= 0)
            continue;
        // Label is tried first, so a Label is measured with its own text measurement and never
        // reaches the QLabel branch below.
        if (auto* label = qobject_cast<Label*>(widget)) {
            if (label->text().trimmed().isEmpty())
                continue;
            // A one-line label is measured in effectively unbounded room, which gives its natural
            // width; a multi-line label is measured at its own width, so the text wraps and only
            // the height can overflow.
            const bool oneLine = label->numberOfLines() == 1;
            const QSizeF needed = label->measureText(label->attributedText(), QFont(),
                                                     oneLine ? QSizeF(1e6, 1e6) : QSizeF(label->width(), 1e6));
            // A label that shrinks its text without limit always fits; one with a limit fits
            // while the text at that scale does.
            const double scale = label->adjustsFontSizeToFitWidth() ? label->minimumScaleFactor() : 1.0;
            // Both checks allow one pixel for rounding. For example, text needing 120 px with a
            // minimum scale of 0.5 counts as 60 px and fits a 70 px label; without font shrinking
            // the scale is 1.0, and 120 > 71 is reported as clipped.
            const bool fits = oneLine ? needed.width() * scale <= label->width() + 1 : needed.height() * scale <= label->height() + 1;
            if (!fits)
                clipped.append(QStringLiteral("%1 (%2)").arg(oneLineText(label->text()), QString::fromLatin1(label->metaObject()->className())));
        } else if (auto* plain = qobject_cast<QLabel*>(widget)) {
            // Rich text is skipped because the plain-text metrics used below would not measure its
            // markup correctly.
            if (plain->text().trimmed().isEmpty() || plain->textFormat() == Qt::RichText)
                continue;
            // A label that does not wrap still breaks its text at each line break.
            const QRect room = plain->contentsRect();
            // The alignment flags carry no word-wrap flag, so the text breaks only at its own line
            // breaks; the box is as wide as the longest line and as tall as all the lines
            // together.
            const QSize needed = plain->fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), int(plain->alignment()), plain->text()).size();
            // A wrapping label is judged by the height it asks for at its current width; a
            // non-wrapping one must fit inside contentsRect, which excludes margins and frame.
            const bool fits = plain->wordWrap() ? plain->heightForWidth(plain->width()) <= plain->height() + 1
                                                : needed.width() <= room.width() + 1 && needed.height() <= room.height() + 1;
            if (!fits)
                clipped.append(QStringLiteral("%1 (QLabel)").arg(oneLineText(plain->text())));
        }
    }
    // An empty list means every visible, non-empty label under `root` fits its text.
    return clipped;
}

// One window case: `portrait` is always given upright, and `landscape` says whether the device is
// turned after the window has been sized.
struct WindowSize {
    const char* name;
    QSize portrait;  // the device held upright
    bool landscape;
};

// Each device appears both ways round. The landscape entries are expected to end with the
// transposed size, so phone-landscape settles at 844x390.
const WindowSize kLayoutSizes[] = {
    {"phone", {390, 844}, false},
    {"phone-landscape", {390, 844}, true},
    {"tablet", {834, 1194}, false},
    {"tablet-landscape", {834, 1194}, true},
};

class LayoutSizes : public MainScreenFixture {
protected:
    // The navigation stack of the main screen; pushed screens raise its count to 2, and the meter
    // alone leaves it at 1.
    NavigationController* stack() const { return screen->navigationController(); }
    // Shown only while the window is landscape, as holdAs waits for; it hides again when the
    // window is upright.
    QWidget* contView() const { return screen->scene()->contView; }

    /// The window's "Rotate Left" or "Rotate Right" entry (Ctrl+Left, Ctrl+Right), chosen.
    void rotate(const QString& entry)
    {
        // The rotation menu is installed lazily, only when the window has no actions yet. If no
        // entry matches `entry`, nothing happens, and the caller's next wait or assertion is what
        // fails.
        if (window->actions().isEmpty())
            DeviceRotationMenu::install(window.get());
        for (QAction* action : window->actions())
            if (action->text() == entry)
                action->trigger();
    }

    /// The window made `size` by hand (the device follows), then held upright or turned.
    void holdAs(const WindowSize& size)
    {
        // Going upright first makes the resize land on the upright shape, so the device takes
        // `size.portrait` before any turn.
        DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
        // Resized by hand while upright; for a landscape case the turn that follows should
        // transpose it, for example 834x1194 into 1194x834.
        window->resize(size.portrait);
        if (size.landscape)
            DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
        const QSize expected = size.landscape ? size.portrait.transposed() : size.portrait;
        // An ASSERT here leaves only this helper, so callers must check HasFatalFailure
        // afterwards.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == expected && screen->view()->size() == expected; }));
        // The analyser fades in over the meter: what is checked and grabbed is the analyser whole.
        ASSERT_TRUE(TestSupport::waitUntil(
            [&] { return contView()->isVisible() == size.landscape && (!size.landscape || ViewTools::alpha(contView()) >= 1.0); }));
        // Waits out the running transitions, so the grab and the label checks see final positions
        // rather than a frame mid-animation.
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        // Flushes queued layout and paint events before the caller measures labels or grabs the
        // window.
        QCoreApplication::sendPostedEvents();
    }

    // Saves the window as, for example, layout-tablet-landscape-analyser-dark.png, so every size,
    // screen and scheme gets its own file.
    void grab(const WindowSize& size, const QString& screenName) const
    {
        // The tests switch only between "default" and "whiteScheme", and the file name calls these
        // dark and light.
        const QString scheme = PBAppearance::appearance().isDefaultScheme() ? QStringLiteral("dark") : QStringLiteral("light");
        window->grab().save(ScreenTestSupport::grabPath(
            QStringLiteral("layout-%1-%2-%3.png").arg(QString::fromLatin1(size.name), screenName, scheme)));
    }

    /// Pushes what `open` opens over the meter, runs `check` on it and goes back.
    template <typename Open, typename Check>
    void onPushedScreen(Open open, Check check)
    {
        // `open` must push exactly one screen, because the wait below expects a stack of exactly
        // two.
        open();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->viewControllers().size() == 2; }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QCoreApplication::sendPostedEvents();
        // A failed ASSERT inside `check` returns only from that lambda, so the pop below still
        // runs and the next screen starts from the meter.
        check(stack()->topViewController());
        // The pop is unanimated, so the stack is back to the root at once, and the wait only has
        // to see the main screen marked visible again.
        stack()->popToRootViewControllerAnimated(false);
        // Waits for the shared state to report the meter visible, so the caller's next push starts
        // from the main screen.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));
    }
};

TEST_F(LayoutSizes, EveryMainScreenFitsItsTextsAtPhoneAndTabletSizesBothWaysRound)
{
    // Every size is run in both schemes, eight passes in all; the scheme stays set for all the
    // screens of a pass.
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        for (const WindowSize& size : kLayoutSizes) {
            SCOPED_TRACE(std::string(size.name) + " " + scheme);
            holdAs(size);
            // Stops the whole test if holdAs failed, rather than checking and grabbing a screen
            // that never settled.
            if (HasFatalFailure())
                return;
            grab(size, size.landscape ? QStringLiteral("analyser") : QStringLiteral("meter"));
            // On a landscape pass the analyser is what is showing, and the stream names it in the
            // failure message.
            EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << (size.landscape ? "analyser" : "meter");
            if (size.landscape)
                continue;  // the other screens stand upright only

            // The strip's rules run across the whole screen.
            MainScreenView* scene = screen->scene();
            // The stop/start button's width is the reference that both rules must match exactly.
            for (QWidget* rule : {static_cast<QWidget*>(scene->topSpectrumOnePxView), static_cast<QWidget*>(scene->bottomSpectrumOnePxView)}) {
                // ASSERT rather than EXPECT, so a missing rule is never dereferenced on the next
                // line.
                ASSERT_NE(rule, nullptr);
                EXPECT_EQ(rule->width(), scene->btnStopStart->width()) << "a rule of the strip stops short";
            }

            // The records list is opened by clicking its button, as a user would.
            onPushedScreen([&] { QTest::mouseClick(screen->btnRecords(), Qt::LeftButton); }, [&](ViewController*) {
                grab(size, QStringLiteral("records"));
                EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "records";
            });
            // Bar item type 4 must lead to the settings screen; the cast below fails the check if
            // it does not.
            onPushedScreen([&] { screen->navigationTabBar()->selectBarItemWithType(4); }, [&](ViewController* top) {
                auto* settings = qobject_cast<snmRealSettingsViewController*>(top);
                ASSERT_NE(settings, nullptr);
                grab(size, QStringLiteral("settings"));
                EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "settings";
                TableView* table = settings->tableView();
                const int sections = table->numberOfSections();
                // Exactly eleven sections are expected on the settings page.
                EXPECT_EQ(sections, 11);
                // Only the last section may be empty: with eleven sections, sections 0 to 9 must
                // each have at least one row.
                for (int section = 0; section + 1 < sections; ++section)
                    EXPECT_GT(table->numberOfRowsInSection(section), 0) << "section " << section << " is empty";
                // The export row is found by its localized title, so this check follows the
                // translation rather than a fixed position in the table.
                EXPECT_TRUE(settings->indexPathOfRowTitled(Localization::localizedString(QStringLiteral("exportRow"))).has_value())
                    << "the health export is offered";
            });

            // Type 1 swaps in the dosimeter inside the main screen instead of pushing onto the
            // stack, so onPushedScreen does not apply and the waits are spelled out here.
            screen->navigationTabBar()->selectBarItemWithType(1);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->dosimeterContainer() && screen->dosimeterContainer()->isVisible(); }));
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
            QCoreApplication::sendPostedEvents();
            grab(size, QStringLiteral("dosimeter"));
            EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "dosimeter";
            // Returns to the meter, so the next size starts from the main screen.
            screen->navigationTabBar()->btnHomeTap(nullptr);
        }
    }
}

// One resize step, either to an explicit size or to the window manager's maximised size.
struct StripResize {
    const char* name;
    QSize size;        // the window's new size; unused when maximised
    bool maximised;    // sized by the window manager: the device played stays as it was
};

// The steps run in order on the same window, each starting from the size the previous one left;
// maximised comes last.
const StripResize kStripResizes[] = {
    {"a tablet's size by hand", {834, 1194}, false},
    {"a size no device has, by hand", {700, 1000}, false},
    {"a phone's size again by hand", {390, 844}, false},
    {"maximised", {}, true},
};

TEST_F(LayoutSizes, TheStripRulesSpanTheWindowAfterEveryResize)
{
    // Fetched once, because the same scene is checked after every resize.
    MainScreenView* scene = screen->scene();
    for (const StripResize& resize : kStripResizes) {
        SCOPED_TRACE(resize.name);
        if (resize.maximised) {
            // The maximised size is chosen by the window manager, so the wait checks the state and
            // the view's size but not the device bounds, which stay as they were.
            window->showMaximized();
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                return (window->windowState() & Qt::WindowMaximized) && screen->view()->size() == window->size();
            }));
        } else {
            window->resize(resize.size);
            // Settled once the device plays the new size.
            ASSERT_TRUE(TestSupport::waitUntil([&] {
                // Waits for the window, the main view and the device's screen bounds to agree on
                // the requested size.
                return window->size() == resize.size && screen->view()->size() == resize.size &&
                       DeviceProfile::current().mainScreenBounds().toSize() == resize.size;
            }));
        }
        // Delivers queued layout events, so the rules' widths reflect the new size before they are
        // read.
        QCoreApplication::sendPostedEvents();
        for (SpectrumStripSeparator* rule : {scene->topSpectrumOnePxView, scene->bottomSpectrumOnePxView}) {
            ASSERT_NE(rule, nullptr);
            // After the 700x1000 step, for example, each rule must be exactly 700 px wide.
            EXPECT_EQ(rule->width(), window->width()) << "a rule of the strip keeps an old length";
        }
    }
}

TEST_F(LayoutSizes, TurningUpsideDownFromLandscapeShowsTheMeterInAnUprightWindow)
{
    // The launch makes the motion manager of a phone with a home indicator; here the test does.
    DeviceMotionManager motion(true, DeviceWindow::of(window.get()));
    // Turned while the records list is in front, the window stays upright; back at the meter it
    // turns to landscape and the analyser shows.
    QTest::mouseClick(screen->btnRecords(), Qt::LeftButton);
    // Waits for the records list to be pushed, giving a stack of two, before the turn.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->viewControllers().size() == 2; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // From upright, Rotate Right gives LandscapeRight.
    rotate(QStringLiteral("Rotate Right"));
    ASSERT_EQ(DeviceOrientation::current(), UIDeviceOrientation::LandscapeRight);
    // With the records list in front the window keeps its upright 390x844 shape.
    EXPECT_EQ(window->size(), QSize(390, 844));
    stack()->popViewControllerAnimated(false);
    // Popping back to the meter lets the turn take effect: the window transposes and the analyser
    // appears.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(844, 390) && contView()->isVisible(); }));

    // Turned on to upside down, the phone shows the meter, upright for the user: the window
    // takes the portrait shape the meter is laid out for.
    rotate(QStringLiteral("Rotate Right"));
    // A second Rotate Right goes from LandscapeRight to upside down.
    ASSERT_EQ(DeviceOrientation::current(), UIDeviceOrientation::PortraitUpsideDown);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return contView()->isHidden(); })) << "the meter comes back";
    // The message's width and height are read after the wait, so a failure reports the size the
    // window settled at.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(390, 844); }))
        << "the window stays " << window->width() << "x" << window->height();
    EXPECT_EQ(screen->view()->size(), window->size());
    // The upside-down frame is grabbed once, under its own fixed file name.
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("layout-upside-down.png")));

    // Two turns back to the left: landscape with the analyser, then upright with the meter.
    rotate(QStringLiteral("Rotate Left"));
    // Upside down turned left is landscape again, with the analyser showing.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(844, 390) && contView()->isVisible(); }));
    rotate(QStringLiteral("Rotate Left"));
    // One more left turn gives upright, with the analyser hidden.
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(390, 844) && contView()->isHidden(); }));
}

TEST_F(LayoutSizes, EveryAlertShowsItsCancelActionFirst)
{
    // `confirmKey` is a localization key; its translated text identifies the confirming button
    // among the alert's actions.
    struct AlertCase {
        const char* name;
        std::function<void()> present;
        const char* confirmKey;
    };
    const QList<AlertCase> cases{
        {"record name", [&] { screen->presentViewController(RecordNameAlert::make(QStringLiteral("Kitchen"), [](const QString&) {}, {}), true); }, "Save"},
        {"feedback", [&] { FeedbackPrompt::present(screen); }, "settings.feedback.save"},
    };
    for (const AlertCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.present();
        AlertController* alert = nullptr;
        // The wait assigns `alert` on every poll, so once it succeeds `alert` holds the presented
        // alert controller.
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            alert = qobject_cast<AlertController*>(screen->containmentRoot()->presentedViewController());
            return alert != nullptr;
        }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QAbstractButton* cancel = nullptr;
        QAbstractButton* confirm = nullptr;
        // Cancel is found by style and confirm by translated title; if several actions match, the
        // last one found is used.
        for (int i = 0; i < alert->actions().size(); ++i) {
            if (alert->actions().at(i).style == AlertAction::Style::Cancel)
                cancel = alert->buttonForAction(i);
            else if (alert->actions().at(i).title == Localization::localizedString(QString::fromLatin1(c.confirmKey)))
                confirm = alert->buttonForAction(i);
        }
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(confirm, nullptr);
        // The buttons' top-left corners are compared in global coordinates, so equal y values put
        // them on the same row.
        EXPECT_EQ(cancel->mapToGlobal(QPoint(0, 0)).y(), confirm->mapToGlobal(QPoint(0, 0)).y()) << "one row";
        EXPECT_LT(cancel->mapToGlobal(QPoint(0, 0)).x(), confirm->mapToGlobal(QPoint(0, 0)).x()) << "cancel on the left";
        // Spaces in the case name become dashes, so "record name" is saved as
        // layout-alert-record-name.png.
        window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("layout-alert-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-'))));
        alert->dismissViewControllerAnimated(false);
        // Waits for the alert to be gone, so the next case presents over a clear screen.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->containmentRoot()->presentedViewController(); }));
    }
}

/// The colour of the pixel of `button` farthest from the colour of its corner: its text's.
QColor doneButtonInk(QPushButton* button)
{
    // The top-left pixel is taken as the button's background, and the ink is whichever pixel
    // differs from it most.
    const QImage image = button->grab().toImage();
    const QColor ground = image.pixelColor(0, 0);
    QColor ink = ground;
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Colours are compared by summed channel differences: a ground of (0,0,0) and a pixel
            // of (10,20,200) are 230 apart.
            const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue());
            // The comparison is strict, so the first farthest pixel in row order wins; a button of
            // one flat colour returns the ground colour itself.
            if (distance > farthest) {
                farthest = distance;
                ink = c;
            }
        }
    return ink;
}

TEST_F(LayoutSizes, EveryPageFromTheSettingsHasTheSameDoneButton)
{
    for (const char* scheme : {"default", "whiteScheme"}) {
        SCOPED_TRACE(scheme);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        // For each scheme the settings page is pushed once, and all four pages are opened from it.
        onPushedScreen([&] { screen->navigationTabBar()->selectBarItemWithType(4); }, [&](ViewController* top) {
            auto* settings = qobject_cast<snmRealSettingsViewController*>(top);
            ASSERT_NE(settings, nullptr);
            QList<QColor> inks;
            QList<int> fontSizes;
            // The shipped pages, and the feed in the browser sheet (nothing answers at its address).
            UserDefaults::standard().setString(QStringLiteral("http://127.0.0.1:9/articles/"),
                                               QString::fromLatin1(InAppBrowser::kArticlesPageKey));
            // The rows are found by their localized titles, so they do not depend on where they
            // sit in the table.
            for (const char* row : {"Privacy policy", "Terms of use", "Disclaimer", "Feed"}) {
                SCOPED_TRACE(row);
                const std::optional<IndexPath> at = settings->indexPathOfRowTitled(Localization::localizedString(QString::fromLatin1(row)));
                ASSERT_TRUE(at.has_value());
                settings->didSelectRowAtIndexPath(settings->tableView(), *at);
                ViewController* page = nullptr;
                // The wait assigns `page` on each poll, so afterwards it holds the controller
                // presented over the settings.
                ASSERT_TRUE(TestSupport::waitUntil([&] { return (page = settings->containmentRoot()->presentedViewController()) != nullptr; }));
                ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
                if (QLatin1String(row) == QLatin1String("Feed"))
                    ASSERT_NE(qobject_cast<SafariViewController*>(page), nullptr) << "the feed opens in the browser sheet";
                QPushButton* done = nullptr;
                // If several visible buttons carry the localized "Done" text, the last one found
                // is used.
                for (QPushButton* button : page->view()->findChildren<QPushButton*>())
                    if (button->text() == Localization::localizedString(QStringLiteral("Done")) && button->isVisible())
                        done = button;
                ASSERT_NE(done, nullptr);
                // The grab and the ink are taken from the unfocused button, so each page is
                // compared in the same state.
                done->clearFocus();
                window->grab().save(ScreenTestSupport::grabPath(
                    QStringLiteral("layout-done-%1-%2.png").arg(QString::fromLatin1(row).replace(' ', '-'), QString::fromLatin1(scheme))));
                inks.append(doneButtonInk(done));
                // QFontInfo gives the pixel size of the font actually resolved, not only the size
                // that was requested.
                fontSizes.append(QFontInfo(done->font()).pixelSize());
                page->dismissViewControllerAnimated(false);
                // Waits for the page to be dismissed before the next row is selected on the
                // settings screen.
                ASSERT_TRUE(TestSupport::waitUntil([&] { return !settings->containmentRoot()->presentedViewController(); }));
            }
            // Every page is compared with the first: hues must be less than 12 apart (say 210
            // against 215) and font pixel sizes must be equal.
            for (int i = 1; i < inks.size(); ++i) {
                EXPECT_LT(std::abs(inks[i].hue() - inks[0].hue()), 12) << inks[i].name().toStdString() << " vs " << inks[0].name().toStdString();
                EXPECT_EQ(fontSizes[i], fontSizes[0]);
            }
        });
    }
}

/// The launch's reveal of the main screen, stepped by hand: each stage's animation is paused
/// the moment it starts and collected in `started`, for the test to move through its fractions.
class SteppedRevealPresenter : public TransitioningDelegate {
public:
    // Keeps only a pointer to the caller's list, which must outlive every reveal this delegate
    // creates.
    explicit SteppedRevealPresenter(QList<QPointer<ViewPropertyAnimator>>* started) : started_(started) {}

    // Each presentation gets a fresh animator whose observer pauses each stage as it starts and
    // hands it to the test.
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*, ViewController*) override
    {
        auto reveal = std::make_shared<UniversalMainViewAnimator>();
        reveal->setStageObserver([started = started_](ViewPropertyAnimator& stage) {
            stage.pauseAnimation();
            // The list holds QPointers, so an animator deleted later reads as null instead of
            // dangling.
            started->append(&stage);
        });
        return reveal;
    }

private:
    QList<QPointer<ViewPropertyAnimator>>* started_;
};

// The sum of the absolute channel differences, ignoring alpha, ranging from 0 to 765 (black
// against white).
int colourDistance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

/// Rows of `frame` whose left and right edges are both nearer the other scheme's background
/// than the scheme's own: the frame is split between the two looks there. (One edge alone may
/// be a glyph of text that runs to the screen's side, such as the strip's last frequency.)
QList<int> rowsNearerTheOtherBackground(const QImage& frame, const QColor& ownGround, const QColor& otherGround)
{
    // One entry per row where both sampled edges lean toward the wrong background; an empty list
    // means the frame shows a single look.
    QList<int> rows;
    for (int y = 0; y < frame.height(); ++y) {
        const auto nearerTheOther = [&](int x) {
            const QColor c = frame.pixelColor(x, y);
            return colourDistance(c, otherGround) < colourDistance(c, ownGround);
        };
        // Samples one pixel in from each side. Because the comparison is strict, a pixel equally
        // far from both backgrounds counts as its own scheme's.
        if (nearerTheOther(1) && nearerTheOther(frame.width() - 2))
            rows.append(y);
    }
    return rows;
}

/// The red regions of `frame` (pixels whose red clearly outweighs green and blue), each as its
/// bounding box and number of pixels, largest first; 4-connected.
struct RedRegion {
    QRect box;
    int pixels = 0;
};

// Flood-fills every unvisited red pixel into a region, visiting each pixel once thanks to `seen`.
QList<RedRegion> redRegions(const QImage& frame)
{
    const int w = frame.width();
    const int h = frame.height();
    auto isRed = [&](int x, int y) {
        const QColor c = frame.pixelColor(x, y);
        // For example, (200,100,50) is red, since 200 - 100 = 100 > 80, while (200,150,50) is not,
        // since 50 ≤ 80.
        return c.red() - std::max(c.green(), c.blue()) > 80;
    };
    // One flag per pixel, indexed y * w + x; the size_t casts keep the product from overflowing
    // int.
    std::vector<char> seen(size_t(w) * h, 0);
    QList<RedRegion> regions;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (seen[size_t(y) * w + x] || !isRed(x, y))
                continue;
            RedRegion region;
            // A work list taken from its end, so the fill is depth-first without recursion and a
            // large region cannot overflow the call stack.
            QList<QPoint> todo{QPoint(x, y)};
            seen[size_t(y) * w + x] = 1;
            while (!todo.isEmpty()) {
                const QPoint p = todo.takeLast();
                ++region.pixels;
                // Uniting with the empty rectangle it starts as yields the first pixel's box,
                // which then grows by each pixel added.
                region.box |= QRect(p, QSize(1, 1));
                for (const QPoint& n : {QPoint(p.x() + 1, p.y()), QPoint(p.x() - 1, p.y()), QPoint(p.x(), p.y() + 1), QPoint(p.x(), p.y() - 1)}) {
                    // Only the four side neighbours are followed, so regions touching only at a
                    // corner stay separate.
                    if (n.x() < 0 || n.y() < 0 || n.x() >= w || n.y() >= h || seen[size_t(n.y()) * w + n.x()] || !isRed(n.x(), n.y()))
                        continue;
                    seen[size_t(n.y()) * w + n.x()] = 1;
                    todo.append(n);
                }
            }
            regions.append(region);
        }
    // Largest first, so the test can take the first region as the disc; std::sort does not keep
    // the order of regions of equal size.
    std::sort(regions.begin(), regions.end(), [](const RedRegion& a, const RedRegion& b) { return a.pixels > b.pixels; });
    return regions;
}

class MainScreenRevealFrames : public MainScreenFixture {
protected:
    // Replaces MainScreenFixture's SetUp without calling it: settings, components and services are
    // prepared here, and the test builds its own window and main screen.
    void SetUp() override
    {
        UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        AppStartup::registerComponents();
        // The callback returns the address of the fixture's own `container`, so it is valid only
        // while this fixture exists.
        SpectrumWrapper::registerSpectrumObject([this] { return &container; });
        InputProfilesService::sharedService().setIgnoreProfiles(true);
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    }

    // Switching the scheme is a side effect that persists, so whichever scheme was asked for last
    // stays active afterwards.
    static QColor backgroundOf(const char* scheme)
    {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        return ColorPalette::defaultBackground().resolved();
    }
};

TEST_F(MainScreenRevealFrames, EveryFrameOfTheRevealShowsOneBackgroundAndAWholeDisc)
{
    const QColor dark = backgroundOf("default");
    const QColor light = backgroundOf("whiteScheme");
    // The backgrounds must differ by more than 24, or telling which one a pixel is nearer to would
    // mean little.
    ASSERT_GT(colourDistance(dark, light), 24);
    for (const char* scheme : {"default", "whiteScheme"}) {
        SCOPED_TRACE(scheme);
        // Also leaves this pass's scheme active for the splash and the reveal that follow.
        const QColor ownGround = backgroundOf(scheme);
        const QColor otherGround = ownGround == dark ? light : dark;
        // A fresh window for each scheme; it is reset at the end of the pass.
        window = std::make_unique<Window>();
        DeviceWindow::bind(window.get());
        // A launch screen in the scheme's background, as the splash is.
        auto* splash = new ViewController;
        RefreshColorScheme::setBackgroundColor(splash->view(), ColorPalette::defaultBackground());
        window->setRootViewController(splash);
        window->makeKeyAndVisible();
        Application::shared().transitionTo(ApplicationState::Active);
        ViewController* navigation = Storyboard::storyboardWithName(QStringLiteral("Main"))->instantiateInitialViewController();
        QList<QPointer<ViewPropertyAnimator>> started;
        // The reveal's stages are paused as they start, so nothing moves unless the loop below
        // drives it.
        navigation->setTransitioningDelegate(std::make_shared<SteppedRevealPresenter>(&started));
        bool done = false;
        // `done` becomes true once the presentation completes, which ends the stage loop.
        splash->presentViewController(navigation, true, [&] { done = true; });

        int stage = 0;
        int discFrames = 0;
        while (!done) {
            // Waits for a new stage to start or the reveal to finish; if neither happens, the
            // failure names the stage that never began.
            ASSERT_TRUE(TestSupport::waitUntil([&] { return done || !started.isEmpty(); })) << "stage " << stage + 1 << " never started";
            if (done)
                break;
            ++stage;
            // Takes the stages started so far and empties the list, so stages started while these
            // finish are collected for the next round.
            const QList<QPointer<ViewPropertyAnimator>> running = std::exchange(started, {});
            for (const double fraction : {0.0, 0.25, 0.5, 0.75, 1.0}) {
                SCOPED_TRACE(QStringLiteral("stage %1 at %2").arg(stage).arg(fraction).toStdString());
                for (const auto& animator : running)
                    if (animator)
                        animator->setFractionComplete(fraction);
                QCoreApplication::sendPostedEvents();
                const QImage frame = window->grab().toImage();
                frame.save(ScreenTestSupport::grabPath(
                    QStringLiteral("reveal-%1-stage%2-%3.png").arg(QString::fromLatin1(scheme)).arg(stage).arg(int(fraction * 100), 3, 10, QLatin1Char('0'))));
                const QList<int> rows = rowsNearerTheOtherBackground(frame, ownGround, otherGround);
                EXPECT_TRUE(rows.isEmpty()) << rows.size() << " rows show the other scheme's background, the first at y = " << rows.value(0);
                // Until the last stage brings in the screen with its own red marks, the dot is
                // the only red thing.
                const QList<RedRegion> regions = stage < 5 ? redRegions(frame) : QList<RedRegion>{};
                // Fewer than 50 pixels is below the size at which a disc is judged.
                if (regions.isEmpty() || regions.first().pixels < 50)
                    continue;  // no disc yet, or one too faint to tell
                ++discFrames;
                const RedRegion& disc = regions.first();
                const double aspect = double(disc.box.width()) / disc.box.height();
                // A filled circle covers π/4 of its square box: a 20 px disc has an area of about
                // 314 in a box of 400, about 0.785, while a solid square would give 1.0.
                const double fill = double(disc.pixels) / (double(disc.box.width()) * disc.box.height());
                EXPECT_NEAR(aspect, 1.0, 0.1) << "the disc's box " << disc.box.width() << "x" << disc.box.height();
                EXPECT_NEAR(fill, std::numbers::pi / 4, 0.08) << "the disc fills its box so far";
                // Every region after the largest must stay under the same 50-pixel threshold.
                for (int i = 1; i < regions.size(); ++i)
                    EXPECT_LT(regions.at(i).pixels, 50) << "a second red region of " << regions.at(i).pixels << " pixels at y = " << regions.at(i).box.y();
            }
            // Ending each stage at its end lets the reveal go on, which starts the next stage or
            // completes the presentation.
            for (const auto& animator : running)
                if (animator)
                    animator->finishAnimation(ViewPropertyAnimator::Position::End);
        }
        // Five rounds must have run before `done` was set.
        EXPECT_EQ(stage, 5) << "the reveal runs its five stages";
        EXPECT_GT(discFrames, 0) << "the red disc was seen";
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        window.reset();
        // Deferred deletions are flushed so that no object of the old window is still pending when
        // the next scheme's window is built.
        ScreenTestSupport::flushDeferredDeletes();
    }
}

}  // namespace
