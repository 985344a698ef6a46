// The in-app browser sheet that the feed's web items, the caption help and the settings' web
// pages open: its browser button, what it says when no browser opens (known from xdg-open's
// exit, with a stand-in xdg-open on PATH), its texts in each language and its look in both
// colour schemes.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/foundation/Localization.h"
#include "platform/views/DesktopBrowser.h"
#include "platform/views/SafariViewController.h"
#include "platform/views/Window.h"
#include "shell/InAppBrowser.h"
#include "support/ScreenTestSupport.h"
#include "support/StandInOpener.h"
#include "support/TestSupport.h"
#include "ui/PBAppearance.h"

namespace {

class BrowserSheet : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(390, 844);
        window.setSafeAreaInsets(QMargins(0, 47, 0, 34));
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        PBAppearance::appearance().setApplicationWindow(&window);
    }
    void TearDown() override
    {
        Localization::setLanguageOverride(QString());
        PBAppearance::appearance().setApplicationWindow(nullptr);
    }

    SafariViewController* openSheet(const QUrl& url)
    {
        InAppBrowser::openURL(root, url);
        auto* sheet = qobject_cast<SafariViewController*>(root->presentedViewController());
        EXPECT_TRUE(ScreenTestSupport::waitForTransitions(window));
        return sheet;
    }

    /// Whether an xdg-open the sheet started has not ended yet.
    static bool openerRunning() { return DesktopBrowser::openersRunning() > 0; }

    Window window;
    ViewController* root = new ViewController;
};

}  // namespace

TEST_F(BrowserSheet, SaysNoBrowserOpenedTheAddressOnlyWhenTheOpenerFails)
{
    const QUrl page(QStringLiteral("https://example.org/articles/?from=sonarium"));
    SafariViewController* sheet = openSheet(page);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->openButton()->isVisible());
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible());
    TestSupport::StandInOpener opener;

    // A browser took it: xdg-open exits 0 and the sheet says nothing.
    opener.exitWith(0);
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return opener.opened().size() == 1 && !openerRunning(); }));
    EXPECT_EQ(opener.opened(), QStringList{page.toString(QUrl::FullyEncoded)});
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible());

    // None took it: the answer comes with xdg-open's exit, and the click did not wait for it.
    opener.exitWith(3, true);
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return opener.opened().size() == 2; }));
    EXPECT_TRUE(openerRunning()) << "the opener is still running";
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible()) << "nothing is known before it exits";
    opener.release();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->openFailedLabel()->isVisible(); }));

    // A new try hides the message until its own answer; no opener at all is a failure too.
    opener.exitWith(0);
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return opener.opened().size() == 3 && !openerRunning(); }));
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible());
    opener.remove();
    qputenv("PATH", QByteArray());  // nowhere to find xdg-open (restored by the opener)
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return sheet->openFailedLabel()->isVisible(); }));
}

TEST_F(BrowserSheet, OffersTheBrowserOnlyForWebAddresses)
{
    struct Case {
        const char* address;
        bool browserButton;
    };
    const Case cases[] = {{"https://example.org/articles/hearing-health", true},
                          {"http://127.0.0.1:9/feed", true},
                          {"qrc:/help/en/measuring.html", false},
                          {"file:///etc/hosts", false}};
    TestSupport::StandInOpener opener;
    opener.exitWith(0);
    int handed = 0;
    for (const Case& c : cases) {
        SafariViewController sheet{QUrl(QString::fromLatin1(c.address))};
        sheet.view()->resize(390, 844);
        sheet.view()->show();
        EXPECT_EQ(sheet.openButton()->isVisible(), c.browserButton) << c.address;
        sheet.openInBrowser();
        if (c.browserButton)
            ++handed;
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !openerRunning(); })) << c.address;
        EXPECT_EQ(opener.opened().size(), handed) << c.address;
    }
}

TEST_F(BrowserSheet, ItsTextsComeFromTheLocalisationTables)
{
    for (const char* language : {"en", "zh-CN"}) {
        Localization::setLanguageOverride(QString::fromLatin1(language));
        SafariViewController sheet{QUrl(QStringLiteral("https://example.org/"))};
        sheet.loadViewIfNeeded();
        EXPECT_EQ(sheet.openButton()->text(), Localization::localizedString(QStringLiteral("browser.open_in_browser"))) << language;
        EXPECT_EQ(sheet.openFailedLabel()->text(), Localization::localizedString(QStringLiteral("browser.not_opened"))) << language;
        EXPECT_NE(sheet.openFailedLabel()->text(), QStringLiteral("browser.not_opened")) << language << ": no text in the table";
        if (QLatin1String(language) == QLatin1String("zh-CN"))
            EXPECT_TRUE(sheet.openButton()->text().contains(QStringLiteral("浏览器")));
    }
}

TEST_F(BrowserSheet, FollowsTheColourScheme)
{
    SafariViewController* sheet = openSheet(QUrl(QStringLiteral("https://sonarium.app/tag/articles/")));
    ASSERT_NE(sheet, nullptr);
    // Below the button, where only the sheet's background shows.
    const QPoint background(20, 800);
    for (const char* scheme : {PBAppearance::kWhiteSchemeId, PBAppearance::kDefaultSchemeId, PBAppearance::kWhiteSchemeId}) {
        SCOPED_TRACE(scheme);
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();
        const int lightness = shot.pixelColor(background * shot.devicePixelRatio()).lightness();
        if (QLatin1String(scheme) == QLatin1String(PBAppearance::kWhiteSchemeId))
            EXPECT_GT(lightness, 200) << "a dark sheet in the light scheme";
        else
            EXPECT_LT(lightness, 60) << "a light sheet in the dark scheme";
        shot.save(ScreenTestSupport::grabPath(QStringLiteral("browser-sheet-%1.png").arg(QString::fromLatin1(scheme))));
    }
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

