/*
 * Maps the sound classifier's identifiers to display names in the user's language. identifiers()
 * fixes the order, and each display-name list is read against it by position, so entry i of a list
 * names identifiers()[i]. The English list is built from the identifiers themselves. The other
 * lists come from a JSON resource that is parsed once into a static table on first use. On every
 * call, localizedStringFromId picks a list from the localised "locale" text and then indexes into
 * it.
 */
#include "meter/captions/SoundTypeTranslations.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include "platform/foundation/Localization.h"

Q_LOGGING_CATEGORY(lcSoundTypeNames, "sonarium.meter.soundtype")

namespace {

// Qt resource path of a JSON object whose keys are list names and whose values are arrays of names
// in identifiers() order.
const QString kNamesResource = QStringLiteral(":/meter/sound_type_names.json");

// Loads the translated lists once; a missing or malformed file leaves only English, logged.
QHash<QString, QStringList> loadTranslatedLists()
{
    // Every failure below returns this empty table. listForLocale then finds no list name in it
    // and falls back to "en".
    QHash<QString, QStringList> lists;
    QFile file(kNamesResource);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcSoundTypeNames) << "No sound-type names at" << kNamesResource << "- names show in English";
        return lists;
    }
    // fromJson fills error and returns a null document on a parse failure, which isObject()
    // rejects. A well-formed top-level array is rejected here too.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        qCWarning(lcSoundTypeNames) << "Malformed sound-type names" << error.errorString() << "- names show in English";
        return lists;
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        QStringList names;
        // A value that is not an array reads as an empty array, and a non-string element becomes
        // an empty string in its slot. The names after it therefore keep their positions. A list
        // too short simply yields nothing for its missing tail.
        for (const QJsonValue& name : it.value().toArray())
            names << name.toString();
        lists.insert(it.key(), names);
    }
    return lists;
}

const QHash<QString, QStringList>& translatedLists()
{
    // A function-local static is initialised once even when the first calls come from several
    // threads at the same time. The resource is parsed once, and later calls only read the table.
    static const QHash<QString, QStringList> lists = loadTranslatedLists();
    return lists;
}

/// The list name for the localised "locale" text.
QString listForLocale(const QString& locale)
{
    // These locale texts are used directly as list names. The Spanish texts are handled apart
    // because all three map to "es".
    static const QStringList own = {QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("hi"), QStringLiteral("jp"),
                                    QStringLiteral("ko"), QStringLiteral("pt"), QStringLiteral("ru"), QStringLiteral("tr"),
                                    QStringLiteral("vi"), QStringLiteral("zh-CN"), QStringLiteral("zhtw")};
    // Example: "es_MX" gives "es", "fr" gives "fr", and any text not listed, such as "it", gives
    // "en".
    QString list = QStringLiteral("en");
    if (locale == QLatin1String("sp") || locale == QLatin1String("es_MX") || locale == QLatin1String("es"))
        list = QStringLiteral("es");
    else if (own.contains(locale))
        list = locale;
    // A language whose list does not ship shows the English names.
    return translatedLists().contains(list) ? list : QStringLiteral("en");
}

}  // namespace

namespace SoundTypeTranslations {

const QStringList& identifiers()
{
    // Each identifier's index is its position in every display-name list. Inserting, removing or
    // reordering entries here shifts every translated name after that point unless the JSON lists
    // change in step.
    static const QStringList list = {
    "writing", "insect", "toothbrush", "mosquito_buzz", "water", "telephone",
    "music", "fly_buzz", "cat", "air_horn", "thunder", "car_horn",
    "thunderstorm", "underwater_bubbling", "truck", "cat_purr", "brass_instrument", "toilet_flush",
    "dog", "mechanical_fan", "foghorn", "synthesizer", "click", "boiling",
    "door", "telephone_bell_ringing", "wind_instrument", "boat_water_vehicle", "electric_shaver", "engine",
    "trombone", "dog_growl", "scuba_diving", "printer", "train", "snoring",
    "knock", "disc_scratching", "typing", "bee_buzz", "sink_filling_washing", "ringtone",
    "blender", "elk_bugle", "tick", "rail_transport", "keyboard_musical", "frog",
    "clock", "gurgling", "water_tap_faucet", "saxophone", "bell", "rain",
    "trumpet", "tick_tock", "duck_quack", "drawer_open_close", "typing_computer_keyboard", "liquid_filling_container",
    "railroad_car", "wind_noise_microphone", "wind", "siren", "burp", "power_tool",
    "beep", "hammer", "train_whistle", "breathing", "didgeridoo", "coin_dropping",
    "fowl", "skateboard", "sheep_bleat", "liquid_dripping", "plucked_string_instrument", "typewriter",
    "rowboat_canoe_kayak", "piano", "tap", "engine_accelerating_revving", "sewing_machine", "emergency_vehicle",
    "snake_hiss", "guitar", "drill", "whale_vocalization", "aircraft", "horse_clip_clop",
    "dishes_pots_pans", "door_sliding", "tuning_fork", "liquid_squishing", "smoke_detector", "singing_bowl",
    "cat_meow", "dog_whimper", "sailing", "motorboat_speedboat", "train_wheels_squealing", "cow_moo",
    "alarm_clock", "percussion", "frog_croak", "train_horn", "electric_piano", "dog_bark",
    "drum", "horse_neigh", "humming", "thump_thud", "cutlery_silverware", "hedge_trimmer",
    "french_horn", "motorcycle", "whistling", "tearing", "snake_rattle", "chime",
    "whoosh_swoosh_swish", "liquid_trickle_dribble", "whispering", "harmonica", "ukulele", "organ",
    "shofar", "gunshot_gunfire", "bass_drum", "cough", "chopping_food", "ocean",
    "helicopter", "raindrop", "fire_engine_siren", "civil_defense_siren", "bowed_string_instrument", "race_car",
    "stream_burbling", "engine_idling", "dog_bow_wow", "door_slam", "scissors", "clarinet",
    "bass_guitar", "drum_kit", "camera", "goose_honk", "power_windows", "pig_oink",
    "marimba_xylophone", "engine_starting", "glass_clink", "acoustic_guitar", "ambulance_siren", "wood_cracking",
    "subway_metro", "glockenspiel", "sea_waves", "sneeze", "sitar", "hair_dryer",
    "person_walking", "frying_food", "mallet_percussion", "ratchet_and_pawl", "hammond_organ", "shout",
    "cricket_chirp", "reverse_beeps", "crowd", "electric_guitar", "artillery_fire", "cowbell",
    "guitar_strum", "person_shuffling", "water_pump", "lion_roar", "battle_cry", "bicycle",
    "laughter", "coyote_howl", "chicken", "squeak", "chopping_wood", "flute",
    "liquid_pouring", "wind_chime", "keys_jangling", "zipper", "accordion", "door_bell",
    "bassoon", "saw", "tabla", "sigh", "finger_snapping", "bicycle_bell",
    "cymbal", "electronic_organ", "owl_hoot", "babble", "orchestra", "snare_drum",
    "vehicle_skidding", "oboe", "basketball_bounce", "police_siren", "bird", "dog_howl",
    "microwave_oven", "car_passing_by", "double_bass", "clapping", "hiccup", "person_running",
    "wind_rustling_leaves", "timpani", "air_conditioner", "cello", "gong", "bagpipes",
    "liquid_spraying", "chicken_cluck", "cheering", "biting", "guitar_tapping", "theremin",
    "airplane", "bathtub_filling_washing", "slurp", "tambourine", "harpsichord", "pigeon_dove_coo",
    "crumpling_crinkling", "gargling", "snicker", "chewing", "rooster_crow", "engine_knocking",
    "bird_vocalization", "hi_hat", "waterfall", "zither", "turkey_gobble", "rapping",
    "playing_squash", "vacuum_cleaner", "fireworks", "singing", "fire", "fire_crackle",
    "violin_fiddle", "skiing", "playing_tennis", "bowling_impact", "chuckle_chortle", "chainsaw",
    "liquid_sloshing", "steel_guitar_slide_guitar", "crushing", "firecracker", "children_shouting", "vibraphone",
    "church_bell", "slap_smack", "lawn_mower", "crow_caw", "boom", "traffic_noise",
    "mandolin", "banjo", "nose_blowing", "applause", "eruption", "bird_squawk",
    "bird_chirp_tweet", "speech", "screaming", "bus", "giggling", "gasp",
    "playing_badminton", "belly_laugh", "chatter", "baby_laughter", "harp", "crying_sobbing",
    "choir_singing", "playing_volleyball", "glass_breaking", "baby_crying", "liquid_splashing", "steelpan",
    "playing_table_tennis", "bird_flapping", "playing_hockey", "rope_skipping", "yell", "yodeling",
    "booing", "rattle_instrument", "silence",
    };
    return list;
}

QStringList displayNames(const QString& listName)
{
    // "en" is never read from the JSON. It is built once from identifiers() with underscores
    // turned to spaces, so "dog_bark" becomes "dog bark".
    if (listName == QLatin1String("en")) {
        static const QStringList english = [] {
            QStringList names;
            for (const QString& id : identifiers())
                names << QString(id).replace(QLatin1Char('_'), QLatin1Char(' '));
            return names;
        }();
        return english;
    }
    // value() returns an empty list for a name the table lacks, so the caller sees no names rather
    // than an error.
    return translatedLists().value(listName);
}

std::optional<QString> localizedStringFromId(const QString& identifier)
{
    // The locale text is looked up again on each call, so a language change applies from the next
    // call without rebuilding anything.
    const QStringList names = displayNames(listForLocale(Localization::localizedString(QStringLiteral("locale"))));
    const qsizetype position = identifiers().indexOf(identifier);
    // Returns nothing in three cases: an unknown identifier (indexOf gives -1), "sheep_bleat" in
    // every language, and a chosen list shorter than the position. For example, a 300-entry list
    // gives nothing for positions 300 and above.
    if (position < 0 || identifier == QLatin1String("sheep_bleat") || position >= names.size())
        return std::nullopt;
    // An empty string in the chosen list is returned as a name, not as nothing.
    return names.at(position);
}

}  // namespace SoundTypeTranslations
