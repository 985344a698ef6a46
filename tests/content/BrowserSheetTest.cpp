// The in-app browser sheet that the feed's web items, the caption help and the settings' web
// pages open: its browser button, what it says when no browser opens, and its look in both
// colour schemes.
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/views/SafariViewController.h"
#include "platform/views/Window.h"
#include "shell/InAppBrowser.h"
#include "support/ScreenTestSupport.h"
#include "ui/PBAppearance.h"

namespace {

/// Stands in for the desktop's browser: keeps every address handed to it.
class CaughtBrowserAddresses : public QObject {
    Q_OBJECT
public:
    QList<QUrl> addresses;

public slots:
    void openAddress(const QUrl& url) { addresses.append(url); }
};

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
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https")})
            QDesktopServices::unsetUrlHandler(scheme);
        PBAppearance::appearance().setApplicationWindow(nullptr);
    }

    SafariViewController* openSheet(const QUrl& url)
    {
        InAppBrowser::openURL(root, url);
        auto* sheet = qobject_cast<SafariViewController*>(root->presentedViewController());
        EXPECT_TRUE(ScreenTestSupport::waitForTransitions(window));
        return sheet;
    }

    Window window;
    ViewController* root = new ViewController;
};

}  // namespace

TEST_F(BrowserSheet, OpenInBrowserHandsTheAddressToTheBrowserOrSaysNoneOpenedIt)
{
    const QUrl page(QStringLiteral("https://sonarium.app/disclaimer.html"));
    SafariViewController* sheet = openSheet(page);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->openButton()->isVisible());
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible());

    CaughtBrowserAddresses browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "openAddress");
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    EXPECT_EQ(browser.addresses, QList<QUrl>{page});
    EXPECT_FALSE(sheet->openFailedLabel()->isVisible());

    // The offscreen desktop has no browser: the sheet says so instead of doing nothing.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    EXPECT_TRUE(sheet->openFailedLabel()->isVisible());
    EXPECT_EQ(browser.addresses.size(), 1);
}

TEST_F(BrowserSheet, OffersTheBrowserOnlyForWebAddresses)
{
    struct Case {
        const char* address;
        bool browserButton;
    };
    const Case cases[] = {{"https://sonarium.app/articles/hearing-health", true},
                          {"http://127.0.0.1:9/feed", true},
                          {"qrc:/help/en/measuring.html", false},
                          {"file:///etc/hosts", false}};
    for (const Case& c : cases) {
        SafariViewController sheet{QUrl(QString::fromLatin1(c.address))};
        sheet.view()->resize(390, 844);
        sheet.view()->show();
        EXPECT_EQ(sheet.openButton()->isVisible(), c.browserButton) << c.address;
        CaughtBrowserAddresses browser;
        for (const QString& scheme : {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("qrc"), QStringLiteral("file")})
            QDesktopServices::setUrlHandler(scheme, &browser, "openAddress");
        sheet.openInBrowser();
        for (const QString& scheme : {QStringLiteral("qrc"), QStringLiteral("file")})
            QDesktopServices::unsetUrlHandler(scheme);
        EXPECT_EQ(browser.addresses.size(), c.browserButton ? 1 : 0) << c.address;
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

#include "BrowserSheetTest.moc"
