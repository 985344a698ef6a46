// What the privacy step's summary, the privacy policy and the other texts a reader sees say about
// what leaves the computer: every service that receives something by default is named, the map
// source dialog and the policy agree on what an empty field does, and no text shows a setting's
// raw key.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextDocument>
#include <QUrl>

#include "content/FeedDocumentsImport.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/push/PushServiceClient.h"
#include "records/MapSourceAlert.h"
#include "services/Localised.h"
#include "services/iAdAttributionService.h"
#include "shell/InAppBrowser.h"
#include "ui/Label.h"

namespace {

/// The text a reader sees of the page shipped as `resource`.
QString shippedPageText(const QString& resource)
{
    QFile page(resource);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << resource.toStdString();
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.readAll()));
    return document.toPlainText().simplified();
}

/// The summary the privacy step shows above its continue button.
QString privacyStepSummary()
{
    PrivacyPolicyViewController privacy;
    privacy.loadViewIfNeeded();
    return privacy.lblBody()->text().simplified();
}

/// The public servers the application reaches while no setting is stored.
QStringList hostsReachedWithoutSettings()
{
    MapServiceAddresses::setPublicServersAsDefault(true);
    const auto offAgain = qScopeGuard([] { MapServiceAddresses::setPublicServersAsDefault(false); });
    const QString tiles = MapServiceAddresses::tileServer().replace(QRegularExpression(QStringLiteral("\\{[xyz]\\}")), QStringLiteral("0"));
    return {QUrl(tiles).host(), QUrl(MapServiceAddresses::geocoder()).host()};
}

}  // namespace

TEST(PrivacyDisclosure, TheSummaryAndThePolicyNameEveryServiceThatReceivesSomethingByDefault)
{
    const QStringList hosts = hostsReachedWithoutSettings();
    ASSERT_EQ(hosts, (QStringList{QStringLiteral("tile.openstreetmap.org"), QStringLiteral("nominatim.openstreetmap.org")}));
    const QString policy = shippedPageText(QStringLiteral(":/legal/privacy-policy.html"));
    const QString summary = privacyStepSummary();
    for (const QString& host : hosts)
        EXPECT_TRUE(policy.contains(host)) << "the policy names " << host.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("OpenStreetMap"))) << summary.toStdString();
    EXPECT_TRUE(policy.contains(QString::fromUtf8(MapServiceAddresses::kOpenStreetMapAttribution)))
        << "the policy tells where the credit shows";

    // Both say what goes there (the map pictures of an area, a place's coordinates) and what the
    // push service would get; neither promises that nothing is sent.
    struct Reader {
        const char* name;
        QString text;
    };
    for (const Reader& reader : {Reader{"summary", summary}, Reader{"policy", policy}}) {
        SCOPED_TRACE(reader.name);
        for (const char* fact : {"two kinds of request", "pictures", "coordinates", "random identifier", "push service"})
            EXPECT_TRUE(reader.text.contains(QLatin1String(fact), Qt::CaseInsensitive)) << fact;
        for (const char* denial : {"sends none", "sends nothing", "nothing is sent by default"})
            EXPECT_FALSE(reader.text.contains(QLatin1String(denial), Qt::CaseInsensitive)) << denial;
    }
}

TEST(PrivacyDisclosure, TheMapSourceDialogAndThePolicyAgreeOnAnEmptyField)
{
    MapServiceAddresses::setPublicServersAsDefault(true);
    const auto offAgain = qScopeGuard([] { MapServiceAddresses::setPublicServersAsDefault(false); });
    MapSourceAlert::storeTileServer(QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
    ASSERT_NE(MapServiceAddresses::tileServer(), QString::fromLatin1(MapServiceAddresses::kOpenStreetMapTiles));
    MapSourceAlert::storeTileServer(QString());
    ASSERT_EQ(MapServiceAddresses::tileServer(), QString::fromLatin1(MapServiceAddresses::kOpenStreetMapTiles))
        << "an empty field brings OpenStreetMap's tiles back";

    const QString dialog = localised(QStringLiteral("map.source.message"));
    EXPECT_TRUE(dialog.contains(QStringLiteral("empty for OpenStreetMap"))) << dialog.toStdString();
    const QString policy = shippedPageText(QStringLiteral(":/legal/privacy-policy.html"));
    EXPECT_TRUE(policy.contains(QStringLiteral("leaving its field empty goes back to OpenStreetMap")));
    EXPECT_FALSE(policy.contains(QStringLiteral("turn these requests off when stored empty")));
}

TEST(PrivacyDisclosure, NoTextTheReaderSeesShowsASettingsKey)
{
    const QStringList settingKeys = {
        QString::fromLatin1(MapServiceAddresses::kTileServerKey),   QString::fromLatin1(MapServiceAddresses::kTileAttributionKey),
        QString::fromLatin1(MapServiceAddresses::kGeocoderKey),     QString::fromLatin1(PushServiceClient::kEndpointKey),
        QString::fromLatin1(RemoteConfig::kRemoteConfigURLKey),     QString::fromLatin1(iAdAttributionService::kEndpointURLKey),
        QString::fromLatin1(FeedDocumentsImport::kSourceKey),       QString::fromLatin1(InAppBrowser::kArticlesPageKey),
        QString::fromLatin1(InAppBrowser::kHearingHealthArticlesKey), QString::fromLatin1(InAppBrowser::kWriteReviewPageKey),
    };
    static const QRegularExpression shoutedKey(QStringLiteral("\\b[A-Z][A-Z0-9]*_[A-Z0-9_]+\\b"));
    const QList<std::pair<const char*, QString>> texts = {
        {"privacy step", privacyStepSummary()},
        {"privacy policy", shippedPageText(QStringLiteral(":/legal/privacy-policy.html"))},
        {"terms of use", shippedPageText(QStringLiteral(":/legal/terms-of-use.html"))},
        {"disclaimer", shippedPageText(QStringLiteral(":/legal/disclaimer.html"))},
        {"map source dialog", localised(QStringLiteral("map.source.message"))},
        {"no page to open", localised(QStringLiteral("web_page.none"))},
    };
    for (const auto& [name, text] : texts) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(text.isEmpty());
        for (const QString& key : settingKeys)
            EXPECT_FALSE(text.contains(key)) << key.toStdString();
        EXPECT_FALSE(shoutedKey.match(text).hasMatch()) << shoutedKey.match(text).captured().toStdString();
    }
}
