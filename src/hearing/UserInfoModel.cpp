/*
 * Persists the user's gender and year of birth through the keyed archive in the user-defaults
 * store. It also builds the dictionaries sent to the API, merging hearing-test results into an
 * earlier results map keyed by each result's apiId. Archive classes are registered before every
 * load and save.
 */
#include "hearing/UserInfoModel.h"

#include "services/UserDefaultStored.h"
#include "hearing/HearingTestArchiveClasses.h"

namespace {
const QString kUserInfoGenderKey = QStringLiteral("userGender");
const QString kUserInfoYearKey = QStringLiteral("yearOfBirth");
const QString kUserInfoTestResultsField = QStringLiteral("test_results");
// Only this value reads as male in userFields(); 0, 2 or any other stored value is sent as female.
constexpr qint64 kUserInfoMaleGender = 1;
}  // namespace

std::shared_ptr<UserInfoModel> UserInfoModel::loadUserInfo()
{
    HearingTestArchiveClasses::registerAll();
    if (auto stored = loadCustomObject<UserInfoModel>())
        return stored;
    return std::make_shared<UserInfoModel>();
}

void UserInfoModel::saveUserInfo() const
{
    HearingTestArchiveClasses::registerAll();
    saveCustomObject(*this);
}

QVariantMap UserInfoModel::userFields() const
{
    return {
        {QStringLiteral("user_gender"), userGender_ == kUserInfoMaleGender ? QStringLiteral("male") : QStringLiteral("female")},
        {QStringLiteral("year_of_birth"), yearOfBirth_},
    };
}

QVariantMap UserInfoModel::apiDescriptionWithTestResult(const HearingTestResultsModel* result,
                                                        const std::optional<QVariantMap>& previousResults) const
{
    QVariantMap description = userFields();
    if (result) {
        // Inserting by apiId replaces an earlier entry with the same key. Without a result the
        // description carries no test_results field at all.
        QVariantMap testResults = previousResults.value_or(QVariantMap());
        testResults.insert(result->apiId(), result->apiDescription());
        description.insert(kUserInfoTestResultsField, testResults);
    }
    return description;
}

QVariantMap UserInfoModel::apiDescriptionWithTestResultArray(const std::vector<HearingTestResult>& results,
                                                             const std::optional<QVariantMap>& previousResults) const
{
    QVariantMap description = userFields();
    QVariantMap testResults = previousResults.value_or(QVariantMap());
    // Null results are skipped. An apiId that is already present, from the earlier map or from an
    // earlier item of the vector, keeps its first entry, so two results with the same id leave
    // only the first one's description.
    for (const HearingTestResult& result : results) {
        if (result && !testResults.contains(result->apiId()))
            testResults.insert(result->apiId(), result->apiDescription());
    }
    // Unlike the single-result form, this form always includes test_results, and it is empty when
    // there is nothing to merge.
    description.insert(kUserInfoTestResultsField, testResults);
    return description;
}

void UserInfoModel::encodeWithCoder(KeyedEncoder& coder) const
{
    coder.encode(kUserInfoGenderKey, userGender_);
    coder.encode(kUserInfoYearKey, yearOfBirth_);
}

std::shared_ptr<Archivable> UserInfoModel::decode(const KeyedDecoder& decoder)
{
    return std::make_shared<UserInfoModel>(decoder.decodeInteger(kUserInfoGenderKey), decoder.decodeInteger(kUserInfoYearKey));
}
