// Sharing links: the desktop share sheet's link actions (only web links are offered; "Copy link"
// puts them on the clipboard, "Open in browser" answers by the browser launcher's exit) and the
// feed article's share button handing its link to the share service.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QTest>

#include <optional>

#include "content/FeedItem.h"
#include "content/HTMLPreviewViewController.h"
#include "platform/foundation/Localization.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/share/DesktopShareService.h"
#include "platform/views/AlertController.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "support/ShareRecorder.h"
#include "support/StandInOpener.h"
#include "ui/Button.h"

namespace {

TEST(DesktopLinkSharing, OnlyWebLinksAreOffered)
{
    struct Case {
        const char* link;
        bool offered;
    } const cases[] = {
        {"https://sonarium.app/blog/loud", true},
        {"http://sonarium.app/blog/loud", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"mailto:someone@example.org", false},
    };
    for (const Case& c : cases) {
        const QUrl link(QString::fromLatin1(c.link));
        // webLinks returns the passing link itself, or an empty list.
        EXPECT_EQ(DesktopShareService::webLinks({link}), c.offered ? QList<QUrl>{link} : QList<QUrl>{}) << c.link;
    }
}

// Each test gets a visible 390 × 844 window with a plain root screen. sheet() returns whatever the
// root presents, cast to AlertController, or null when nothing is presented or it is another type.
class DesktopLinkSheet : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = new ViewController();
        window.resize(390, 844);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }

    AlertController* sheet() const { return qobject_cast<AlertController*>(root->presentedViewController()); }

    Window window;
    ViewController* root = nullptr;
    // The service is used directly, not through ServiceSlot.
    DesktopShareService sharing;
};

TEST_F(DesktopLinkSheet, CopyLinkPutsTheWebLinksOnTheClipboardAndAnswersOnce)
{
    // Clearing first ensures the later clipboard text can only come from this copy.
    QGuiApplication::clipboard()->clear();
    const QUrl link(QStringLiteral("https://sonarium.app/blog/loud"));
    QList<bool> answers;
    // The file link comes before the web link; only the web link may reach the clipboard.
    sharing.share({{}, QStringLiteral("How loud is too loud?"), {QUrl(QStringLiteral("file:///etc/passwd")), link}}, root,
                  [&](bool shared) { answers.append(shared); });
    ASSERT_NE(sheet(), nullptr);
    QStringList titles;
    for (const AlertAction& action : sheet()->actions())
        titles.append(action.title);
    // The action order is fixed: index 0 copies and index 1 opens the browser.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Copy link"), QStringLiteral("Open in browser"), QStringLiteral("Cancel")}));
    // The screenshot is grabbed only after transitions end, so it shows the settled sheet.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
    const QImage image = window.grab().toImage();
    EXPECT_TRUE(image.save(ScreenTestSupport::grabPath(QStringLiteral("share-link-sheet.png"))));

    // The completion must run exactly once, with true.
    QTest::mouseClick(sheet()->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), link.toString()) << "only the web link is copied";
}

TEST_F(DesktopLinkSheet, OpenInBrowserAnswersYesOnlyWhenTheBrowserLauncherSucceedsAndOtherwiseSaysSo)
{
    // A stand-in xdg-open as the whole PATH: it exits with the case's status, or is missing.
    struct Case {
        const char* launcher;
        std::optional<int> exitStatus;  ///< none: no launcher to start
        bool handedOn;
    } const cases[] = {{"exits 0", 0, true}, {"exits 3", 3, false}, {"missing", std::nullopt, false}};
    const QUrl link(QStringLiteral("https://sonarium.app/blog/loud"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.launcher);
        TestSupport::StandInOpener launcher(TestSupport::StandInOpener::Path::Whole);
        // In the missing case exitWith is never called.
        if (c.exitStatus)
            launcher.exitWith(*c.exitStatus);
        QList<bool> answers;
        // Each loop pass presents a new sheet on the same root. Each pass waits until the root
        // presents nothing, so the next sheet() finds the new sheet.
        sharing.share({{}, QStringLiteral("How loud is too loud?"), {link}}, root, [&](bool shared) { answers.append(shared); });
        ASSERT_NE(sheet(), nullptr);
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
        QTest::mouseClick(sheet()->buttonForAction(1), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !answers.isEmpty(); }));
        EXPECT_EQ(answers, QList<bool>{c.handedOn});
        if (c.handedOn) {
            ASSERT_TRUE(TestSupport::waitUntil([&] { return root->presentedViewController() == nullptr; })) << "the sheet closed";
            TestSupport::spin(200);  // time an alert would have to come up
            EXPECT_EQ(root->presentedViewController(), nullptr) << "nothing to tell";
            continue;
        }
        // The user is told, in the browser sheet's words, with the address to copy.
        const QString notOpened = Localization::localizedString(QStringLiteral("browser.not_opened"));
        AlertController* told = nullptr;
        // The poll keeps the presented alert in told and stops only when its message is the
        // localized "browser.not_opened" text.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return (told = sheet()) != nullptr && told->message() == notOpened; }));
        // The alert's title is the address itself.
        EXPECT_EQ(told->title(), link.toString());
        ASSERT_TRUE(ScreenTestSupport::waitForTransitions(window));
        QGuiApplication::clipboard()->clear();
        // The clipboard is cleared just before the tap, so the link found afterwards can only have
        // come from this action.
        QTest::mouseClick(told->buttonForAction(0), Qt::LeftButton);
        ASSERT_TRUE(TestSupport::waitUntil([&] { return root->presentedViewController() == nullptr; }));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), link.toString()) << "its first action copies the address";
    }
}

TEST_F(DesktopLinkSheet, ARequestWithoutAnythingToOfferAnswersNoAndShowsNothing)
{
    QList<bool> answers;
    // With only a javascript link and no title, the completion answers false before share returns,
    // and nothing is presented.
    sharing.share({{}, QString(), {QUrl(QStringLiteral("javascript:alert(1)"))}}, root, [&](bool shared) { answers.append(shared); });
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST(FeedArticleSharing, TheShareButtonHandsTheWebLinkToTheShareService)
{
    // The recorder is installed as the ShareService, so the page's share action reaches it.
    auto recorder = std::make_shared<ShareRecorder>();
    ServiceSlot<ShareService>::set(recorder);
    struct Case {
        const char* shareLink;
        bool shareable;
    } const cases[] = {{"https://sonarium.app/blog/loud", true}, {"javascript:alert(1)", false}, {"not a link", false}};
    for (const Case& c : cases) {
        // One recorder serves all cases, so its requests are cleared each time.
        recorder->requests.clear();
        auto item = FeedItemFactory::feedItemFromDocument(
            QStringLiteral("loud"), {{QStringLiteral("title"), QStringLiteral("How loud is too loud?")},
                                     {QStringLiteral("html"), QStringLiteral("<p>Text</p>")},
                                     {QStringLiteral("share_link"), QString::fromLatin1(c.shareLink)}});
        HTMLPreviewViewController page;
        page.setFeedItem(item);
        page.loadViewIfNeeded();
        // The right bar button exists only when the share link is a web link.
        EXPECT_EQ(page.navigationItem().rightBarButtonWidget() != nullptr, c.shareable) << c.shareLink;
        // The share action is called even without a button, and for such items it must record no
        // request.
        page.shareButtonAction();
        if (!c.shareable) {
            EXPECT_TRUE(recorder->requests.isEmpty()) << c.shareLink;
            continue;
        }
        ASSERT_EQ(recorder->requests.size(), 1);
        const ShareService::Request request = recorder->requests.first();
        // The request carries only the article's link, no files, and the article's title.
        EXPECT_EQ(request.links, QList<QUrl>{QUrl(QString::fromLatin1(c.shareLink))});
        EXPECT_TRUE(request.files.isEmpty());
        EXPECT_EQ(request.title, QStringLiteral("How loud is too loud?"));
    }
}

}  // namespace
