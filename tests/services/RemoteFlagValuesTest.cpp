// Applying an activated remote configuration to the flag values: readings, special rules and
// the combined user-property text.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include "services/RemoteFlagValues.h"

namespace {

// Wraps JSON text as a Lookup. The lambda captures the parsed object by value, so it stays usable
// after this function returns. Each key read wraps the object's QJsonValue for that key in a
// RemoteConfigValue; a missing key gives Qt's undefined value. Text that does not parse yields an
// empty object, so it reads like a configuration with no keys.
RemoteFlagValues::Lookup configuration(const char* json)
{
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    return [object](const QString& key) { return RemoteConfigValue(object.value(key)); };
}

// Every single-step test starts from the built-in values and applies one configuration. applying
// returns a new RemoteFlagValues, so calling applying again on the result stands for a second
// activation in the same run.
RemoteFlagValues applied(const char* json)
{
    return RemoteFlagValues::builtIn().applying(configuration(json));
}

}  // namespace

// The rows show which values are taken. 5 and 6 are kept. 3 and 7, and 0 and -1, give 1 and 2, the
// same result as an empty configuration. The quoted "2" and "1" are read as integers and kept,
// swapped order included.
TEST(RemoteFlagValues, TabTypesAreTakenOnlyWhenTheyNameATabItem)
{
    struct Case {
        const char* json;
        qint64 first;
        qint64 second;
    };
    const Case cases[] = {
        {R"({"firstTabBarItemType": 5, "secondTabBarItemType": 6})", 5, 6},
        {R"({"firstTabBarItemType": 3, "secondTabBarItemType": 7})", 1, 2},
        {R"({"firstTabBarItemType": 0, "secondTabBarItemType": -1})", 1, 2},
        {R"({"firstTabBarItemType": "2", "secondTabBarItemType": "1"})", 2, 1},
        {R"({})", 1, 2},
    };
    // Streaming c.json into each expectation puts the failing row's text in the report.
    for (const Case& c : cases) {
        const RemoteFlagValues values = applied(c.json);
        EXPECT_EQ(values.integerValue("firstTabBarItemType"), c.first) << c.json;
        EXPECT_EQ(values.integerValue("secondTabBarItemType"), c.second) << c.json;
    }
}

// The later 3 would be rejected on its own. Here it leaves the earlier accepted 5 in place instead
// of dropping to 1, so the tab values carry over from one application to the next.
TEST(RemoteFlagValues, ATabTypeIgnoredLaterKeepsTheOneTakenBefore)
{
    const RemoteFlagValues first = applied(R"({"firstTabBarItemType": 5})");
    const RemoteFlagValues second = first.applying(configuration(R"({"firstTabBarItemType": 3})"));
    EXPECT_EQ(second.integerValue("firstTabBarItemType"), 5);
}

// These keys have built-in values of true, 1000, 2 and 7.0. Once a configuration is applied
// without them, they read false, 0, 0.0 and an empty string.
TEST(RemoteFlagValues, KeysMissingFromTheConfigurationReadEmptyNotBuiltIn)
{
    const RemoteFlagValues values = applied("{}");
    EXPECT_FALSE(values.switchValue("soundTypeDetectionEnabled"));
    EXPECT_FALSE(values.switchValue("newFeatureBadge"));
    EXPECT_EQ(values.integerValue("mainCount"), 0);
    EXPECT_EQ(values.integerValue("notificationRequestOverlayType"), 0);
    EXPECT_EQ(values.realValue("lowDbTimeInterval"), 0.0);
    EXPECT_EQ(values.textValue("newArticleUrl"), QString());
    EXPECT_FALSE(values.useDirectLink());
}

// Nothing is applied here. The two JSON-list readings start out empty: the local notifications
// value is invalid and there are no blog posts.
TEST(RemoteFlagValues, BuiltInValuesFollowTheRemoteConfigurationTable)
{
    const RemoteFlagValues values = RemoteFlagValues::builtIn();
    EXPECT_TRUE(values.switchValue("soundTypeDetectionEnabled"));
    EXPECT_TRUE(values.switchValue("localNotificationBadge"));
    EXPECT_TRUE(values.switchValue("articlePushFullScreen"));
    EXPECT_TRUE(values.switchValue("dosimeterVideo"));
    EXPECT_EQ(values.integerValue("stackLengthToPush"), 2000);
    EXPECT_EQ(values.integerValue("mainCount"), 1000);
    EXPECT_EQ(values.integerValue("notificationRequestOverlayType"), 2);
    EXPECT_EQ(values.realValue("lowDbTimeInterval"), 7.0);
    EXPECT_TRUE(values.useDirectLink());
    EXPECT_FALSE(values.localNotifications().isValid());
    EXPECT_TRUE(values.blogPosts().isEmpty());
}

// Each key is converted as its own type. "1500 characters" gives 1500 from its leading digits. The
// real 4.9 gives 4. The text "12.5" parses as a real. The texts "true" and "1" turn their switches
// on.
TEST(RemoteFlagValues, ValuesAreReadAsTheirKeyPrescribes)
{
    const RemoteFlagValues values = applied(R"({
        "stackLengthToPush": "1500 characters",
        "recordCount": 4.9,
        "interruptOnboardingAlpha": 35,
        "default_user_gauge": "2",
        "lowDbTimeInterval": "12.5",
        "pushStories": "true",
        "newArticleUrl": "https://example.org/new",
        "directLink": "1"
    })");
    EXPECT_EQ(values.integerValue("stackLengthToPush"), 1500);
    EXPECT_EQ(values.integerValue("recordCount"), 4);
    EXPECT_EQ(values.integerValue("interruptOnboardingAlpha"), 35);
    EXPECT_EQ(values.integerValue("default_user_gauge"), 2);
    EXPECT_EQ(values.realValue("lowDbTimeInterval"), 12.5);
    EXPECT_TRUE(values.switchValue("pushStories"));
    EXPECT_EQ(values.textValue("newArticleUrl"), QStringLiteral("https://example.org/new"));
    EXPECT_TRUE(values.useDirectLink());
}

// A configuration with directLink "0" turns it off. A later "1" on the same values does not turn
// it back on.
TEST(RemoteFlagValues, DirectLinkOnceOffStaysOffForTheRun)
{
    const RemoteFlagValues off = applied(R"({"directLink": "0"})");
    EXPECT_FALSE(off.useDirectLink());
    EXPECT_FALSE(off.applying(configuration(R"({"directLink": "1"})")).useDirectLink());
}

// Both lists arrive as JSON encoded inside a text value. The first application parses them into
// one notification and two posts.
TEST(RemoteFlagValues, JsonListsAreKeptOnlyWhenTheyParse)
{
    const RemoteFlagValues first = applied(R"({
        "local_notifications_json": "{\"notifications\": [{\"notification_id\": \"a\"}]}",
        "blog_posts_segmentation_json": "[{\"title\": \"one\"}, {\"title\": \"two\"}]"
    })");
    EXPECT_EQ(first.localNotifications().toMap().value("notifications").toList().size(), 1);
    EXPECT_EQ(first.blogPosts().size(), 2);

    // In the second configuration, both keys hold text that is unusable for them. The two keys
    // react differently, as the messages below record.
    const RemoteFlagValues second = first.applying(configuration(R"({
        "local_notifications_json": "{broken",
        "blog_posts_segmentation_json": "{\"not\": \"an array\"}"
    })"));
    EXPECT_EQ(second.localNotifications(), first.localNotifications()) << "a list that does not parse keeps the old one";
    EXPECT_TRUE(second.blogPosts().isEmpty()) << "blog posts that are no array give an empty list";
}

// The key list is split on whitespace, and each key that has text becomes "key : value". With
// "experiment empty" the result is "experiment : B | ": the separator after experiment is still
// written, though the empty key's pair is left out. Extra spaces in the list change nothing, and a
// null list gives an empty string.
TEST(RemoteFlagValues, CombinedPropertiesJoinTheListedKeysThatHaveText)
{
    const auto remote = configuration(R"({"experiment": "B", "cohort": "7", "empty": ""})");
    EXPECT_EQ(RemoteFlagValues::combinedPropertiesText(QStringLiteral("experiment cohort"), remote),
              QStringLiteral("experiment : B | cohort : 7"));
    EXPECT_EQ(RemoteFlagValues::combinedPropertiesText(QStringLiteral("experiment empty"), remote),
              QStringLiteral("experiment : B | "));
    EXPECT_EQ(RemoteFlagValues::combinedPropertiesText(QStringLiteral("  experiment   cohort "), remote),
              QStringLiteral("experiment : B | cohort : 7"));
    EXPECT_EQ(RemoteFlagValues::combinedPropertiesText(QString(), remote), QString());
}

// Leading spaces and a sign are accepted. Reading stops at the first non-digit, so "12abc" gives
// 12 and "3.9" gives 3. No digits gives 0. Values outside qint32 clamp to 2147483647 or
// -2147483648, however many digits follow.
TEST(RemoteFlagValues, LeadingIntegerReadsTextLikeAnIntegerField)
{
    struct Case {
        const char* text;
        qint32 value;
    };
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit in
    // int, so negating it would not give an int constant.
    const Case cases[] = {
        {"42", 42},        {"  -7", -7},  {"12abc", 12},         {"abc", 0},         {"", 0},
        {"+5", 5},         {"3.9", 3},    {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1},
        {"999999999999999999999999", 2147483647},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemoteFlagValues::leadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}
