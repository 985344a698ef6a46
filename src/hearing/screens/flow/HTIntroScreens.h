#pragma once
#include <QList>

#include "hearing/screens/flow/HTBaseViewControllers.h"

class ImageView;

/// The first page of the hearing test (scene "HearingTestIntro"): what the test is, and start.
/// Loading it schedules the reminder questions; leaving it by any segue marks the intro passed
/// ("hearing_test.intro_passed"). Main thread only.
class HTIntroViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNext";
    using HTBaseIntroViewController::HTBaseIntroViewController;

    void prepareForSegue(StoryboardSegue& segue, QObject* sender) override;

protected:
    void viewDidLoad() override;
    /// The title and description keys, and whether this is the headphone-adaptation variant.
    virtual QString titleKey() const { return QStringLiteral("hearTestIntroText"); }
    virtual QString descriptionKey() const { return QStringLiteral("hearTestIntro.description"); }
    virtual bool isAdaptationVariant() const { return false; }
};

/// The intro of the headphone-adaptation variant (scene "HearingTestIntro_adaptation").
class HTImproveSoundIntroViewController : public HTIntroViewController {
    Q_OBJECT
public:
    using HTIntroViewController::HTIntroViewController;

protected:
    QString titleKey() const override { return QStringLiteral("hearing_test.headphones_adaptation.intro.title"); }
    QString descriptionKey() const override
    {
        return QStringLiteral("hearing_test.headphones_adaptation.intro.description");
    }
    bool isAdaptationVariant() const override { return true; }
};

/// Before the test (scene "HearingTestWhy"): the four things to prepare (quiet place,
/// headphones, volume, a few minutes); continuing marks the page passed
/// ("hearing_test.why_passed") and leads to the quiet-place check. Main thread only.
class HTBeforeTestViewController : public HTBaseIntroViewController {
    Q_OBJECT
public:
    static constexpr auto kGoNextSegue = "goNext";
    using HTBaseIntroViewController::HTBaseIntroViewController;

    ImageView* ivOption(int i) { return view() ? ivOptions_.value(i - 1) : nullptr; }
    Label* lblOption(int i) { return view() ? lblOptions_.value(i - 1) : nullptr; }

    void goNext();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QList<ImageView*> ivOptions_;
    QList<Label*> lblOptions_;
};
