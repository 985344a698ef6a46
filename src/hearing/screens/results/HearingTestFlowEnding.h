#pragma once

/// The hearing-test container as the last steps of a test see it. Main thread only.
class HearingTestFlowEnding {
public:
    virtual ~HearingTestFlowEnding() = default;
    /// The end of a test: schedules the monthly reminder, tells the delegate and dismisses the
    /// container.
    virtual void userDidFinishTest() = 0;
};
