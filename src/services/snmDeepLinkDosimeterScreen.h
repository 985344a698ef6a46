#pragma once

/// What a dosimeter route asks of the dosimeter screen once its tab item is selected: the
/// dosimeter screen adopts it (beside the tab bar's DosimeterTabScreen, whose
/// showTutorialVideoIfNeeded() has the same form, so one override serves both).
/// Main thread only.
class snmDeepLinkDosimeterScreen {
public:
    virtual ~snmDeepLinkDosimeterScreen() = default;
    /// Shows the video tutorial when the remote flag says it is due.
    virtual void showTutorialVideoIfNeeded() = 0;
    virtual void showTutorialVideoWithoutChecking() = 0;
};
