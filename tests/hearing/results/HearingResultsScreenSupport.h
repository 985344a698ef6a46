#pragma once
// Shows result screens in a window of the current device and builds stored results.
#include <memory>

#include "app/DeviceProfile.h"
#include "hearing/HearingTestResultsModel.h"
#include "hearing/HearingTestsDataManager.h"
#include "platform/cloud/CloudDocumentStore.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "support/TestSupport.h"

namespace HearingResultsScreenSupport {

/// A document store that takes every upload and never answers.
class SilentCloud : public CloudDocumentStore {
public:
    void getDocument(const QString&, const QString&, ReadCompletion) override {}
    void setData(const QString&, const QString&, const QVariantMap&, bool, WriteCompletion) override {}
};

/// A result whose ears have, at every audiogram frequency, one sample of the given gain.
inline HearingTestResult resultWithGains(int leftGain, int rightGain, int headphoneType = HTHeadphonesDescription::Other)
{
    auto result = std::make_shared<HearingTestResultsModel>();
    std::vector<ResultItemModel> left;
    std::vector<ResultItemModel> right;
    for (int frequency : HearingTestResultsModel::kAudiogramFrequencies) {
        left.emplace_back(1700000000, leftGain, frequency);
        right.emplace_back(1700000000, rightGain, frequency);
    }
    result->setLeftEarResults(left);
    result->setRightEarResults(right);
    result->setHeadphonesDescription(std::make_shared<HTHeadphonesDescription>(headphoneType));
    return result;
}

/// Stores `result` in the shared store (uploads go nowhere).
inline HearingTestResult storeResult(const HearingTestResult& result)
{
    CloudDocumentStore::setSharedForTesting(std::make_shared<SilentCloud>());
    HearingTestsDataManager::sharedInstance().addItem(result);
    return result;
}

/// A window of the current device showing `screen` at the root of a navigation stack, once it
/// has appeared.
inline std::unique_ptr<Window> showInNavigation(ViewController* screen)
{
    auto window = std::make_unique<Window>();
    window->resize(DeviceProfile::current().mainScreenBounds().toSize());
    window->setRootViewController(new NavigationController(screen));
    window->makeKeyAndVisible();
    TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; });
    return window;
}

}  // namespace HearingResultsScreenSupport
