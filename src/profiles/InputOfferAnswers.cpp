/*
 * Records, per port, what the user answered when offered a profile for an input, and turns that
 * answer back into a profile later. The answers live in one dictionary in the user defaults, keyed
 * by port id; each write reads the whole dictionary, changes one entry and stores it back. A user
 * profile is remembered by its numeric id and a factory profile by its display name. An answer
 * whose profile no longer exists is erased on recall.
 */
#include "profiles/InputOfferAnswers.h"

#include "platform/foundation/UserDefaults.h"
#include "profiles/InputProfilesService.h"
#include "profiles/ProfilesLog.h"

namespace {

// Stored answer texts: "builtIn", "profile:<identifier>", "factory:<display name>".
const QString kOfferAnswerBuiltIn = QStringLiteral("builtIn");
const QString kOfferAnswerUserPrefix = QStringLiteral("profile:");
const QString kOfferAnswerFactoryPrefix = QStringLiteral("factory:");

void storeOfferAnswer(const QString& portId, const QString& answer)
{
    // An empty answer removes the port's entry instead of storing an empty text.
    QVariantMap answers = UserDefaults::standard().dictionaryForKey(InputOfferAnswers::kStoreKey);
    if (answer.isEmpty())
        answers.remove(portId);
    else
        answers.insert(portId, answer);
    UserDefaults::standard().setObject(answers, InputOfferAnswers::kStoreKey);
}

std::shared_ptr<InputProfile> profileNamedByOfferAnswer(const QString& answer)
{
    InputProfilesService& service = InputProfilesService::sharedService();
    // Example: "profile:42" matches the user profile with id 42; "profile:abc" fails to parse and
    // matches nothing, not even a profile whose id is 0.
    if (answer.startsWith(kOfferAnswerUserPrefix)) {
        bool isNumber = false;
        const qint64 id = answer.mid(kOfferAnswerUserPrefix.size()).toLongLong(&isNumber);
        for (const auto& profile : service.profiles()) {
            if (isNumber && profile->profileId() == id)
                return profile;
        }
        return nullptr;
    }
    // Factory answers are matched by display name among the predefined profiles only; a name not
    // found there gives null.
    if (answer.startsWith(kOfferAnswerFactoryPrefix)) {
        const QString name = answer.mid(kOfferAnswerFactoryPrefix.size());
        for (const auto& profile : service.internalPredefinedProfiles()) {
            if (profile->displayName() == name)
                return profile;
        }
    }
    return nullptr;
}

}  // namespace

void InputOfferAnswers::rememberBuiltIn(const QString& portId)
{
    storeOfferAnswer(portId, kOfferAnswerBuiltIn);
}

void InputOfferAnswers::rememberProfile(const QString& portId, const InputProfile& profile)
{
    // The dynamic type decides the stored form: a PredefinedInputProfile by display name, any
    // other profile by its id.
    const bool isFactory = dynamic_cast<const PredefinedInputProfile*>(&profile) != nullptr;
    storeOfferAnswer(portId, isFactory ? kOfferAnswerFactoryPrefix + profile.displayName()
                                  : kOfferAnswerUserPrefix + QString::number(profile.profileId()));
}

std::optional<std::shared_ptr<InputProfile>> InputOfferAnswers::recall(const QString& portId)
{
    const QVariant stored = UserDefaults::standard().dictionaryForKey(kStoreKey).value(portId);
    // A missing port gives an invalid QVariant, which fails this check, as does a stored value
    // that is not text; both mean no answer.
    if (stored.metaType().id() != QMetaType::QString)
        return std::nullopt;
    const QString answer = stored.toString();
    if (answer == kOfferAnswerBuiltIn)
        return InputProfilesService::sharedService().defaultConnectedProfile();
    if (auto profile = profileNamedByOfferAnswer(answer))
        return profile;
    qCInfo(lcProfiles).noquote() << "the profile answered for" << portId << "is gone; the input is offered again";
    // An answer naming no existing profile is erased, so the port counts as unanswered from now
    // on.
    storeOfferAnswer(portId, {});
    return std::nullopt;
}
