// The notification-permission hint (variants, arrow placement by device and localisation, the
// bounce that stops on close) and the in-app notification card.
#include <gtest/gtest.h>

#include <QTest>

#include "ScreensTestSupport.h"
#include "support/AppTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "shell/PopupNotificationViewController.h"
#include "shell/PushNotificationPopupOverlay.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "ui/ColorPalette.h"
#include "ui/ImageAssets.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"

namespace {

// The window is sized by the caller and defaults to a 390 x 844 phone.
struct NotificationOverlaysStage {
    Window window;
    ViewController* screen = new ViewController;

    explicit NotificationOverlaysStage(QSize size = QSize(390, 844))
    {
        window.resize(size);
        RefreshColorScheme::setBackgroundColor(screen->view(), ColorPalette::defaultBackground());
        window.setRootViewController(screen);
        window.makeKeyAndVisible();
    }
};

TEST(PushNotificationPopupOverlay, PlacesTheArrowLabelByDeviceAndLocalisation)
{
    struct Row {
        bool iPad;
        const char* locale;
        int offset;
    };
    // A tablet gives 100 for any locale. On a phone, fr gives 147; en, es_MX and vi give 132; both
    // Chinese spellings give 112; and de gives no arrow, even though de on a tablet has one.
    for (const Row& row : {Row{true, "de", 100}, Row{true, "en", 100}, Row{false, "fr", 147}, Row{false, "en", 132},
                           Row{false, "es_MX", 132}, Row{false, "vi", 132}, Row{false, "zh-CN", 112}, Row{false, "zhtw", 112},
                           Row{false, "de", PushNotificationPopupOverlay::kNoArrow}})
        EXPECT_EQ(PushNotificationPopupOverlay::offsetForLocale(row.iPad, row.locale), row.offset) << row.locale << row.iPad;
}

TEST(PushNotificationPopupOverlay, VariantThreeShowsArrowLabelAndText)
{
    // The variant is configured before the overlay is built and shown.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 3})"));
    NotificationOverlaysStage stage;
    PushNotificationPopupOverlay overlay(stage.screen);
    overlay.showOverlay();
    ASSERT_TRUE(overlay.lblChooseIt() && overlay.lblDescription() && overlay.arrow());
    const QRect label = overlay.lblChooseIt()->geometry();
    // The label's centre is the window centre (195, 422) moved by (70, 132); 132 matches the phone
    // "en" row above.
    EXPECT_NEAR(QRectF(label).center().x(), 195 + 70, 1.0);
    EXPECT_NEAR(QRectF(label).center().y(), 422 + 132, 1.0);
    // QRect::bottom() is inclusive, so + 1 gives the container's bottom edge, which ends 2 above
    // the label.
    EXPECT_EQ(overlay.chooseItContainer()->geometry().bottom() + 1, label.top() - 2) << "the arrow stands on the label";
    const QRect text = overlay.lblDescription()->geometry();
    // The text's bottom edge lies 150 above the centre, with a margin of 32 on each side: 390 - 32
    // = 358.
    EXPECT_EQ(text.bottom() + 1, 422 - 150);
    EXPECT_EQ(text.left(), 32);
    EXPECT_EQ(text.right() + 1, 390 - 32);
    stage.window.grab().save(grabPath("notification-permission-overlay.png"));
}

TEST(PushNotificationPopupOverlay, OnATabletTheArrowSitsCloser)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 1})"));
    // A tablet profile of 820 x 1180, with the stage built at the same size.
    DeviceProfile::setCurrent(DeviceProfile("Test tablet", UserInterfaceIdiom::Pad, QSizeF(820, 1180), 2, 2360,
                                            SafeAreaInsets{24, 0, 20, 0}, DeviceProfile::Cutout::None));
    NotificationOverlaysStage stage(QSize(820, 1180));
    PushNotificationPopupOverlay overlay(stage.screen);
    overlay.showOverlay();
    ASSERT_TRUE(overlay.lblChooseIt());
    // Centre (410 + 55, 590 + 100); 100 is the tablet offset from the table above.
    EXPECT_NEAR(QRectF(overlay.lblChooseIt()->geometry()).center().x(), 410 + 55, 1.0);
    EXPECT_NEAR(QRectF(overlay.lblChooseIt()->geometry()).center().y(), 590 + 100, 1.0);
    // Variant 1 has the arrow label but no description label.
    EXPECT_EQ(overlay.lblDescription(), nullptr);
}

TEST(PushNotificationPopupOverlay, OtherVariantsShowNothing)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 0})"));
    NotificationOverlaysStage stage;
    PushNotificationPopupOverlay overlay(stage.screen);
    overlay.showOverlay();
    EXPECT_EQ(overlay.lblChooseIt(), nullptr);
    EXPECT_EQ(overlay.lblDescription(), nullptr);
}

TEST(PushNotificationPopupOverlay, TheArrowBouncesUntilTheOverlayCloses)
{
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 1})"));
    NotificationOverlaysStage stage;
    PushNotificationPopupOverlay overlay(stage.screen);
    // The clock is held so that every step below moves animation time by exactly 10 ms.
    ViewPropertyAnimator::holdClockForTesting();
    overlay.showOverlay();
    QPointer<QWidget> arrow = overlay.arrow();
    ASSERT_TRUE(arrow);
    // Two whole bounces (a rest, the jump and the fall), looked at every 10 ms of animation time.
    QList<int> heights;
    // 240 steps of 10 ms give 2.4 s of animation time.
    for (int step = 0; step < 240; ++step) {
        ViewPropertyAnimator::advanceClockForTesting(0.01);
        heights.append(arrow->y());
    }
    // The clock is released before closing, so the close runs on ordinary time.
    ViewPropertyAnimator::releaseClockForTesting();
    const auto [lowest, highest] = std::minmax_element(heights.begin(), heights.end());
    EXPECT_EQ(*lowest, 0) << "up to centre 11";
    EXPECT_EQ(*highest, 5) << "down to centre 16.2";

    overlay.closeView();
    // A second close must be harmless.
    overlay.closeView();
    flushDeferredDeletes();
    // Once deferred deletions run, the arrow is gone and the label accessor answers nullptr.
    EXPECT_TRUE(arrow.isNull());
    EXPECT_EQ(overlay.lblChooseIt(), nullptr);
    // A further 800 ms of ordinary time pass with the overlay closed and its arrow deleted.
    TestSupport::spin(800);
}

// Builds a handler with fixed title and text and the given button titles; buttonAction is set only
// when withBlock is true, and each run increments *runs when a counter is given.
std::shared_ptr<AppNotificationHandler> handler(QString close, QString action, bool withBlock, int* runs = nullptr)
{
    auto h = std::make_shared<AppNotificationHandler>();
    h->popupTitle = "Check your hearing";
    h->popupText = "Take a short hearing test with your headphones and see how well each ear hears.";
    h->closeButtonText = close;
    h->actionButtonText = action;
    if (withBlock)
        h->buttonAction = [runs] {
            if (runs)
                ++*runs;
        };
    return h;
}

TEST(PopupNotification, FillsTheCardFromItsHandler)
{
    struct Row {
        const char* name;
        QString close;
        QString action;
        bool block;
        QString closeTitle;
        bool actionShown;
    };
    // An empty close title falls back to "CLOSE", and the action button shows only when both a
    // title and a block are given.
    for (const Row& row : {Row{"AllGiven", "Not now", "Start", true, "Not now", true},
                           Row{"BlockWithoutTitle", "Later", "", true, "Later", false},
                           Row{"TitleWithoutBlock", "", "Start", false, "CLOSE", false}}) {
        // No window is needed: loadViewIfNeeded builds the view so its widgets can be read.
        PopupNotificationViewController card;
        card.setNotificationHandler(handler(row.close, row.action, row.block));
        card.loadViewIfNeeded();
        EXPECT_EQ(card.btnCancel()->title(), row.closeTitle) << row.name;
        EXPECT_EQ(!card.btnAction()->isHidden(), row.actionShown) << row.name;
        EXPECT_EQ(card.lblNotificationTitle()->text(), "Check your hearing") << row.name;
        // No popupLogo is set, so the logo area is hidden.
        EXPECT_TRUE(card.vLogoContainer()->isHidden()) << "no logo, no logo area";
    }
}

TEST(PopupNotification, TheActionDismissesTheCardAndRunsOnce)
{
    // Without the registered scene nothing is shown (see WithoutItsSceneNothingIsShown).
    PopupNotificationViewController::registerScene();
    NotificationOverlaysStage stage;
    int runs = 0;
    PopupNotificationViewController::showNotificationWithHandler(handler("Not now", "Start the test", true, &runs));
    // The presentation must finish before the click.
    ASSERT_TRUE(waitForTransitions(stage.window));
    auto* card = qobject_cast<PopupNotificationViewController*>(stage.screen->presentedViewController());
    ASSERT_NE(card, nullptr);
    QTest::mouseClick(card->btnAction(), Qt::LeftButton);
    // The block runs once, on the click.
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(stage.screen->presentedViewController(), nullptr);
}

TEST(PopupNotification, AClickedTwiceCardRunsItsActionOnce)
{
    PopupNotificationViewController::registerScene();
    NotificationOverlaysStage stage;
    int runs = 0;
    PopupNotificationViewController::showNotificationWithHandler(handler("Not now", "Start the test", true, &runs));
    ASSERT_TRUE(waitForTransitions(stage.window));
    auto* card = qobject_cast<PopupNotificationViewController*>(stage.screen->presentedViewController());
    ASSERT_NE(card, nullptr);
    // Two actions and a close in a row run the block once, and the card still leaves.
    card->buttonAction();
    card->buttonAction();
    card->closeButtonAction();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stage.screen->presentedViewController() == nullptr; }));
}

TEST(PopupNotification, AClickWhileTheCardFadesInRunsTheActionAndTheCardStillGoes)
{
    PopupNotificationViewController::registerScene();
    NotificationOverlaysStage stage;
    int runs = 0;
    PopupNotificationViewController::showNotificationWithHandler(handler("Not now", "Start the test", true, &runs));
    auto* card = qobject_cast<PopupNotificationViewController*>(stage.screen->presentedViewController());
    ASSERT_NE(card, nullptr);
    // No wait here: the card is still arriving when the action is triggered.
    ASSERT_TRUE(card->isBeingPresented());
    // The block runs at once, and the card leaves only after it has arrived; runs stays 1.
    card->buttonAction();
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return stage.screen->presentedViewController() == nullptr; }))
        << "the card leaves once it has arrived";
    EXPECT_EQ(runs, 1);
}

TEST(PopupNotification, WithoutItsSceneNothingIsShown)
{
    NotificationOverlaysStage stage;
    // This test registers no scene, so nothing is presented.
    PopupNotificationViewController::showNotificationWithHandler(handler("", "", false));
    EXPECT_EQ(stage.screen->presentedViewController(), nullptr);
}

TEST(PopupNotification, LooksFinishedInBothSchemes)
{
    PopupNotificationViewController::registerScene();
    for (const QString& scheme : schemeIds()) {
        PBAppearance::appearance().setSchemeWithId(scheme);
        NotificationOverlaysStage stage;
        auto h = handler("Not now", "Start the test", true);
        // A 72 x 72 logo tinted with brandRed; buttonsAxis 1 stacks the buttons vertically.
        h->popupLogo = ImageAssets::imageNamed("hearTestTabLogo", QSizeF(72, 72));
        h->popupLogo = ImageAssets::tinted(h->popupLogo, PaletteColor::named("brandRed").resolved());
        h->buttonsAxis = 1;
        PopupNotificationViewController::showNotificationWithHandler(h);
        ASSERT_TRUE(waitForTransitions(stage.window));
        stage.window.grab().save(grabPath(QStringLiteral("in-app-popup-%1.png").arg(scheme)));
        auto* card = qobject_cast<PopupNotificationViewController*>(stage.screen->presentedViewController());
        ASSERT_NE(card, nullptr);
        // Both buttons are mapped into the card's view, so their y values compare in one space.
        EXPECT_LT(card->btnAction()->mapTo(card->view(), QPoint()).y(), card->btnCancel()->mapTo(card->view(), QPoint()).y())
            << "stacked: the action above the close button";
    }
}

}  // namespace
