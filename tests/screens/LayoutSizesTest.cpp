// The main screens at phone and tablet sizes, both ways round: every label's text fits, every
// settings section is there, the strip spans the width; turns bring a screen of the window's
// shape; and every alert shows its way out in the same place.
#include <gtest/gtest.h>

#include <QAction>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "meter/MainScreenFixture.h"
#include "onboarding/UniversalMainViewAnimator.h"
#include "platform/views/Transitioning.h"
#include "ui/ColorPalette.h"
#include "ui/RefreshColorScheme.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenView.h"
#include "meter/SpectrumStripSeparator.h"
#include "platform/device/DeviceOrientation.h"
#include "platform/foundation/Localization.h"
#include "platform/views/AlertController.h"
#include "platform/views/TableView.h"
#include "records/RecordNameAlert.h"
#include "shell/DeviceMotionManager.h"
#include "shell/DeviceRotationMenu.h"
#include "shell/FeedbackPrompt.h"
#include "shell/snmNavigationTabBar.h"
#include "shell/snmRealSettingsViewController.h"
#include "support/ScreenTestSupport.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"

namespace {

/// "text (class)" for every visible label under `root` whose text does not fit it.
QStringList clippedLabelTexts(QWidget* root)
{
    QStringList clipped;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->width() <= 0)
            continue;
        if (auto* label = qobject_cast<Label*>(widget)) {
            if (label->text().trimmed().isEmpty())
                continue;
            const bool oneLine = label->numberOfLines() == 1;
            const QSizeF needed = label->measureText(label->attributedText(), QFont(),
                                                     oneLine ? QSizeF(1e6, 1e6) : QSizeF(label->width(), 1e6));
            // A label that shrinks its text without limit always fits; one with a limit fits
            // while the text at that scale does.
            const double scale = label->adjustsFontSizeToFitWidth() ? label->minimumScaleFactor() : 1.0;
            const bool fits = oneLine ? needed.width() * scale <= label->width() + 1 : needed.height() * scale <= label->height() + 1;
            if (!fits)
                clipped.append(QStringLiteral("%1 (%2)").arg(label->text(), QString::fromLatin1(label->metaObject()->className())));
        } else if (auto* plain = qobject_cast<QLabel*>(widget)) {
            if (plain->text().trimmed().isEmpty() || plain->textFormat() == Qt::RichText)
                continue;
            const QRect room = plain->contentsRect();
            const bool fits = plain->wordWrap() ? plain->heightForWidth(plain->width()) <= plain->height() + 1
                                                : plain->fontMetrics().horizontalAdvance(plain->text()) <= room.width() + 1;
            if (!fits)
                clipped.append(QStringLiteral("%1 (QLabel)").arg(plain->text()));
        }
    }
    return clipped;
}

struct WindowSize {
    const char* name;
    QSize portrait;  // the device held upright
    bool landscape;
};

const WindowSize kLayoutSizes[] = {
    {"phone", {390, 844}, false},
    {"phone-landscape", {390, 844}, true},
    {"tablet", {834, 1194}, false},
    {"tablet-landscape", {834, 1194}, true},
};

class LayoutSizes : public MainScreenFixture {
protected:
    NavigationController* stack() const { return screen->navigationController(); }
    QWidget* contView() const { return screen->scene()->contView; }

    /// The window's "Rotate Left" or "Rotate Right" entry (Ctrl+Left, Ctrl+Right), chosen.
    void rotate(const QString& entry)
    {
        if (window->actions().isEmpty())
            DeviceRotationMenu::install(window.get());
        for (QAction* action : window->actions())
            if (action->text() == entry)
                action->trigger();
    }

    /// The window made `size` by hand (the device follows), then held upright or turned.
    void holdAs(const WindowSize& size)
    {
        DeviceOrientation::setCurrent(UIDeviceOrientation::Portrait);
        window->resize(size.portrait);
        if (size.landscape)
            DeviceOrientation::setCurrent(UIDeviceOrientation::LandscapeLeft);
        const QSize expected = size.landscape ? size.portrait.transposed() : size.portrait;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == expected && screen->view()->size() == expected; }));
        ASSERT_TRUE(TestSupport::waitUntil([&] { return contView()->isVisible() == size.landscape; }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QCoreApplication::sendPostedEvents();
    }

    void grab(const WindowSize& size, const QString& screenName) const
    {
        const QString scheme = PBAppearance::appearance().isDefaultScheme() ? QStringLiteral("dark") : QStringLiteral("light");
        window->grab().save(ScreenTestSupport::grabPath(
            QStringLiteral("layout-%1-%2-%3.png").arg(QString::fromLatin1(size.name), screenName, scheme)));
    }

    /// Pushes what `open` opens over the meter, runs `check` on it and goes back.
    template <typename Open, typename Check>
    void onPushedScreen(Open open, Check check)
    {
        open();
        ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->viewControllers().size() == 2; }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QCoreApplication::sendPostedEvents();
        check(stack()->topViewController());
        stack()->popToRootViewControllerAnimated(false);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return MainScreenState::shared().mainScreenVisible; }));
    }
};

TEST_F(LayoutSizes, EveryMainScreenFitsItsTextsAtPhoneAndTabletSizesBothWaysRound)
{
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        for (const WindowSize& size : kLayoutSizes) {
            SCOPED_TRACE(std::string(size.name) + " " + scheme);
            holdAs(size);
            if (HasFatalFailure())
                return;
            grab(size, size.landscape ? QStringLiteral("analyser") : QStringLiteral("meter"));
            EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << (size.landscape ? "analyser" : "meter");
            if (size.landscape)
                continue;  // the other screens stand upright only

            // The strip's rules run across the whole screen.
            MainScreenView* scene = screen->scene();
            for (QWidget* rule : {static_cast<QWidget*>(scene->topSpectrumOnePxView), static_cast<QWidget*>(scene->bottomSpectrumOnePxView)}) {
                ASSERT_NE(rule, nullptr);
                EXPECT_EQ(rule->width(), scene->btnStopStart->width()) << "a rule of the strip stops short";
            }

            onPushedScreen([&] { QTest::mouseClick(screen->btnRecords(), Qt::LeftButton); }, [&](ViewController*) {
                grab(size, QStringLiteral("records"));
                EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "records";
            });
            onPushedScreen([&] { screen->navigationTabBar()->selectBarItemWithType(4); }, [&](ViewController* top) {
                auto* settings = qobject_cast<snmRealSettingsViewController*>(top);
                ASSERT_NE(settings, nullptr);
                grab(size, QStringLiteral("settings"));
                EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "settings";
                TableView* table = settings->tableView();
                const int sections = table->numberOfSections();
                EXPECT_EQ(sections, 11);
                for (int section = 0; section + 1 < sections; ++section)
                    EXPECT_GT(table->numberOfRowsInSection(section), 0) << "section " << section << " is empty";
                EXPECT_TRUE(settings->indexPathOfRowTitled(Localization::localizedString(QStringLiteral("exportRow"))).has_value())
                    << "the health export is offered";
            });

            screen->navigationTabBar()->selectBarItemWithType(1);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->dosimeterContainer() && screen->dosimeterContainer()->isVisible(); }));
            ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
            QCoreApplication::sendPostedEvents();
            grab(size, QStringLiteral("dosimeter"));
            EXPECT_EQ(clippedLabelTexts(window.get()), QStringList()) << "dosimeter";
            screen->navigationTabBar()->btnHomeTap(nullptr);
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
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stack()->viewControllers().size() == 2; }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    rotate(QStringLiteral("Rotate Right"));
    ASSERT_EQ(DeviceOrientation::current(), UIDeviceOrientation::LandscapeRight);
    EXPECT_EQ(window->size(), QSize(390, 844));
    stack()->popViewControllerAnimated(false);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(844, 390) && contView()->isVisible(); }));

    // Turned on to upside down, the phone shows the meter, upright for the user: the window
    // takes the portrait shape the meter is laid out for.
    rotate(QStringLiteral("Rotate Right"));
    ASSERT_EQ(DeviceOrientation::current(), UIDeviceOrientation::PortraitUpsideDown);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return contView()->isHidden(); })) << "the meter comes back";
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(390, 844); }))
        << "the window stays " << window->width() << "x" << window->height();
    EXPECT_EQ(screen->view()->size(), window->size());
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("layout-upside-down.png")));

    // Two turns back to the left: landscape with the analyser, then upright with the meter.
    rotate(QStringLiteral("Rotate Left"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(844, 390) && contView()->isVisible(); }));
    rotate(QStringLiteral("Rotate Left"));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return window->size() == QSize(390, 844) && contView()->isHidden(); }));
}

TEST_F(LayoutSizes, EveryAlertShowsItsCancelActionFirst)
{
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
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            alert = qobject_cast<AlertController*>(screen->containmentRoot()->presentedViewController());
            return alert != nullptr;
        }));
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
        QAbstractButton* cancel = nullptr;
        QAbstractButton* confirm = nullptr;
        for (int i = 0; i < alert->actions().size(); ++i) {
            if (alert->actions().at(i).style == AlertAction::Style::Cancel)
                cancel = alert->buttonForAction(i);
            else if (alert->actions().at(i).title == Localization::localizedString(QString::fromLatin1(c.confirmKey)))
                confirm = alert->buttonForAction(i);
        }
        ASSERT_NE(cancel, nullptr);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(cancel->mapToGlobal(QPoint(0, 0)).y(), confirm->mapToGlobal(QPoint(0, 0)).y()) << "one row";
        EXPECT_LT(cancel->mapToGlobal(QPoint(0, 0)).x(), confirm->mapToGlobal(QPoint(0, 0)).x()) << "cancel on the left";
        window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("layout-alert-%1.png").arg(QString::fromLatin1(c.name).replace(' ', '-'))));
        alert->dismissViewControllerAnimated(false);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !screen->containmentRoot()->presentedViewController(); }));
    }
}

/// The colour of the pixel of `button` farthest from the colour of its corner: its text's.
QColor doneButtonInk(QPushButton* button)
{
    const QImage image = button->grab().toImage();
    const QColor ground = image.pixelColor(0, 0);
    QColor ink = ground;
    int farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue());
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
        onPushedScreen([&] { screen->navigationTabBar()->selectBarItemWithType(4); }, [&](ViewController* top) {
            auto* settings = qobject_cast<snmRealSettingsViewController*>(top);
            ASSERT_NE(settings, nullptr);
            QList<QColor> inks;
            QList<int> fontSizes;
            for (const char* row : {"Privacy policy", "Terms of use", "Disclaimer"}) {
                SCOPED_TRACE(row);
                const std::optional<IndexPath> at = settings->indexPathOfRowTitled(Localization::localizedString(QString::fromLatin1(row)));
                ASSERT_TRUE(at.has_value());
                settings->didSelectRowAtIndexPath(settings->tableView(), *at);
                ViewController* page = nullptr;
                ASSERT_TRUE(TestSupport::waitUntil([&] { return (page = settings->containmentRoot()->presentedViewController()) != nullptr; }));
                ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
                QPushButton* done = nullptr;
                for (QPushButton* button : page->view()->findChildren<QPushButton*>())
                    if (button->text() == Localization::localizedString(QStringLiteral("Done")) && button->isVisible())
                        done = button;
                ASSERT_NE(done, nullptr);
                done->clearFocus();
                window->grab().save(ScreenTestSupport::grabPath(
                    QStringLiteral("layout-done-%1-%2.png").arg(QString::fromLatin1(row).replace(' ', '-'), QString::fromLatin1(scheme))));
                inks.append(doneButtonInk(done));
                fontSizes.append(QFontInfo(done->font()).pixelSize());
                page->dismissViewControllerAnimated(false);
                ASSERT_TRUE(TestSupport::waitUntil([&] { return !settings->containmentRoot()->presentedViewController(); }));
            }
            for (int i = 1; i < inks.size(); ++i) {
                EXPECT_LT(std::abs(inks[i].hue() - inks[0].hue()), 12) << inks[i].name().toStdString() << " vs " << inks[0].name().toStdString();
                EXPECT_EQ(fontSizes[i], fontSizes[0]);
            }
        });
    }
}

/// The launch's reveal of the main screen, slowed down so that many of its frames are seen.
class SlowMainScreenReveal : public UniversalMainViewAnimator {
public:
    SlowMainScreenReveal() : UniversalMainViewAnimator(4.0, false) {}
};

class RevealPresenter : public TransitioningDelegate {
public:
    std::shared_ptr<AnimatedTransitioning> animationControllerForPresentedController(ViewController*, ViewController*, ViewController*) override
    {
        return std::make_shared<SlowMainScreenReveal>();
    }
};

class MainScreenRevealFrames : public MainScreenFixture {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setString(QStringLiteral("NO"), QStringLiteral("runAtStartup"));
        StoredSettingDefaults::applyAtLaunch(UserDefaults::standard(), DeviceProfile::current());
        AppStartup::registerComponents();
        SpectrumWrapper::registerSpectrumObject([this] { return &container; });
        InputProfilesService::sharedService().setIgnoreProfiles(true);
        UserNotificationCenter::current().setAuthorizationStatus(NotificationAuthorizationStatus::Denied);
    }
};

TEST_F(MainScreenRevealFrames, EveryFrameOfTheRevealShowsOneBackground)
{
    for (const char* scheme : {"default", "whiteScheme"}) {
        SCOPED_TRACE(scheme);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        window = std::make_unique<Window>();
        DeviceWindow::bind(window.get());
        // A launch screen in the scheme's background: whatever the reveal shows at the left
        // edge, over the gauge, is that background.
        auto* splash = new ViewController;
        RefreshColorScheme::setBackgroundColor(splash->view(), ColorPalette::defaultBackground());
        window->setRootViewController(splash);
        window->makeKeyAndVisible();
        Application::shared().transitionTo(ApplicationState::Active);
        ViewController* navigation = Storyboard::storyboardWithName(QStringLiteral("Main"))->instantiateInitialViewController();
        navigation->setTransitioningDelegate(std::make_shared<RevealPresenter>());
        bool done = false;
        splash->presentViewController(navigation, true, [&] { done = true; });
        const QColor ground = ColorPalette::defaultBackground().resolved();
        int frames = 0;
        int split = 0;
        QElapsedTimer sinceGrab;
        sinceGrab.start();
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            if (!done && sinceGrab.elapsed() >= 200) {
                sinceGrab.restart();
                const QImage frame = window->grab().toImage();
                frame.save(ScreenTestSupport::grabPath(
                    QStringLiteral("reveal-%1-%2.png").arg(QString::fromLatin1(scheme)).arg(frames, 2, 10, QLatin1Char('0'))));
                ++frames;
                for (int y = frame.height() / 20; y < frame.height() * 9 / 20; y += 8) {
                    const QColor c = frame.pixelColor(2, y);
                    if (std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green()) + std::abs(c.blue() - ground.blue()) > 24) {
                        ++split;
                        break;
                    }
                }
            }
            return done;
        }));
        EXPECT_GT(frames, 0);
        EXPECT_EQ(split, 0) << "frames whose left edge leaves the scheme's background";
        window.reset();
        ScreenTestSupport::flushDeferredDeletes();
    }
}

}  // namespace
