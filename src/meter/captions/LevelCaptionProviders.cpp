/*
 * Turns a level in whole decibels into caption text for three kinds of caption. It also gives the
 * stored caption kinds their names for analytics and push tags.
 */
#include "meter/captions/LevelCaptionProviders.h"

#include "platform/foundation/Localization.h"

QString SoundLevelType::name(int type)
{
    switch (type) {
    case description: return QStringLiteral("description");
    case allSafeLevel: return QStringLiteral("allSafeLevel");
    case babySafeLevel: return QStringLiteral("babySafeLevel");
    case soundTypeDetection: return QStringLiteral("soundTypeDetection");
    default: return QStringLiteral("N/A");
    }
}

QString HumanDescriptionSoundLevelDataProvider::keyForLevel(int level)
{
    // Rounds to the nearest ten, with the division cut toward zero. For example, 64 becomes
    // 69/10*10 = 60, 65 becomes 70, and -7 becomes -2/10*10 = 0, which gives "db0".
    return QStringLiteral("db%1").arg((level + 5) / 10 * 10);
}

QString HumanDescriptionSoundLevelDataProvider::stringDescriptionForDbValue(int level) const
{
    const QString key = keyForLevel(level);
    const QString text = Localization::localizedString(key);
    // When the localisation lookup returns the key itself, the level has no translated caption and
    // the caption is empty.
    return text == key ? QString() : text;  // a level without a caption shows none
}

QString AllSafeSoundLevelDataProvider::stringDescriptionForDbValue(int level) const
{
    // isTooLoud is virtual, so a subclass that overrides maxValue changes the verdict here too.
    return Localization::localizedString(isTooLoud(level) ? QStringLiteral("main_view.top_text.loud")
                                                          : QStringLiteral("main_view.top_text.not_loud"));
}

QString BabySafeSoundLevelDataProvider::stringDescriptionForDbValue(int level) const
{
    // The inherited verdict uses the 60 dB limit through the overridden maxValue. At 70 dB it
    // gives the "loud" text followed by the bracketed baby note.
    return AllSafeSoundLevelDataProvider::stringDescriptionForDbValue(level) + QStringLiteral(" (") +
           Localization::localizedString(QStringLiteral("main_view.top_text.baby")) + QLatin1Char(')');
}
