/*
 * Turns an activated remote configuration into a RemoteFlagValues set. One rule table names each
 * known key, the way its remote value is read and its built-in value; builtIn() fills a set from
 * that table, and applying() reads every key through the caller's lookup over a copy of the
 * previous set. A few keys take their own path: "directLink", the notification JSON and the
 * blog-post JSON. The text and number helpers turn loose remote values into bounded integers or
 * parsed JSON.
 */
#include "services/RemoteFlagValues.h"

#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

/// How a key's remote value is read.
enum class Reading {
    Switch,         ///< the value's boolean reading
    IntegerText,    ///< the value as text, its leading 32-bit integer
    IntegerNumber,  ///< the value's number reading as a 64-bit integer
    RealNumber,     ///< the value's number reading
    Text,           ///< the value as text
    TabType,        ///< an integer number, taken only when it is a valid tab item type
};

// One row of the rule table. `builtIn` is stored as given, so its variant type (bool, int, double,
// QString) is what the getters convert from until a remote value replaces it.
struct KeyRule {
    const char* key;
    Reading reading;
    QVariant builtIn;
};

const std::vector<KeyRule>& keyRules()
{
    using R = Reading;
    // A function-local static, so the table is built once on first use, and C++ makes that first
    // build safe across threads. Each key string must match the remote configuration's key
    // exactly, or that flag always reads the missing-key value after a fetch.
    static const std::vector<KeyRule> rules = {
        // Application shell and engine.
        {"addNewPushesAtStartup", R::Switch, true},
        {"localNotificationBadge", R::Switch, true},
        {"localNotificationBlogArticleUrl", R::Text, QString()},
        {"notificationRequestOverlayType", R::IntegerNumber, 2},
        {"pushwooshLogicEnabled", R::Switch, false},
        {"articlePushFullScreen", R::Switch, true},
        {"newArticleUrl", R::Text, QString()},
        {"firstTabBarItemType", R::TabType, 1},
        {"secondTabBarItemType", R::TabType, 2},
        {"stopRecordingOnSettingOpen", R::Switch, false},
        {"stackLengthToPush", R::IntegerText, 2000},
        {"pushStories", R::Switch, false},
        {"default_user_gauge", R::IntegerNumber, 0},
        {"useLogicWithoutCrash", R::Switch, true},
        {"autosaveTimeInMinutes", R::IntegerText, 30},
        // Main screen.
        {"mainCount", R::IntegerText, 1000},
        {"leftImageURL", R::Text, QString()},
        {"shouldShowHearingTestPopup", R::Switch, false},
        {"mainView_safeSoundLevelText", R::Switch, false},
        {"lowDbArticleUrl", R::Text, QString()},
        {"lowDbTimeInterval", R::RealNumber, 7.0},
        {"force_main_feature_animation", R::Switch, false},
        {"soundTypeDetectionEnabled", R::Switch, true},
        {"shouldShowSpectrumPopup", R::Switch, false},
        {"shouldShowChooseGaugeOnGaugeTap", R::Switch, false},
        {"needToShowNewThemeDialog", R::Switch, false},
        {"showReviewRequestAfterWhiteTheme", R::Switch, false},
        {"showCloseButtonForSegmentationControl", R::Switch, true},
        {"crossPromoAppID", R::Text, QString()},
        // Records, their files and the report.
        {"recordCount", R::IntegerText, 3},
        {"recordDetailCount", R::IntegerText, 2},
        {"should_show_remove_all_records_button", R::Switch, false},
        {"extendedCSVEnabled", R::Switch, false},
        {"noiseReportQRCodeData", R::Text, QString()},
        // Dosimeter.
        {"dosimeterVideo", R::Switch, true},
        {"dosimeterViewCancelable", R::Switch, true},
        {"dosimeterTutorialVideoUrl", R::Text, QString()},
        {"dosimeterTutorialVideoUrlNotch", R::Text, QString()},
        {"needShowBagging", R::Switch, false},
        // Hearing test.
        {"hideInTestBackButton", R::Switch, false},
        {"twoEarsHearTestAvailable", R::Switch, false},
        {"headphonesAdaptationLogicEnabled", R::Switch, false},
        // Onboarding.
        {"pushNotificationOnboardingView", R::Switch, false},
        {"shouldShowSegmentationViewForScrollableOnboarding", R::Switch, true},
        {"shouldScrollOnboardingToBottom", R::Switch, false},
        {"onboardingFlow_shouldShowIconsSelector", R::Switch, false},
        {"onboardingFlow_shouldShowGaugesSelector", R::Switch, false},
        {"shouldShowPlaceboScreen", R::Switch, false},
        {"shouldShowShieldInitially", R::Switch, false},
        {"shouldShowProfilesOnboardingInsideMainOnboarding", R::Switch, false},
        {"interruptOnboardingAlpha", R::IntegerNumber, 0},
        {"should_show_profiles_onboarding_init_view", R::Switch, true},
        {"shouldShowBlogPostSegmentation", R::Switch, true},
        {"shouldShowLoudOnWatchOnboardingInMainOnboarding", R::Switch, false},
        {"shouldShowPushWarningScreen", R::Switch, true},
        // Content and extras.
        {"newFeatureBadge", R::Switch, true},
        {"weeksCount", R::IntegerText, 40},
        // Recorded only by the first-start user properties.
        {"afterOnboarding_shouldShowIconsSelector", R::Switch, false},
        {"afterOnboarding_shouldShowGaugesSelector", R::Switch, false},
        {"vurelLongreadTitleLogoImageHidden", R::Switch, false},
        {"immediateDosimeterNotification", R::Switch, true},
        {"buildInBannerShouldShown", R::Switch, false},
        {"mainViewMicProfilesButton", R::Switch, true},
        {"feedURL", R::Text, QString()},
        {"shouldShowPromotionBanner", R::Switch, false},
        {"onboardingFlowLatePrivacyPolicyView", R::Switch, false},
        {"shouldShowProfilesOnboarding", R::Switch, true},
        {"showFirstSelectedArticleAfterOnboarding", R::Switch, false},
        {"firebaseExperimentId", R::Text, QString()},
        {"askForReviewAfterPdfShare", R::Switch, false},
    };
    return rules;
}

bool isTabItemType(qint64 type)
{
    return type == 1 || type == 2 || type == 5 || type == 6;
}

qint64 integerOfNumber(double number)
{
    // NaN and infinities have no integer, so they read 0 rather than being converted.
    if (!std::isfinite(number))
        return 0;
    constexpr double limit = double(std::numeric_limits<qint64>::max());
    // Clamps before converting, so out-of-range numbers saturate at the largest size. The
    // conversion then truncates toward zero, so 3.9 gives 3 and -2.5 gives -2.
    return qint64(std::clamp(number, -limit, limit));
}

QVariant parsedJson(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    // A text that fails to parse gives an invalid QVariant, which callers test with isValid() or
    // typeId() to keep or drop the previous value.
    return error.error == QJsonParseError::NoError ? document.toVariant() : QVariant();
}

}  // namespace

RemoteFlagValues RemoteFlagValues::builtIn()
{
    RemoteFlagValues values;
    for (const KeyRule& rule : keyRules())
        values.values_.insert(QString::fromLatin1(rule.key), rule.builtIn);
    return values;
}

RemoteFlagValues RemoteFlagValues::applying(const Lookup& remote) const
{
    // Works on a copy of the current set, so a key left unwritten keeps its previous value. Only a
    // rejected tab type does that, and useDirectLink_ is only ever cleared here.
    RemoteFlagValues next = *this;
    for (const KeyRule& rule : keyRules()) {
        const QString key = QString::fromLatin1(rule.key);
        const RemoteConfigValue value = remote(key);
        switch (rule.reading) {
        case Reading::Switch:
            next.values_[key] = value.boolValue();
            break;
        case Reading::IntegerText:
            next.values_[key] = leadingInteger(value.stringValue());
            break;
        case Reading::IntegerNumber:
            next.values_[key] = integerOfNumber(value.numberValue());
            break;
        case Reading::RealNumber:
            next.values_[key] = value.numberValue();
            break;
        case Reading::Text:
            next.values_[key] = value.stringValue();
            break;
        case Reading::TabType:
            // For example, a remote 3 is not a tab type, so firstTabBarItemType keeps its previous
            // value, which is 1 while still on the built-in set.
            if (const qint64 type = integerOfNumber(value.numberValue()); isTabItemType(type))
                next.values_[key] = type;
            break;
        }
    }

    // A text with no leading digits also reads 0, so any configuration without a positive or
    // negative "directLink" number turns the link off. Because the copy carries the false forward,
    // later fetches cannot turn it back on.
    if (leadingInteger(remote(QStringLiteral("directLink")).stringValue()) == 0)
        next.useDirectLink_ = false;

    if (const QVariant notifications = parsedJson(remote(QStringLiteral("local_notifications_json")).stringValue());
        notifications.isValid())
        next.localNotifications_ = notifications;

    const QVariant blogPosts = parsedJson(remote(QStringLiteral("blog_posts_segmentation_json")).stringValue());
    // A JSON object or scalar parses, but it is no QVariantList, so it empties the list just as a
    // parse failure does.
    next.blogPosts_ = blogPosts.typeId() == QMetaType::QVariantList ? blogPosts.toList() : QVariantList();
    return next;
}

QString RemoteFlagValues::combinedPropertiesText(const QString& list, const Lookup& remote)
{
    // Skipping empty parts means doubled spaces do not produce empty keys.
    const QStringList keys = list.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString text;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QString value = remote(keys[i]).stringValue();
        if (value.isEmpty())
            continue;
        text += QStringLiteral("%1 : %2").arg(keys[i], value);
        // The separator depends on the key's position, not on whether a later key has text. With
        // the list "a b c" and c empty, the result is "a : x | b : y | "; with b empty instead, it
        // is "a : x | c : z".
        if (i + 1 < keys.size())
            text += QStringLiteral(" | ");
    }
    return text;
}

qint32 RemoteFlagValues::leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    // One optional sign, then a run of digits. The sign is counted in `end` so that it stays in
    // the text passed to toLongLong.
    if (end < trimmed.size() && (trimmed[end] == QLatin1Char('+') || trimmed[end] == QLatin1Char('-')))
        ++end;
    // QChar::isDigit also accepts digits of other scripts, so the ASCII bound keeps `end` on the
    // characters the conversion reads. For example, "  -42x" trims to "-42x" and stops with end at
    // 3.
    while (end < trimmed.size() && trimmed[end].isDigit() && trimmed[end].unicode() < 128)
        ++end;
    bool ok = false;
    const qlonglong value = trimmed.left(end).toLongLong(&ok);
    if (!ok) {
        // No digits, or more digits than 64 bits hold: saturate by the sign like intValue does.
        const bool hasDigits = end > 0 && trimmed[end - 1].isDigit();
        if (!hasDigits)
            return 0;
        return trimmed.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint32>::min()
                                                    : std::numeric_limits<qint32>::max();
    }
    // A value that fits in 64 bits is clamped here, so "99999999999" gives 2147483647.
    return qint32(std::clamp<qlonglong>(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}
