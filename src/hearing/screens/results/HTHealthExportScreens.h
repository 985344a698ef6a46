#pragma once
#include "hearing/screens/flow/HTBaseViewControllers.h"

/// The offer to write the test's audiogram to the health store, and the headphone-adaptation
/// path around it: why adapt (HTImproveSound), adapt or skip (HTImproveHeadphonesSound), the
/// export offer in its adaptation wording, and after a saved export the way to the system's
/// headphone settings (HTImproveSoundOpenSettings). Every skip and cancel ends the flow.
/// Main thread only.

/// The health-store offer (scene "HTExportToHealthApp", reached by "exportVC" or from the
/// adaptation path).
class HTExportToHealthAppViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    using HTBaseIntroViewController::HTBaseIntroViewController;

    /// Set before the screen loads: the adaptation path's wording.
    void setIsAdaptationFlow(bool adaptation) { isAdaptationFlow_ = adaptation; }
    bool isAdaptationFlow() const { return isAdaptationFlow_; }
    PBStyledButton* btnSkip() const { return btnSkip_; }

    /// Asks for the audiogram permission; granted: writes the last audiogram and, when that
    /// was saved and the adaptation switch is on, goes to the settings guide; otherwise (and
    /// when refused) ends the flow.
    void exportButtonAction();
    void skipButtonAction();

protected:
    void viewDidLoad() override;

private:
    bool isAdaptationFlow_ = false;
    PBStyledButton* btnSkip_ = nullptr;
};

/// Why adapt the headphones to the hearing (scene "HTImproveSound"); leads on ("goNext").
class HTImproveSoundViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    using HTBaseIntroViewController::HTBaseIntroViewController;

protected:
    void viewDidLoad() override;
};

/// Adapt the headphones or skip (scene "HTImproveHeadphonesSound"); adapting leads to the export
/// offer in its adaptation wording ("goNext").
class HTImproveHeadphonesSoundViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    using HTBaseIntroViewController::HTBaseIntroViewController;

    PBStyledButton* btnSkip() const { return btnSkip_; }
    void skipButtonAction();
    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    PBStyledButton* btnSkip_ = nullptr;
};

/// The way to the headphone settings (scene "HTImproveSoundOpenSettings"): a guide link, and a
/// cancel button that becomes "finish" once the guide was opened; it ends the flow.
class HTImproveSoundOpenSettingsViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    /// Localisation key of the guide's address: a page shipped with the application.
    static constexpr auto kGuidePageKey = "hearing_test.headphones_adaptation.guide_page";

    using HTBaseIntroViewController::HTBaseIntroViewController;

    PBStyledButton* btnSkip() const { return btnSkip_; }
    void guideLinkAction();
    void skipButtonAction();

protected:
    void viewDidLoad() override;

private:
    PBStyledButton* btnSkip_ = nullptr;
};
