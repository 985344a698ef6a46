// Finding the screen in front and the innermost navigation stack, opening web pages in the
// in-app browser, and starting the main screen by its class name.
#include <gtest/gtest.h>

#include <QPushButton>

#include "MainScreenStandIn.h"
#include "ScreensTestSupport.h"
#include "shell/InAppBrowser.h"
#include "shell/MainViewControllerWrapper.h"
#include "platform/views/ViewControllerLookup.h"
#include "services/snmAmplitudeEventObjectId.h"
#include "shell/snmViewController.h"
#include "platform/views/SafariViewController.h"
#include "platform/web/WebView.h"
#include "shell/LocalPageViewController.h"
#include "platform/views/SplitViewController.h"
#include "platform/views/TabBarController.h"

namespace {

using namespace ViewControllerLookup;

// Holds the window that the lookup helpers start from; the window lives exactly as long as the
// stage, so each test's screens stay on screen only until the test's end.
struct ViewControllerHelpersStage {
    Window window;
    ViewControllerHelpersStage(ViewController* root)
    {
        window.resize(390, 844);
        // The root is set before the window is made key and visible, so the appearance in the next
        // line happens with the screen tree already in place.
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
};

// Lookup has to follow the presentation into the tab container, then into its first tab, then down
// to the top of that tab's stack.
TEST(ViewControllerLookup, FindsTheSecondScreenOfAStackInsideAPresentedTabContainer)
{
    auto* rootStack = new NavigationController(new ViewController);
    ViewControllerHelpersStage stage(rootStack);
    auto* first = new ViewController;
    auto* second = new ViewController;
    auto* innerStack = new NavigationController(first);
    innerStack->pushViewController(second, false);
    auto* tabs = new TabBarController;
    tabs->setViewControllers({innerStack, new ViewController});
    // Presented without animation, so the lookups below see the finished hierarchy at once.
    rootStack->presentViewController(tabs, false);
    EXPECT_EQ(currentViewController(), second);
    EXPECT_EQ(topNavigationController(), innerStack);
}

// Before anything is presented, a split view resolves to its last child, and within that stack to
// its top screen.
TEST(ViewControllerLookup, APresentedScreenWinsOverASplitViewsLastScreen)
{
    auto* split = new SplitViewController;
    auto* primary = new ViewController;
    auto* secondary = new NavigationController(new ViewController);
    split->setViewControllers({primary, secondary});
    ViewControllerHelpersStage stage(split);
    // The secondary stack holds a single screen, so its top is that screen.
    EXPECT_EQ(findBestViewController(split), secondary->topViewController());
    EXPECT_EQ(findBestNavigationController(split), secondary);
    auto* presented = new ViewController;
    split->presentViewController(presented, false);
    EXPECT_EQ(currentViewController(), presented);
}

// A container with no children answers itself as the best screen, but only a navigation stack
// counts as its own navigation controller.
TEST(ViewControllerLookup, EmptyContainersAnswerThemselvesOrNothing)
{
    NavigationController emptyStack;
    TabBarController emptyTabs;
    SplitViewController emptySplit;
    ViewController plain;
    EXPECT_EQ(findBestViewController(&emptyStack), &emptyStack);
    EXPECT_EQ(findBestViewController(&emptyTabs), &emptyTabs);
    EXPECT_EQ(findBestViewController(&emptySplit), &emptySplit);
    EXPECT_EQ(findBestNavigationController(&emptyStack), &emptyStack);
    EXPECT_EQ(findBestNavigationController(&emptyTabs), nullptr);
    EXPECT_EQ(findBestNavigationController(&emptySplit), nullptr);
    EXPECT_EQ(findBestNavigationController(&plain), nullptr) << "no children, presents nothing";
}

// Children are searched only when looking for a stack; the screen in front stays the parent
// itself.
TEST(ViewControllerLookup, APlainScreensFirstChildLeadsToItsStack)
{
    auto* screen = new ViewController;
    auto* childStack = new NavigationController(new ViewController);
    screen->addChildViewController(childStack);
    ViewControllerHelpersStage stage(screen);
    EXPECT_EQ(topNavigationController(), childStack);
    EXPECT_EQ(currentViewController(), screen) << "children do not count for the screen in front";
}

TEST(InAppBrowser, OpensWebAddressesOnlyInTheBrowserSheet)
{
    auto* screen = new ViewController;
    ViewControllerHelpersStage stage(screen);
    // The one-argument form is used here, with no screen to present on; each of these strings, the
    // empty one included, must be refused.
    for (const char* refused : {"", "not a url", "file:///etc/passwd", "javascript:alert(1)", "mailto:a@b.c"})
        EXPECT_FALSE(InAppBrowser::openURLString(refused)) << refused;
    // Checks that no refusal left a sheet behind.
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    EXPECT_TRUE(InAppBrowser::openURLString(screen, "https://example.org/help"));
    auto* sheet = qobject_cast<SafariViewController*>(screen->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->url(), QUrl("https://example.org/help"));
    // The sheet's appearance must finish before done() is called, and the second wait lets the
    // dismissal finish before the check.
    ASSERT_TRUE(waitForTransitions(stage.window));
    sheet->done();
    ASSERT_TRUE(waitForTransitions(stage.window));
    EXPECT_EQ(screen->presentedViewController(), nullptr);
}

// Gives a screen that is also an snmAmplitudeEventObjectId, so the legal pages are opened from
// both kinds of presenter.
class NamedScreen : public ViewController, public snmAmplitudeEventObjectId {
public:
    QString amplitudeId() const override { return "settings"; }
};

TEST(InAppBrowser, ShowsTheLegalPagesShippedWithTheApplicationInside)
{
    // Each case pairs an opener with the page address it must load, the heading its text must
    // begin with, and phrases the page must contain.
    struct Case {
        void (*open)(ViewController*);
        const char* address;
        const char* heading;
        QStringList promises;
    };
    const Case cases[] = {
        {&InAppBrowser::openPrivacyPolicy, "qrc:/legal/privacy-policy.html", "Privacy policy",
         {"both to OpenStreetMap", "random identifier made once for this installation", "keeps the place",
          "your own user folders", "leaving its field empty goes back to OpenStreetMap"}},
        {&InAppBrowser::openTermsOfUser, "qrc:/legal/terms-of-use.html", "Terms of use", {"not calibrated"}},
    };
    for (const Case& c : cases) {
        // Each page is opened once from a NamedScreen and once from a plain screen, and both runs
        // expect the same page.
        for (auto* screen : {static_cast<ViewController*>(new NamedScreen), new ViewController}) {
            ViewControllerHelpersStage stage(screen);
            c.open(screen);
            auto* page = qobject_cast<LocalPageViewController*>(screen->presentedViewController());
            ASSERT_NE(page, nullptr) << c.address;
            EXPECT_EQ(page->url(), QUrl(QString::fromLatin1(c.address)));
            // The page's text is read only after the transition, once the web view has shown its
            // content.
            ASSERT_TRUE(waitForTransitions(stage.window));
            const QString shown = page->webView()->toPlainText();
            EXPECT_TRUE(shown.startsWith(QString::fromLatin1(c.heading))) << shown.left(80).toStdString();
            for (const QString& promise : c.promises)
                EXPECT_TRUE(shown.contains(promise)) << c.address << " says " << promise.toStdString();
            // The screenshot is named after the page's file, for example
            // "qrc:/legal/privacy-policy.html" becomes "privacy-policy.html.png".
            stage.window.grab().save(ScreenTestSupport::grabPath(QUrl(QString::fromLatin1(c.address)).fileName() + QStringLiteral(".png")));
            page->doneButton()->click();
            ASSERT_TRUE(waitForTransitions(stage.window));
            EXPECT_EQ(screen->presentedViewController(), nullptr) << "Done closes the page";
        }
    }
}

TEST(MainViewControllerWrapper, StartsTheRegisteredMainScreenAndNothingWithoutOne)
{
    // Called before any factory is registered in this test, and expected to start nothing.
    EXPECT_EQ(MainViewControllerWrapper::startMainViewControllerAnimated(false, nullptr), nullptr);
    MainScreenStandIn started;
    bool animatedAsked = false;
    MainViewControllerWrapper::registerMainScreenClass(
        {[&](bool animated, std::shared_ptr<TransitioningDelegate>) -> ViewController* {
             animatedAsked = animated;
             // Returning the address of a local object lets the check below compare identity,
             // which shows the factory's result is passed through unchanged.
             return &started;
         },
         {}});
    EXPECT_EQ(MainViewControllerWrapper::startMainViewControllerAnimated(true, nullptr), &started);
    EXPECT_TRUE(animatedAsked);
}

// Height picks the picture on phones: 667 and 568 share one, while 736 and 844 each get their own.
TEST(snmViewController, ChoosesItsLaunchPictureByDeviceAndHeight)
{
    EXPECT_EQ(snmViewController::launchImageName(true, 1024), "backPad");
    EXPECT_EQ(snmViewController::launchImageName(false, 736), "back");
    EXPECT_EQ(snmViewController::launchImageName(false, 667), "iphone6Loading");
    EXPECT_EQ(snmViewController::launchImageName(false, 568), "iphone6Loading");
    EXPECT_EQ(snmViewController::launchImageName(false, 844), "back4");
}

TEST(snmViewController, PresentsTheMainScreenMadeForItOnceItAppears)
{
    // Starts as a non-null value, so the null check below shows the factory was called with no pan
    // target rather than never called.
    QObject* panTargetSeen = reinterpret_cast<QObject*>(1);
    MainViewControllerWrapper::registerMainScreenClass(
        {{}, [&](QObject* panTarget, ViewController*) -> ViewController* {
             panTargetSeen = panTarget;
             return new MainScreenStandIn;
         }});
    auto* root = new snmViewController;
    // Showing the root through the stage is what makes it appear and so present its main screen.
    ViewControllerHelpersStage stage(root);
    ASSERT_NE(root->mainController(), nullptr);
    EXPECT_EQ(panTargetSeen, nullptr) << "no records screen was given";
    EXPECT_EQ(root->presentedViewController(), root->mainController());
}

}  // namespace
