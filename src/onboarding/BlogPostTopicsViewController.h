#pragma once
#include <QStringList>
#include <QVariantList>

#include <vector>

#include "onboarding/AppOnboardingRouterProtocol.h"
#include "platform/views/ViewController.h"

class ImageView;
class Label;
class PBStyledButton;

/// The article-topic step (scene "blogPostsTableView" of "OnboardingSteps"): which article topics
/// the user wants to read about. The topics are the remote list "blog_posts_segmentation_json"
/// (each entry a text, or an object with a "title" text); the user ticks any of them. Continue
/// (enabled once a topic is ticked) puts the chosen titles in the push service's tag
/// "blog_post_list" and goes on; Skip goes on without a tag. Without a router the screen closes
/// itself instead of going on.
/// Main thread only.
class BlogPostTopicsViewController : public ViewController, public OnboardingRouterViewControllerProtocol {
    Q_OBJECT
public:
    /// The titles of `list`, in order; entries without a title are left out (logged).
    static QStringList topicTitles(const QVariantList& list);

    explicit BlogPostTopicsViewController(QObject* parent = nullptr);

    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return InterfaceOrientationMask::Portrait; }

    /// Ticks or unticks topic `index`.
    void toggleTopic(int index);
    void continueAction();
    void skipAction();

    int topicCount() const { return int(topics_.size()); }
    PBStyledButton* topicButton(int index) const { return topics_.at(index).button; }
    bool isTopicChosen(int index) const { return topics_.at(index).chosen; }
    QStringList chosenTopics() const;
    Label* lblTitle() const { return lblTitle_; }
    Label* lblDescription() const { return lblDescription_; }
    PBStyledButton* btnContinue() const { return btnContinue_; }
    PBStyledButton* btnSkip() const { return btnSkip_; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    struct Topic {
        QString title;
        PBStyledButton* button = nullptr;
        ImageView* checkbox = nullptr;
        bool chosen = false;
    };
    void showChoice(Topic& topic);
    void goOn();

    std::vector<Topic> topics_;
    Label* lblTitle_ = nullptr;
    Label* lblDescription_ = nullptr;
    PBStyledButton* btnContinue_ = nullptr;
    PBStyledButton* btnSkip_ = nullptr;
};
