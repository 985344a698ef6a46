// The audiogram export of a stored result.
#include "hearing/HearingTestsDataManager.h"

#include <algorithm>

#include "hearing/HearingTestClock.h"
#include "hearing/snmHealthKitExporter.h"

bool HearingTestsDataManager::prepareAndSendAudiogramToHealthKit(const HearingTestResult& result,
                                                                 std::function<void(bool)> completion)
{
    if (!result)
        return false;
    std::vector<AudiogramSensitivityPoint> points;
    for (int frequency : HearingTestResultsModel::kAudiogramFrequencies)
        points.push_back({double(frequency), double(result->testResultsAtRange(frequency, TestEar::Left)),
                          double(result->testResultsAtRange(frequency, TestEar::Right))});
    // The sample is dated at the export, not at the test.
    const HealthSample audiogram = HealthSample::audiogram(std::move(points), HearingTestClock::now());
    snmHealthKitExporter::sharedInstance().exportAudiogram(audiogram, [result, completion](bool saved) {
        // Only a completed save counts as exported. The list is saved when it still holds the
        // result (it may have been removed from the history meanwhile).
        if (saved) {
            result->setIsExported(true);
            HearingTestsDataManager& store = HearingTestsDataManager::sharedInstance();
            const auto& stored = store.results();
            if (std::find(stored.begin(), stored.end(), result) != stored.end())
                store.saveItems();
        }
        if (completion)
            completion(saved);
    });
    return true;
}
