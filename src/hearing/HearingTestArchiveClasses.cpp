/*
 * Maps each archived class name to its decode function so that stored archives can be rebuilt.
 * std::call_once lets only the first call register, even when several threads call at once.
 */
#include "hearing/HearingTestArchiveClasses.h"

#include <mutex>

#include "hearing/HearingTestResultsModel.h"
#include "hearing/UserInfoModel.h"

void HearingTestArchiveClasses::registerAll()
{
    static std::once_flag once;
    std::call_once(once, [] {
        ArchiveRegistry::registerClass(QString::fromLatin1(ResultItemModel::kClassName), &ResultItemModel::decode);
        ArchiveRegistry::registerClass(QString::fromLatin1(HTHeadphonesDescription::kClassName),
                                       &HTHeadphonesDescription::decode);
        ArchiveRegistry::registerClass(QString::fromLatin1(HearingTestResultsModel::kClassName),
                                       &HearingTestResultsModel::decode);
        // UserInfoModel is registered under its user-defaults key, not under a kClassName
        // constant.
        ArchiveRegistry::registerClass(UserInfoModel::userDefaultsKey(), &UserInfoModel::decode);
    });
}
