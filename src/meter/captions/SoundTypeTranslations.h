#pragma once
#include <QString>
#include <QStringList>

#include <optional>

/// Display names of the sound classifier's identifiers in the user's language.
/// Any thread (the lists are built once, on first use).
namespace SoundTypeTranslations {

/// The display name of `identifier` in the list the localised "locale" text chooses ("de",
/// "sp"/"es_MX"/"es", "fr", "hi", "jp", "ko", "pt", "ru", "tr", "vi", "zh-CN", "zhtw", else
/// English; a list that does not ship reads as English); nothing for an unknown identifier,
/// for "sheep_bleat" (never shown) and where the chosen list has no entry.
std::optional<QString> localizedStringFromId(const QString& identifier);

/// The 303 identifiers of the classifier, in the order every display-name list follows.
const QStringList& identifiers();

/// The display-name list called `listName` ("en" is the identifiers with spaces for
/// underscores; the others ship in resources/meter/sound_type_names.json); empty when missing.
QStringList displayNames(const QString& listName);

}  // namespace SoundTypeTranslations
