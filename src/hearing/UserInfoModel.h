#pragma once
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

#include "hearing/HearingTestResultsModel.h"
#include "platform/foundation/KeyedArchive.h"

/// Who took the hearing tests: gender (1 male, any other value counts as female) and year of
/// birth (0 when never asked). One instance is stored in the user-defaults store under
/// "UserInfoModel". Also builds the cloud document written for this user.
/// Main thread.
class UserInfoModel : public Archivable {
public:
    static QString userDefaultsKey() { return QStringLiteral("UserInfoModel"); }

    UserInfoModel() = default;
    UserInfoModel(qint64 gender, qint64 yearOfBirth) : userGender_(gender), yearOfBirth_(yearOfBirth) {}

    /// The stored instance, or a new one with both fields 0 (not stored) when none is usable.
    static std::shared_ptr<UserInfoModel> loadUserInfo();
    /// Archives this instance under "UserInfoModel" and synchronises the store.
    void saveUserInfo() const;

    qint64 userGender() const { return userGender_; }
    void setUserGender(qint64 gender) { userGender_ = gender; }
    qint64 yearOfBirth() const { return yearOfBirth_; }
    void setYearOfBirth(qint64 year) { yearOfBirth_ = year; }

    /// {"user_gender", "year_of_birth"} and, with a result, "test_results" = the earlier map
    /// (or none) with the result's entry added or replaced.
    QVariantMap apiDescriptionWithTestResult(const HearingTestResultsModel* result,
                                             const std::optional<QVariantMap>& previousResults) const;
    /// The user fields and "test_results" = the earlier map (or an empty one) plus every result
    /// whose key it does not hold yet; entries already there stay as they are.
    QVariantMap apiDescriptionWithTestResultArray(const std::vector<HearingTestResult>& results,
                                                  const std::optional<QVariantMap>& previousResults) const;

    QString archiveClassName() const override { return userDefaultsKey(); }
    void encodeWithCoder(KeyedEncoder& coder) const override;
    static std::shared_ptr<Archivable> decode(const KeyedDecoder& decoder);

private:
    QVariantMap userFields() const;

    qint64 userGender_ = 0;
    qint64 yearOfBirth_ = 0;
};
