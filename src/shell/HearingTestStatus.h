#pragma once

/// What the main screen asks of the hearing-test feature outside its own tab. The hearing-test
/// feature implements it and registers it with RegisteredAccessor<HearingTestStatus> at
/// start-up; with none registered the main screen treats the test as never taken.
/// Main thread only.
class HearingTestStatus {
public:
    virtual ~HearingTestStatus() = default;
    /// At the main screen's first appearance: schedules the question reminders still due and
    /// brings the stored results and their remote copy up to date.
    virtual void prepareAtLaunch() = 0;
    /// Whether at least one result is stored.
    virtual bool hasStoredResults() const = 0;
};
