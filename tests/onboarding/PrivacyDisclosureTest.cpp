// What the privacy step's summary, the privacy policy and the other texts a reader sees say about
// what is kept and what leaves the computer: every service that receives something by default is
// named, so is every host a configuration or feed the user sets up leads to without naming it,
// and every file the first start keeps for the cloud stand-ins; the map source dialog and the
// policy agree on what an empty field does, and no text shows a setting's raw key.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QUrl>

#include "content/AEProductController.h"
#include "content/FeedDocumentsImport.h"
#include "content/FeedItem.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/CloudInstallations.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/push/PushServiceClient.h"
#include "records/MapSourceAlert.h"
#include "services/Localised.h"
#include "services/iAdAttributionService.h"
#include "shell/InAppBrowser.h"
#include "ui/Label.h"
#include "support/TestSupport.h"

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

/// The whole file of the page shipped as `resource`.
QString shippedPageSource(const QString& resource)
{
    QFile page(resource);
    EXPECT_TRUE(page.open(QIODevice::ReadOnly)) << resource.toStdString();
    return QString::fromUtf8(page.readAll());
}

/// How many times `element` opens in `html`.
int countOf(const QString& html, const char* element)
{
    return int(html.count(QRegularExpression(QStringLiteral("<%1[ >]").arg(QLatin1String(element)))));
}

/// The names of services and programs in `text`, which read the same in every language: host
/// names, words with a capital inside ("OpenStreetMap", "PipeWire") and the map credit.
QSet<QString> namedServices(const QString& text)
{
    static const QRegularExpression name(QStringLiteral("[a-z]+(\\.[a-z]+)+\\.[a-z]{2,}|(?<![A-Za-z])[A-Z][a-z]+[A-Z][A-Za-z]*(?![A-Za-z])|© OpenStreetMap contributors"));
    QSet<QString> names;
    for (auto it = name.globalMatch(text); it.hasNext();)
        names.insert(it.next().captured());
    return names;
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

/// The host the promoted application's store lookup contacts while no lookup host is set: the
/// request goes through a local proxy that only notes the host it is asked for and hangs up.
QString hostOfPromotedAppLookup()
{
    QTcpServer proxy;
    EXPECT_TRUE(proxy.listen(QHostAddress::LocalHost));
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxy.serverPort()));
    const auto directAgain = qScopeGuard([] { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); });
    QByteArray requestLine;
    QObject::connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        QTcpSocket* client = proxy.nextPendingConnection();
        QObject::connect(client, &QTcpSocket::readyRead, client, [&requestLine, client] {
            if (!client->canReadLine())
                return;
            requestLine = client->readLine().trimmed();
            client->disconnectFromHost();
        });
    });
    bool answered = false;
    AEProductController::sharedInstance().loadIconAndSKVCFromAppStoreWith(42, [&answered](bool) { answered = true; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return answered; }));
    // "CONNECT host:443 HTTP/1.1" for https, "GET http://host/... HTTP/1.1" for http.
    const QList<QByteArray> parts = requestLine.split(' ');
    if (parts.size() < 2)
        return {};
    return parts[0] == "CONNECT" ? QString::fromLatin1(parts[1].split(':').first()) : QUrl(QString::fromLatin1(parts[1])).host();
}

/// The host a video's preview picture in the feed comes from while no picture host is set.
QString hostOfFeedVideoPreview()
{
    const VideoFeedItem video(QStringLiteral("video"), {{QStringLiteral("video_url"), QStringLiteral("https://videos.example.org/watch?v=abc123")}});
    const std::optional<QUrl> preview = video.thumbnailUrl();
    return preview ? preview->host() : QString();
}

/// The text a reader sees of the shipped privacy policy, by every language the app has.
QMap<QString, QString> shippedPolicyByLanguage()
{
    QMap<QString, QString> policies;
    const auto offLanguage = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    for (const QString& language : QDir(QStringLiteral(":/l10n")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Localization::setLanguageOverride(language);
        policies.insert(language, shippedPageText(QLatin1Char(':') + QUrl(localised(QStringLiteral("privacyPolicyURL"))).path()));
    }
    return policies;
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

    // Both say what goes there (the map pictures of an area, a place's coordinates), what the
    // push service would get and that an unsaved measurement is removed; neither promises that
    // nothing is sent.
    struct Reader {
        const char* name;
        QString text;
    };
    for (const Reader& reader : {Reader{"summary", summary}, Reader{"policy", policy}}) {
        SCOPED_TRACE(reader.name);
        for (const char* fact : {"two kinds of request", "pictures", "coordinates", "random identifier", "push service",
                                 "removed at the next start"})
            EXPECT_TRUE(reader.text.contains(QLatin1String(fact), Qt::CaseInsensitive)) << fact;
        for (const char* denial : {"sends none", "sends nothing", "nothing is sent by default"})
            EXPECT_FALSE(reader.text.contains(QLatin1String(denial), Qt::CaseInsensitive)) << denial;
    }
}

TEST(PrivacyDisclosure, ThePolicyNamesEveryHostAConfigurationOrFeedLeadsToWithoutNamingIt)
{
    const QStringList hosts = {hostOfPromotedAppLookup(), hostOfFeedVideoPreview()};
    const QMap<QString, QString> policies = shippedPolicyByLanguage();
    ASSERT_FALSE(policies.isEmpty());
    for (auto [language, policy] : policies.asKeyValueRange()) {
        SCOPED_TRACE(language.toStdString());
        for (const QString& host : hosts) {
            ASSERT_FALSE(host.isEmpty());
            EXPECT_TRUE(policy.contains(host)) << "the policy names " << host.toStdString();
        }
    }
}

TEST(PrivacyDisclosure, ThePolicyNamesEveryFileTheFirstStartKeepsForTheCloudStandIns)
{
    bool identified = false;
    bool signedIn = false;
    CloudInstallations::installationID([&identified](const QString&, const QString&) { identified = true; });
    CloudAuth::signInAnonymously([&signedIn](const QString&, const CloudError&) { signedIn = true; });
    ASSERT_TRUE(TestSupport::waitUntil([&] { return identified && signedIn; }));
    const QDir folder(CloudFiles::directory());
    // SQLite's own side files come and go with the database they belong to.
    const QStringList kept = folder.entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^(?!.*-(journal|wal|shm)$)")));
    ASSERT_FALSE(kept.isEmpty());
    const QMap<QString, QString> policies = shippedPolicyByLanguage();
    ASSERT_FALSE(policies.isEmpty());
    for (auto [language, policy] : policies.asKeyValueRange()) {
        SCOPED_TRACE(language.toStdString());
        EXPECT_TRUE(policy.contains(folder.dirName())) << "the policy names the folder " << folder.dirName().toStdString();
        for (const QString& file : kept)
            EXPECT_TRUE(policy.contains(file)) << "the policy names " << file.toStdString();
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

TEST(PrivacyDisclosure, EveryShippedPageAndTheSummaryReadInEveryLanguageWithTables)
{
    const QStringList languages = QDir(QStringLiteral(":/l10n")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(languages.contains(QStringLiteral("en")));
    ASSERT_GT(languages.size(), 1);
    const auto offLanguage = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    const char* pageKeys[] = {"privacyPolicyURL", "termsOfUseURL", "disclaimerURL", "hearing_test.headphones_adaptation.guide_page"};

    Localization::setLanguageOverride(QStringLiteral("en"));
    const QString englishSummary = privacyStepSummary();
    for (const char* key : pageKeys) {
        SCOPED_TRACE(key);
        Localization::setLanguageOverride(QStringLiteral("en"));
        const QString english = QLatin1Char(':') + QUrl(localised(QString::fromLatin1(key))).path();
        const QString englishSource = shippedPageSource(english);
        const QSet<QString> englishServices = namedServices(shippedPageText(english));
        for (const QString& language : languages) {
            SCOPED_TRACE(language.toStdString());
            Localization::setLanguageOverride(language);
            const QUrl address(localised(QString::fromLatin1(key)));
            ASSERT_EQ(address.scheme(), QStringLiteral("qrc")) << "the page ships with the application";
            const QString source = shippedPageSource(QLatin1Char(':') + address.path());
            EXPECT_TRUE(source.contains(QStringLiteral("<html lang=\"%1\">").arg(language)))
                << "the page is written in the language: " << address.toString().toStdString();
            // A complete translation keeps every section and every item of the list.
            for (const char* element : {"h1", "h2", "li", "p"})
                EXPECT_EQ(countOf(source, element), countOf(englishSource, element)) << element;
            EXPECT_EQ(namedServices(shippedPageText(QLatin1Char(':') + address.path())), englishServices);
        }
    }
    for (const QString& language : languages) {
        SCOPED_TRACE(language.toStdString());
        Localization::setLanguageOverride(language);
        const QString summary = privacyStepSummary();
        if (language != QLatin1String("en"))
            EXPECT_NE(summary, englishSummary) << "the summary is written in the language";
        EXPECT_EQ(namedServices(summary), namedServices(englishSummary));
        EXPECT_TRUE(summary.contains(QStringLiteral("OpenStreetMap")));
    }
}
