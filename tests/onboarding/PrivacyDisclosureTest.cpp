// What the privacy step's summary, the privacy policy and the other texts a reader sees say about
// what is kept and what leaves the computer: every service that receives something by default is
// named, so is every host a configuration or feed the user sets up leads to without naming it,
// every file the first start keeps for the cloud stand-ins, every place Sonarium writes and the
// language header its requests carry, and what the hearing tests' copy holds before and after
// the questions about the user; the map source dialog and the policy agree on what an empty
// field does, and no text shows a setting's raw key.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QNetworkProxy>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextDocument>
#include <QUrl>

#include "content/AEProductController.h"
#include "content/FeedDocumentsImport.h"
#include "content/FeedItem.h"
#include "dosimeter/TutorialVideoCache.h"
#include "hearing/snmHearingTestFirebaseStoreService.h"
#include "hearing/screens/results/HTBetweenEarsScreens.h"
#include "hearing/screens/results/HTDemographicScreens.h"
#include "hearing/screens/results/HTYearPicker.h"
#include "hearing/screens/results/HearingResultScenes.h"
#include "hearing/results/HearingResultsScreenSupport.h"
#include "onboarding/PrivacyPolicyViewController.h"
#include "platform/cloud/CloudAuth.h"
#include "platform/cloud/CloudFiles.h"
#include "platform/cloud/CloudInstallations.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/cloud/SqliteCloudDocumentStore.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/health/HealthStore.h"
#include "platform/maps/MapServiceAddresses.h"
#include "platform/maps/MapView.h"
#include "platform/push/PushServiceClient.h"
#include "platform/views/Storyboard.h"
#include "records/MapSourceAlert.h"
#include "services/DesktopEntry.h"
#include "services/Localised.h"
#include "services/iAdAttributionService.h"
#include "shell/InAppBrowser.h"
#include "ui/Label.h"
#include "ui/PBStyledButton.h"
#include "support/LoopbackHttpServer.h"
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

/// What `read` answers in every language the app has, by language.
QMap<QString, QString> byLanguage(const std::function<QString()>& read)
{
    QMap<QString, QString> texts;
    const auto offLanguage = qScopeGuard([] { Localization::setLanguageOverride(QString()); });
    for (const QString& language : QDir(QStringLiteral(":/l10n")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        Localization::setLanguageOverride(language);
        texts.insert(language, read());
    }
    return texts;
}

/// The text a reader sees of the page shipped under the localised address `key`, in the current
/// language.
QString shippedPageUnder(const char* key)
{
    return shippedPageText(QLatin1Char(':') + QUrl(localised(QString::fromLatin1(key))).path());
}

/// The text a reader sees of the shipped privacy policy, by every language the app has.
QMap<QString, QString> shippedPolicyByLanguage()
{
    return byLanguage([] { return shippedPageUnder("privacyPolicyURL"); });
}

/// `value` as the hearing tests' copy writes it (JSON): "female", 0.
QString asStored(const QVariant& value)
{
    const QByteArray array = QJsonDocument(QJsonArray{QJsonValue::fromVariant(value)}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

/// Whether `text` mentions `value`: a text in quotes (straight or Chinese), a number on its own.
bool mentionsValue(const QString& text, const QVariant& value)
{
    const QString escaped = QRegularExpression::escape(value.toString());
    const QString pattern = value.typeId() == QMetaType::QString ? QStringLiteral("[\"“]%1[\"”]").arg(escaped)
                                                                 : QStringLiteral("(?<![0-9])%1(?![0-9])").arg(escaped);
    return QRegularExpression(pattern).match(text).hasMatch();
}

/// The fields about the user in the local copy of the hearing tests (the document store's file),
/// once the whole document satisfies `ready`.
QVariantMap hearingCopyUserFieldsOnce(const std::function<bool(const QVariantMap&)>& ready)
{
    QString user;
    snmHearingTestFirebaseStoreService::firebaseUserId([&user](const QString& id) { user = id.isEmpty() ? QStringLiteral("-") : id; });
    EXPECT_TRUE(TestSupport::waitUntil([&] { return !user.isEmpty(); }));
    QVariantMap document;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        bool read = false;
        SqliteCloudDocumentStore(SqliteCloudDocumentStore::defaultPath())
            .getDocument(QString::fromLatin1(snmHearingTestFirebaseStoreService::kCollection), user,
                         [&](const std::optional<QVariantMap>& fields, const CloudError&) {
                             document = fields.value_or(QVariantMap());
                             read = true;
                         });
        return TestSupport::waitUntil([&] { return read; }) && ready(document);
    })) << "the copy holds " << QJsonDocument::fromVariant(document).toJson(QJsonDocument::Compact).constData();
    document.remove(QStringLiteral("test_results"));
    return document;
}

/// The screen on top of the navigation stack `window` shows, once it is `Screen` and in place.
template <class Screen>
Screen* topScreenOnceShown(Window& window)
{
    auto* stack = qobject_cast<NavigationController*>(window.rootViewController());
    Screen* top = nullptr;
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        top = stack ? qobject_cast<Screen*>(stack->topViewController()) : nullptr;
        return top && ScreenTestSupport::transitionsIdle(window);
    })) << Screen::staticMetaObject.className();
    return top;
}

/// Sonarium's folders where a desktop session has them: QStandardPaths out of its test mode, in
/// the test's fresh home, with no XDG variable moving them elsewhere.
class DesktopFolders {
public:
    DesktopFolders()
    {
        for (const char* name : kMovers) {
            if (qEnvironmentVariableIsSet(name))
                saved_.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        QStandardPaths::setTestModeEnabled(false);
    }
    ~DesktopFolders()
    {
        QStandardPaths::setTestModeEnabled(true);
        for (auto [name, value] : saved_.asKeyValueRange())
            qputenv(name.constData(), value);
    }
    DesktopFolders(const DesktopFolders&) = delete;
    DesktopFolders& operator=(const DesktopFolders&) = delete;

    /// `path` as a reader is told it, with "~" for the home folder.
    static QString asWritten(const QString& path) { return QStringLiteral("~/") + QDir::home().relativeFilePath(path); }

private:
    static constexpr const char* kMovers[] = {"XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QMap<QByteArray, QByteArray> saved_;
};

/// A map tile's picture, as a tile server answers it.
QByteArray tilePicture()
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(QColor(0x40, 0xa0, 0x60));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The first map picture kept below the home folder, once there is one.
QString keptMapPicture(MapView& map)
{
    QString kept;
    TestSupport::waitUntil([&] {
        map.repaint();
        QDirIterator pictures(QDir::homePath(), {QStringLiteral("*.png")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        kept = pictures.hasNext() ? pictures.next() : QString();
        return !kept.isEmpty();
    });
    return kept;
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

TEST(PrivacyDisclosure, TheTextsSayWhatTheHearingCopyHoldsBeforeAndAfterTheQuestions)
{
    HearingResultScenes::registerScenes();
    // The last ear is done: the flow stores the result and shows "The test is finished".
    HearingTestsDataManager::sharedInstance().addItem(HearingTestSupport::resultWithGains(-40, -50));
    auto* finished = qobject_cast<TestFinishedViewController*>(
        Storyboard::storyboardWithName(HearingResultScenes::kStoryboard)->instantiateViewControllerWithIdentifier(HearingResultScenes::kTestFinished));
    ASSERT_NE(finished, nullptr);
    const std::unique_ptr<Window> window = HearingResultsScreenSupport::showInNavigation(finished);
    const QVariantMap beforeQuestions = hearingCopyUserFieldsOnce([](const QVariantMap& copy) { return copy.contains(QStringLiteral("test_results")); });
    // Nothing asked yet: the copy holds the stand-ins for "not given" its readers rely on.
    ASSERT_EQ(beforeQuestions, (QVariantMap{{QStringLiteral("user_gender"), QStringLiteral("female")}, {QStringLiteral("year_of_birth"), 0}}));

    finished->btnOption1()->click();
    auto* intro = topScreenOnceShown<HTDemographicDataViewController>(*window);
    ASSERT_NE(intro, nullptr);
    intro->btnOption1()->click();
    auto* birth = topScreenOnceShown<HTYourDateOfBirthViewController>(*window);
    ASSERT_NE(birth, nullptr);
    const int year = birth->yearOfBirth()->selectedYear();
    birth->btnOption1()->click();
    const QVariantMap afterYear = hearingCopyUserFieldsOnce([year](const QVariantMap& copy) { return copy.value(QStringLiteral("year_of_birth")).toInt() == year; });
    EXPECT_EQ(afterYear.value(QStringLiteral("user_gender")), beforeQuestions.value(QStringLiteral("user_gender")))
        << "the gender keeps its placeholder until it is answered";
    auto* gender = topScreenOnceShown<HTYourGenderViewController>(*window);
    ASSERT_NE(gender, nullptr);
    gender->btnOption1()->click();  // male
    const QVariantMap afterQuestions = hearingCopyUserFieldsOnce([](const QVariantMap& copy) { return copy.value(QStringLiteral("user_gender")) != QStringLiteral("female"); });
    ASSERT_EQ(afterQuestions.keys(), beforeQuestions.keys());

    const QMap<QString, QString> policies = shippedPolicyByLanguage();
    const QMap<QString, QString> terms = byLanguage([] { return shippedPageUnder("termsOfUseURL"); });
    const QMap<QString, QString> summaries = byLanguage(privacyStepSummary);
    const QString copyFile = QFileInfo(SqliteCloudDocumentStore::defaultPath()).fileName();
    ASSERT_GT(policies.size(), 1);
    for (const QString& language : policies.keys()) {
        SCOPED_TRACE(language.toStdString());
        const QString& policy = policies.value(language);
        EXPECT_TRUE(policy.contains(copyFile)) << "the policy names the copy's file " << copyFile.toStdString();
        for (auto [field, placeholder] : beforeQuestions.asKeyValueRange()) {
            SCOPED_TRACE(field.toStdString());
            // The policy quotes the copy as it is before the questions, word for word.
            const QString stored = QStringLiteral("\"%1\": %2").arg(field, asStored(placeholder));
            EXPECT_TRUE(policy.contains(stored)) << "the policy quotes " << stored.toStdString();
            // After them, it names the field an answer goes to, and an answer in words as stored.
            const QVariant answer = afterQuestions.value(field);
            ASSERT_NE(answer, placeholder);
            if (answer.typeId() == QMetaType::QString)
                EXPECT_TRUE(policy.contains(asStored(answer))) << "the policy names the answer " << asStored(answer).toStdString();
            // The terms and the privacy step tell the placeholders too.
            for (const auto& [reader, text] : {std::pair{"terms", terms.value(language)}, std::pair{"privacy step", summaries.value(language)}})
                EXPECT_TRUE(mentionsValue(text, placeholder)) << reader << " mention " << asStored(placeholder).toStdString();
        }
    }
    HearingTestSupport::finishBackgroundWork();
}

TEST(PrivacyDisclosure, ThePolicyNamesEveryPlaceSonariumWritesAndTheLanguageItsRequestsCarry)
{
    const DesktopFolders desktop;
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cacheFolder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    ASSERT_TRUE(dataFolder.startsWith(QDir::homePath() + QLatin1Char('/'))) << dataFolder.toStdString();

    // Two kinds of request of the application's own: map pictures and the tutorial video.
    const QByteArray tile = tilePicture();
    LoopbackHttpServer server([&tile](const LoopbackHttpServer::Request& request) {
        return request.path.endsWith(".png") ? LoopbackHttpServer::Response{200, tile, {{"Content-Type", "image/png"}}}
                                             : LoopbackHttpServer::Response{200, QByteArray(4096, 'v'), {{"Content-Type", "video/mp4"}}};
    });
    UserDefaults::standard().setString(server.url(QStringLiteral("/tiles/")).toString() + QStringLiteral("{z}/{x}/{y}.png"),
                                       MapServiceAddresses::kTileServerKey);
    MapView map;
    map.resize(300, 300);
    map.setRegion({52.52, 13.405}, 5000);
    map.show();
    const QString mapPicture = keptMapPicture(map);
    ASSERT_FALSE(mapPicture.isEmpty()) << "a map picture is kept";
    QString videoCopy;
    QObject::connect(&TutorialVideoCache::shared(), &TutorialVideoCache::videoReady, &map,
                     [&videoCopy](const QUrl&, const QString& path) { videoCopy = path; });
    TutorialVideoCache::shared().fetch(server.url(QStringLiteral("/tutorial.mp4")));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !videoCopy.isEmpty(); })) << "the tutorial video is kept";
    ASSERT_GE(server.requestCount(), 2);
    for (const LoopbackHttpServer::Request& request : server.requests())
        EXPECT_FALSE(request.headers.value("accept-language").isEmpty()) << request.path.constData() << " carries the desktop's language";

    // What the policy lists in each folder is there: the map pictures, the tutorial video and the
    // reports in the cache folder; the health file in the data folder.
    for (const QString& kept : {mapPicture, videoCopy, FileSystem::temporaryDirectory()})
        EXPECT_TRUE(kept.startsWith(cacheFolder + QLatin1Char('/'))) << kept.toStdString();
    EXPECT_TRUE(HealthStore::defaultPath().startsWith(dataFolder + QLatin1Char('/')));

    struct Place {
        const char* what;
        QString path;
        bool inTerms;
    };
    const Place places[] = {
        {"data folder", dataFolder, true},
        {"cache folder", cacheFolder, true},
        {"launcher entry", DesktopEntry::entryPath(), false},
        {"health file", HealthStore::defaultPath(), false},
    };
    const QMap<QString, QString> policies = shippedPolicyByLanguage();
    const QMap<QString, QString> terms = byLanguage([] { return shippedPageUnder("termsOfUseURL"); });
    const QMap<QString, QString> summaries = byLanguage(privacyStepSummary);
    ASSERT_GT(policies.size(), 1);
    for (const QString& language : policies.keys()) {
        SCOPED_TRACE(language.toStdString());
        for (const Place& place : places) {
            const QString written = DesktopFolders::asWritten(place.path);
            EXPECT_TRUE(policies.value(language).contains(written)) << "the policy names the " << place.what << " " << written.toStdString();
            if (place.inTerms)
                EXPECT_TRUE(terms.value(language).contains(written)) << "the terms name the " << place.what << " " << written.toStdString();
        }
        for (const auto& [reader, text] : {std::pair{"policy", policies.value(language)}, std::pair{"privacy step", summaries.value(language)}})
            EXPECT_TRUE(text.contains(QStringLiteral("Accept-Language"))) << reader << " names the language header";
    }
}
