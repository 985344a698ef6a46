// The scene registry: building screens by storyboard and identifier, named segues, and the
// interface-file registry.
#include <gtest/gtest.h>

#include <QLabel>

#include "RecordingController.h"
#include "platform/views/Nib.h"
#include "platform/views/Storyboard.h"
#include "support/ScreenTestSupport.h"

using namespace ScreenTestSupport;

namespace {

// Records the identifier of the segue it prepared and retitles the destination. A test can then
// see that prepareForSegue ran on the destination that was finally shown.
class SegueSource : public RecordingController {
public:
    using RecordingController::RecordingController;
    void prepareForSegue(StoryboardSegue& segue, QObject*) override
    {
        prepared = segue.identifier();
        segue.destinationViewController()->setTitle("prepared");
    }
    QString prepared;
};

class StoryboardTest : public testing::Test {
protected:
    // Registers scene "list" (the initial scene) and scene "details" in storyboard "Main", with a
    // pushing segue and a modal segue from list to details. The registry is expected to be empty
    // again in the next test.
    void SetUp() override
    {
        // The factories capture this so that the scenes log into the fixture's list; scenes are
        // only built while the fixture exists.
        Storyboard::registerScene("Main", "list", [this] { return new SegueSource("list", &log); });
        Storyboard::registerScene("Main", "details", [this] { return new RecordingController("details", &log); });
        Storyboard::setInitialScene("Main", "list");
        Storyboard::registerSegue("Main", "list", "showDetails", "details", SegueKind::Push);
        Storyboard::registerSegue("Main", "list", "presentDetails", "details", SegueKind::Modal);
    }
    QStringList log;
};

TEST_F(StoryboardTest, BuildsScenesStampedWithTheirNames)
{
    auto storyboard = Storyboard::storyboardWithName("Main");
    ASSERT_TRUE(storyboard);
    // The initial controller is built with no parent, as the last check confirms, so the test owns
    // it and frees it through unique_ptr.
    std::unique_ptr<ViewController> initial(storyboard->instantiateInitialViewController());
    ASSERT_TRUE(initial);
    EXPECT_EQ(initial->storyboardName(), "Main");
    EXPECT_EQ(initial->sceneIdentifier(), "list");
    EXPECT_EQ(initial->parent(), nullptr);
}

TEST_F(StoryboardTest, UnknownNamesBuildNothing)
{
    EXPECT_FALSE(Storyboard::storyboardWithName("Nowhere"));
    EXPECT_EQ(Storyboard::storyboardWithName("Main")->instantiateViewControllerWithIdentifier("missing"), nullptr);
}

TEST_F(StoryboardTest, SeguesPushOrPresentTheirPreparedDestination)
{
    // showDetails pushes, growing the stack to two controllers; presentDetails presents modally
    // and leaves the stack at one.
    for (const auto& [segue, pushed] : {std::pair{"showDetails", true}, std::pair{"presentDetails", false}}) {
        Window window;
        window.resize(390, 844);
        // The initial scene's factory builds a SegueSource, so the cast gives access to its
        // prepared field.
        auto* source = dynamic_cast<SegueSource*>(Storyboard::storyboardWithName("Main")->instantiateInitialViewController());
        auto* stack = new NavigationController(source);
        window.setRootViewController(stack);
        window.makeKeyAndVisible();
        source->performSegueWithIdentifier(segue);
        ASSERT_TRUE(waitForTransitions(window));
        EXPECT_EQ(source->prepared, segue);
        ViewController* shown = pushed ? stack->topViewController() : stack->presentedViewController();
        ASSERT_NE(shown, nullptr) << segue;
        EXPECT_EQ(shown->sceneIdentifier(), "details");
        EXPECT_EQ(shown->title(), "prepared");
        EXPECT_EQ(stack->viewControllers().size(), pushed ? 2 : 1) << segue;
    }
}

TEST_F(StoryboardTest, AnUnknownSegueDoesNothing)
{
    std::unique_ptr<ViewController> source(Storyboard::storyboardWithName("Main")->instantiateInitialViewController());
    source->performSegueWithIdentifier("nowhere");
    // An unknown identifier never reaches prepareForSegue, so prepared stays empty.
    EXPECT_TRUE(static_cast<SegueSource*>(source.get())->prepared.isEmpty());
}

TEST(Nib, BuildsRegisteredViewsAndNothingForUnknownNames)
{
    Nib::registerNib("Badge", [] {
        auto* label = new QLabel("new");
        label->setObjectName("badge");
        return label;
    });
    std::unique_ptr<QWidget> badge(Nib::instantiate("Badge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->objectName(), "badge");
    EXPECT_EQ(Nib::instantiate("Missing"), nullptr);
}

// Badge was registered in the test before, and Main in the storyboard fixture's SetUp. Both must
// be gone, so registrations are cleared between tests.
TEST(Nib, RegistrationsDoNotOutliveATest)
{
    EXPECT_FALSE(Nib::isRegistered("Badge"));
    EXPECT_FALSE(Storyboard::storyboardWithName("Main"));
}

}  // namespace
