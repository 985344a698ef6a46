#pragma once

/// What a dosimeter route asks of the dosimeter screen once its tab item is selected: the
/// dosimeter screen adopts it.
/// Main thread only.
class snmDeepLinkDosimeterScreen {
public:
    virtual ~snmDeepLinkDosimeterScreen() = default;
    /// Shows the video tutorial when the remote flag says it is due; answers whether it did.
    virtual bool showTutorialVideoIfNeeded() = 0;
    virtual void showTutorialVideoWithoutChecking() = 0;
};
