#pragma once
// Shared helpers of the dosimeter tests: a fake clock, a recording store delegate, a recording
// local-notification layer and a recording measurement switch.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "support/AppTestSupport.h"
#include "dosimeter/BaseDecibelService.h"
#include "dosimeter/DosimeterClock.h"
#include "dosimeter/MockDecibelService.h"
#include "dosimeter/NoiseAlertDelivery.h"
#include "engine/recorder/RecorderProtocol.h"
#include "support/TestSupport.h"

namespace DosimeterTest {

/// A clock the test moves by hand.
struct FakeClock {
    QDateTime now = QDateTime(QDate(2026, 3, 10), QTime(12, 0, 0));
    FakeClock() { install(); }
    void install()
    {
        DosimeterClock::setForTesting([this] { return now; });
    }
};

/// Records every update the store reports.
class RecordingStoreDelegate : public QObject, public DecibelServiceDelegate {
public:
    struct Call {
        std::optional<UpdateInfo> osha;
        std::optional<UpdateInfo> niosh;
    };
    void valuesWereUpdatedWith(const std::optional<UpdateInfo>& osha, const std::optional<UpdateInfo>& niosh) override
    {
        calls.append({osha, niosh});
    }
    /// Waits until `count` updates came.
    bool waitForCalls(int count) { return TestSupport::waitUntil([&] { return calls.size() >= count; }); }
    QList<Call> calls;
};

/// The local-notification layer as a test sees it: answers authorisation as told and records
/// the requests, completing them with `error`.
class RecordingDelivery : public NoiseAlertDelivery {
public:
    void requestAuthorization() override { ++authorizationRequests; }
    void isAuthorized(std::function<void(bool)> completion) override { completion(authorized); }
    void addRequest(const NoiseAlertRequest& request, std::function<void(const QString&)> completion) override
    {
        requests.append(request);
        completion(error);
    }
    bool authorized = true;
    QString error;
    int authorizationRequests = 0;
    QList<NoiseAlertRequest> requests;
};

/// Counts the starts and stops of measuring the alert asks for.
class RecordingMeasuring : public RecorderProtocol {
public:
    void startRecording() override { ++starts; }
    void stopRecording() override { ++stops; }
    int calibratedValue() const override { return 0; }
    void setCalibratedValue(int) override {}
    snmRecorderProtocol* mockDelegate() const override { return nullptr; }
    void setMockDelegate(snmRecorderProtocol*) override {}
    int starts = 0;
    int stops = 0;
};

/// Files `level` for `seconds` and waits until the store has reported it.
inline bool fileSample(MockDecibelService& store, RecordingStoreDelegate& delegate, int level, float seconds)
{
    const int before = int(delegate.calls.size());
    store.noiseValueWasUpdated(level, seconds);
    return delegate.waitForCalls(before + 1);
}

}  // namespace DosimeterTest
