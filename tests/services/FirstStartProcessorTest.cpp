// First-start processing: "userProperties.plist" in the documents folder, the once-only steps
// and the merge that never replaces a recorded value.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "support/AppTestSupport.h"
#include "services/PlistFile.h"
#include "services/RemoteFeatureFlags.h"
#include "services/snmFirstStartProcessor.h"
#include "platform/cloud/RemoteConfig.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/issuereport/IssueReportService.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestSupport.h"

namespace {

// Reads "userProperties.plist" back as a map, so tests can check single values or compare the
// whole file.
QVariantMap userProperties()
{
    return PlistFile::dictionaryWithPlistFileAtPath(snmFirstStartProcessor::userPropertiesFilePath());
}


}  // namespace

// With only built-in flags, the file gets 53 entries. Built-in overlay type 2 is recorded as
// PushRequestType 2. Built-in tabs 1 and 2 are recorded by name as "DosimeterTab" and
// "VideoOverlayTab". Flags are stored as "true"/"false" text, absent values as empty strings, and
// both step flags as "Yes".
TEST(FirstStartProcessor, AFirstRunWithoutRemoteValuesRecordsTheBuiltInValues)
{
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    const QVariantMap properties = userProperties();
    EXPECT_EQ(properties.size(), 53);
    EXPECT_EQ(properties.value("PushRequestType").toLongLong(), 2);
    // The plist round trip must keep PushRequestType as a 64-bit integer and not turn it into
    // text.
    EXPECT_EQ(properties.value("PushRequestType").typeId(), QMetaType::LongLong) << "numbers stay numbers";
    EXPECT_EQ(properties.value("firstTabBarItemType").toString(), QStringLiteral("DosimeterTab"));
    EXPECT_EQ(properties.value("secondTabBarItemType").toString(), QStringLiteral("VideoOverlayTab"));
    EXPECT_EQ(properties.value("soundTypeDetectionEnabled").toString(), QStringLiteral("true"));
    EXPECT_EQ(properties.value("DosimeterTutorialCancelable").toString(), QStringLiteral("true"));
    EXPECT_EQ(properties.value("locale").toString(), QStringLiteral("en"));
    EXPECT_EQ(properties.value("lowDbTimeInterval").toDouble(), 7.0);
    EXPECT_EQ(properties.value("firebaseExperimentId").toString(), QStringLiteral("No Experiment"));
    EXPECT_EQ(properties.value("noiseReportQRCodeData").toString(), QString());
    EXPECT_EQ(properties.value("firebase_local_notification_ids").toString(), QString());
    EXPECT_EQ(properties.value("askForReviewAfterPdfShare").toString(), QStringLiteral("false"));
    // The properties file is attached to issue reports, so a report carries the values this run
    // recorded.
    EXPECT_TRUE(IssueReportService::shared().fileAttachments().contains(snmFirstStartProcessor::userPropertiesFilePath()));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("firstRunSetup_v9_0")), QStringLiteral("Yes"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("firstRunAmplitude")), QStringLiteral("Yes"));
}

// The relaunch keeps the stored step flags. New remote values for the tab, overlay and sound
// detection then change nothing, and the whole map must equal the first run's.
TEST(FirstStartProcessor, LaterLaunchesKeepTheRecordedValuesWhateverTheRemoteConfigurationSays)
{
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    const QVariantMap first = userProperties();

    AppTestSupport::relaunch();
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"notificationRequestOverlayType": 3, "firstTabBarItemType": 5,
                                 "soundTypeDetectionEnabled": false})"));
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    EXPECT_EQ(userProperties(), first);
}

// The step flags survive the relaunch, but the missing file is written again in full from the
// remote values in force at that moment.
TEST(FirstStartProcessor, ADeletedFileIsWrittenAgainFromTheCurrentValues)
{
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    QFile::remove(snmFirstStartProcessor::userPropertiesFilePath());

    AppTestSupport::relaunch();
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"firstTabBarItemType": 5, "notificationRequestOverlayType": 1})"));
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    const QVariantMap properties = userProperties();
    EXPECT_EQ(properties.size(), 53);
    // Remote tab type 5 is recorded by name as "FeedTab", and overlay type 1 becomes
    // PushRequestType 1.
    EXPECT_EQ(properties.value("firstTabBarItemType").toString(), QStringLiteral("FeedTab"));
    EXPECT_EQ(properties.value("PushRequestType").toLongLong(), 1);
}

// The merge adds "added" but keeps the "recorded" locale already in the map, then marks the step
// name "step_a" as "Yes" in the defaults store.
TEST(FirstStartProcessor, APropertyAlreadyInTheFileKeepsItsValue)
{
    QVariantMap file{{"locale", "recorded"}};
    snmFirstStartProcessor::setNewProperties({{"locale", "new"}, {"added", "yes"}}, QStringLiteral("step_a"), file);
    EXPECT_EQ(file.value("locale").toString(), QStringLiteral("recorded"));
    EXPECT_EQ(file.value("added").toString(), QStringLiteral("yes"));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("step_a")), QStringLiteral("Yes"));
}

// Content that is not a property list is replaced by a fresh 53-entry file rather than stopping
// the processing.
TEST(FirstStartProcessor, AnUnreadableFileStartsOverInsteadOfStoppingTheLaunch)
{
    const QString path = snmFirstStartProcessor::userPropertiesFilePath();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a property list");
    file.close();
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    EXPECT_EQ(userProperties().size(), 53);
}

// Of seven entries only two are kept: "spectrum_1h" with a numeric interval and no locale, and
// "dosimeter_1d" with locale "en". Left out are the "de" entry, the textual interval "60",
// interval 0, user info that is not an object, and the entry without an identifier.
TEST(FirstStartProcessor, RemoteNotificationIdentifiersOfUsableEntriesAreRecorded)
{
    const QJsonArray entries = {
        QJsonObject{{"time_interval", 3600}, {"notification_type", 5}, {"notification_id", "spectrum_1h"},
                    {"notification_body", "b"}},
        QJsonObject{{"time_interval", 86400}, {"notification_type", 2}, {"notification_id", "dosimeter_1d"},
                    {"notification_body", "b"}, {"notification_locale", "en"}},
        QJsonObject{{"time_interval", 60}, {"notification_type", 2}, {"notification_id", "other_locale"},
                    {"notification_body", "b"}, {"notification_locale", "de"}},
        QJsonObject{{"time_interval", "60"}, {"notification_type", 2}, {"notification_id", "textual_interval"},
                    {"notification_body", "b"}},
        QJsonObject{{"time_interval", 0}, {"notification_type", 2}, {"notification_id", "never_fires"},
                    {"notification_body", "b"}},
        QJsonObject{{"time_interval", 60}, {"notification_type", 2}, {"notification_id", "bad_user_info"},
                    {"notification_body", "b"}, {"notification_user_info", "not an object"}},
        QJsonObject{{"time_interval", 60}, {"notification_type", 1}, {"notification_body", "no identifier"}},
    };
    // The list travels as JSON text inside one configuration value, not as a nested object.
    const QString list = QString::fromUtf8(QJsonDocument(QJsonObject{{"notifications", entries}}).toJson());
    const QJsonObject configuration{{"addNewPushesAtStartup", true}, {"local_notifications_json", list}};
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(QJsonDocument(configuration).toJson()));
    snmFirstStartProcessor::fireFirstSetupFirebaseParams();
    // Each kept identifier is followed by one space, in list order, hence the trailing space.
    EXPECT_EQ(userProperties().value("firebase_local_notification_ids").toString(),
              QStringLiteral("spectrum_1h dosimeter_1d "));
}
