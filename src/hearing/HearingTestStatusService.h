#pragma once
#include "shell/HearingTestStatus.h"

/// The hearing-test feature's answers to the main screen: its launch chores and whether a
/// result is stored. HearingStartup registers the shared one. Main thread only.
class HearingTestStatusService : public HearingTestStatus {
public:
    static HearingTestStatusService& shared();

    void prepareAtLaunch() override;
    bool hasStoredResults() const override;
};
