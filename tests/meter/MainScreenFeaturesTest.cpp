// The main screen's gauge choice, captions, help overlays, user-type panel and light-scheme
// dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <cmath>

#include "services/AppSettingsState.h"
#include "support/AppTestSupport.h"
#include "engine/fft/MathParams.h"
#include "spectrumview/snmSpectrum.h"
#include "meter/BottomMenuView.h"
#include "meter/MainScreenButton.h"
#include "meter/MainScreenView.h"
#include "meter/SoundLevelDataProvidersManager.h"
#include "meter/captions/LevelCaptionProviders.h"
#include "meter/captions/SafeLevelPopupDataManager.h"
#include "meter/gauges/ArrowedGaugeViewController.h"
#include "meter/gauges/CircleLoaderGaugeViewController.h"
#include "meter/gauges/DefaultCircleGaugeViewController.h"
#include "meter/gauges/RoundGaugeViewController.h"
#include "onboarding/ChooseGaugeStyleView.h"
#include "onboarding/ChooseGaugeStyleViewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/ContentSizeCategory.h"
#include "platform/views/ViewPropertyAnimator.h"
#include "platform/views/ViewTools.h"
#include "support/ScreenTestSupport.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "ui/PopupTableTapAnywhereView.h"
#include "ui/PopupTableView.h"
#include "ui/PopupTableViewCell.h"
#include "ui/RoundRectBorderButton.h"
#include "MainScreenFixture.h"

namespace {

// Content-size id that switches the screen to the large-type gauge; the preference is global, so
// TearDown restores Large for the next test.
const char* kAccessibilitySize = "UICTContentSizeCategoryAccessibilityM";

class MainScreenFeaturesTest : public MainScreenFixture {
protected:
    void TearDown() override
    {
        ContentSizeCategory::setPreferred(QString::fromLatin1(ContentSizeCategory::Large));
        MainScreenFixture::TearDown();
    }

    // Returns null when the embedded gauge is of another class, so tests use it both to fetch the
    // gauge and to check its style.
    template <class Gauge>
    Gauge* gaugeAs() const
    {
        return dynamic_cast<Gauge*>(screen->gaugeViewController());
    }

    /// The alert in front of the window, once its presentation is over.
    AlertController* alertInFront()
    {
        // Walks the presentation chain from the root and keeps the last AlertController found, the
        // one nearest the front, waiting until one exists and transitions are idle; if the wait
        // gives up, the last alert seen, possibly null, is returned.
        AlertController* alert = nullptr;
        TestSupport::waitUntil([&] {
            ViewController* root = window->rootViewController();
            for (ViewController* c = root; c; c = c->presentedViewController())
                alert = dynamic_cast<AlertController*>(c) ? static_cast<AlertController*>(c) : alert;
            return alert && ScreenTestSupport::transitionsIdle(*window);
        });
        return alert;
    }
};

// A raw stored gauge type and the class name of the gauge the screen must embed for it.
struct GaugeCase {
    qint64 type;
    const char* expected;
};

class GaugeTypeTest : public MainScreenFeaturesTest, public ::testing::WithParamInterface<GaugeCase> {};

TEST_P(GaugeTypeTest, EachStoredTypeEmbedsItsStyle)
{
    AppSettingsState::currentState().setMainGaugeType(GetParam().type);
    screen->updateGaugeForTraitCollection();
    ASSERT_NE(screen->gaugeViewController(), nullptr);
    // The check compares meta-object class names, and the gauge's view must have been reparented
    // into the gauge container.
    EXPECT_STREQ(dynamic_cast<QObject*>(screen->gaugeViewController())->metaObject()->className(), GetParam().expected);
    EXPECT_EQ(dynamic_cast<ViewController*>(screen->gaugeViewController())->view()->parentWidget(), screen->vGaugeContainer());
}

// Stored type 9 is expected to embed the circle loader, the same class as type 1.
INSTANTIATE_TEST_SUITE_P(Types, GaugeTypeTest,
                         ::testing::Values(GaugeCase{1, "CircleLoaderGaugeViewController"}, GaugeCase{2, "RoundGaugeViewController"},
                                           GaugeCase{3, "ArrowedGaugeViewController"},
                                           GaugeCase{4, "DefaultCircleGaugeViewController"},
                                           GaugeCase{9, "CircleLoaderGaugeViewController"}));

// No update call follows setPreferred, because the screen reacts to the preference change by
// itself. Moving between two normal sizes keeps the same gauge instance. The accessibility size
// swaps in the default circle gauge, and returning to Large restores the circle loader.
TEST_F(MainScreenFeaturesTest, AnAccessibilityTextSizeSwapsToLargeTypeAndBackAtOnce)
{
    GaugeViewControllerProtocol* normal = screen->gaugeViewController();
    ASSERT_NE(gaugeAs<CircleLoaderGaugeViewController>(), nullptr);
    ContentSizeCategory::setPreferred(QStringLiteral("UICTContentSizeCategoryXL"));
    EXPECT_EQ(screen->gaugeViewController(), normal) << "a change between two normal sizes keeps the gauge";
    ContentSizeCategory::setPreferred(QString::fromLatin1(kAccessibilitySize));
    EXPECT_NE(gaugeAs<DefaultCircleGaugeViewController>(), nullptr);
    ContentSizeCategory::setPreferred(QString::fromLatin1(ContentSizeCategory::Large));
    EXPECT_NE(gaugeAs<CircleLoaderGaugeViewController>(), nullptr);
}

// Re-running the update with nothing changed must keep the very same instance, compared by
// pointer.
TEST_F(MainScreenFeaturesTest, ChoosingTheSameStyleAgainKeepsTheEmbeddedGauge)
{
    GaugeViewControllerProtocol* before = screen->gaugeViewController();
    screen->updateGaugeForTraitCollection();
    EXPECT_EQ(screen->gaugeViewController(), before);
}

// While the remote flag is off, tapping the gauge does nothing and the screen stays on top of the
// stack.
TEST_F(MainScreenFeaturesTest, TappingTheGaugeOpensTheChooserOnlyWithTheRemoteSwitch)
{
    auto* stack = screen->navigationController();
    screen->selectGauge();
    EXPECT_EQ(stack->topViewController(), screen) << "the remote switch is off";

    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"shouldShowChooseGaugeOnGaugeTap": true})"));
    // A response time of 500 is stored first, so the 200 expected after confirming is shown to be
    // written by the chooser.
    UserDefaults::standard().setInteger(500, QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS"));
    screen->selectGauge();
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    // The pushed chooser starts on the stored Classic style and shows an empty change-later note.
    auto* chooser = dynamic_cast<ChooseGaugeStyleViewController*>(stack->topViewController());
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->selectedGaugeType(), MainGaugeType::Classic) << "the stored style is selected";
    EXPECT_TRUE(chooser->scene()->lblChangeLater->text().isEmpty()) << "pushed: no change-later note";

    // Picking the third tile changes only the selection. Continue stores the style, rewrites the
    // response time, sets the onboarding flag and pops the chooser. The arrowed gauge is embedded
    // once the screen is back on top.
    QTest::mouseClick(chooser->scene()->vThirdContainer, Qt::LeftButton);
    EXPECT_EQ(chooser->selectedGaugeType(), MainGaugeType::Arrow);
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Classic) << "nothing is stored before confirming";
    QTest::mouseClick(chooser->scene()->btnContinue, Qt::LeftButton);
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    EXPECT_EQ(stack->topViewController(), screen);
    EXPECT_EQ(AppSettingsState::currentState().mainGaugeType(), MainGaugeType::Arrow);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("RESPONSE_TIME_IN_MILLISECONDS")), 200);
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("onboarding.iconsAndGaugesWasShown")));
    EXPECT_NE(gaugeAs<ArrowedGaugeViewController>(), nullptr) << "the new style shows as the screen reappears";
}

TEST_F(MainScreenFeaturesTest, TheTickShowsTheCaptionOfTheChosenKind)
{
    // At 95 the first tick uses the all-safe caption kind, giving "Too loud" with the warning icon
    // shown; switching the kind to description gives "Motorcycle" for the same level and hides the
    // icon.
    startMeasuring();
    setLevel(95);
    screen->measureDB();
    EXPECT_EQ(screen->lblMainText()->text(), QStringLiteral("Too loud")) << "the first run shows the all-safe verdict";
    EXPECT_FALSE(screen->scene()->ivTooLoud->isHidden());

    SoundLevelDataProvidersManager::shared().setSoundLevelType(SoundLevelType::description);
    screen->measureDB();
    EXPECT_EQ(screen->lblMainText()->text(), QStringLiteral("Motorcycle"));
    EXPECT_TRUE(screen->scene()->ivTooLoud->isHidden());
}

TEST_F(MainScreenFeaturesTest, TheCaptionBoxOpensTheCaptionListAndAPickIsStored)
{
    // The list is added to the screen's view asynchronously, so the test polls for it with
    // findChild; its data manager must be the safe-level one.
    screen->showInfoAboutdBChart();
    PopupTableView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = screen->view()->findChild<PopupTableView*>();
        return list != nullptr;
    }));
    ASSERT_NE(dynamic_cast<SafeLevelPopupDataManager*>(list->dataManager().get()), nullptr);
    // Selection value 2 picks babySafeLevel and stores the integer 2 under sound_level_type. The
    // test expects a QString value, even "3", which reads as a number, to leave the kind
    // unchanged.
    screen->popupTableView(list, QVariant(2));
    EXPECT_EQ(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::babySafeLevel);
    EXPECT_EQ(UserDefaults::standard().integerForKey(QStringLiteral("sound_level_type")), 2);
    screen->popupTableView(list, QVariant(QStringLiteral("3")));
    EXPECT_EQ(SoundLevelDataProvidersManager::shared().currentDataProviderType(), SoundLevelType::babySafeLevel)
        << "only numbers are kinds";
}

TEST_F(MainScreenFeaturesTest, EveryCaptionListTitleIsShownWhole)
{
    // The test waits for at least three cells and finished transitions, so the geometry is final
    // before titles are measured.
    screen->showInfoAboutdBChart();
    PopupTableView* list = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        list = screen->view()->findChild<PopupTableView*>();
        return list != nullptr && list->findChildren<PopupTableViewCell*>().size() >= 3;
    }));
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    QStringList titles;
    // Empty or hidden cells are skipped. Each remaining title is measured at its label's width
    // with a height bound of 1e6, in effect unlimited. The result must fit both the label's width
    // and its height, so the title is shown whole.
    for (PopupTableViewCell* cell : list->findChildren<PopupTableViewCell*>()) {
        const Label* title = cell->lblTitle();
        if (title->text().isEmpty() || !cell->isVisible())
            continue;
        titles << title->text();
        const QSizeF needed = title->measureText(title->attributedText(), QFont(), QSizeF(title->width(), 1e6));
        EXPECT_LE(needed.width(), title->width()) << qPrintable(title->text());
        EXPECT_LE(needed.height(), title->height()) << qPrintable(title->text());
    }
    // The failure message joins the titles with '|' to show what the list did contain.
    EXPECT_TRUE(titles.contains(QStringLiteral("Approximate sound source"))) << qPrintable(titles.join(u'|'));
    // The spin and grab produce caption-list.png for visual inspection; no assertion depends on
    // them.
    TestSupport::spin(600);  // the list slides in before the grab
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("caption-list.png")));
}

TEST_F(MainScreenFeaturesTest, TheLastHelpStepEndsTheSequenceWithoutTheUserTypePanel)
{
    MainScreenState& state = MainScreenState::shared();
    // A single help step given as a map: the target widget, its text, a text frame in the {{x, y},
    // {w, h}} string form and a control frame that cannot be parsed.
    state.helpSteps = {{{QStringLiteral("objectID"), QVariant::fromValue<QWidget*>(screen->btnRecords())},
                        {QStringLiteral("helpText"), QStringLiteral("Your records")},
                        {QStringLiteral("rect"), QStringLiteral("{{20, 100}, {300, 60}}")},
                        {QStringLiteral("controlRect"), QStringLiteral("not a rectangle")},
                        {QStringLiteral("align"), 1}}};
    screen->showHelpWithParams(state.helpSteps.first());
    EXPECT_TRUE(state.helpSequenceRunning);
    // A QPointer reads null if the dimming view is deleted, rather than dangling.
    QPointer<QWidget> dimming = state.dimmingView;
    ASSERT_TRUE(dimming);
    auto* text = dimming->findChild<Label*>();
    ASSERT_NE(text, nullptr);
    // {{20, 100}, {300, 60}} is read as origin (20, 100) with size 300×60, giving QRect(20, 100,
    // 300, 60); the unparsable controlRect yields an empty QRect for the image view.
    EXPECT_EQ(text->geometry(), QRect(20, 100, 300, 60));
    EXPECT_EQ(dimming->findChild<ImageView*>()->geometry(), QRect()) << "an unreadable frame is empty";
    // The dimming view fades in, and the click is sent only once its background alpha passes 200.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return dimming->palette().color(QPalette::Window).alpha() > 200; }));

    // A tap on the dimming view advances past the only step, so the index ends at 1 and the
    // sequence stops. The user-type panel is neither flagged nor created, and no Segment answer is
    // stored.
    QTest::mouseClick(dimming, Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !state.helpSequenceRunning; }));
    EXPECT_EQ(state.helpStepIndex, 1);
    EXPECT_FALSE(state.userTypeMenuShown);
    EXPECT_EQ(screen->view()->findChild<BottomMenuView*>(), nullptr);
    EXPECT_FALSE(UserDefaults::standard().objectForKey(QStringLiteral("Segment")).isValid());
}

// A button id and the Segment string stored for it.
struct SegmentCase {
    int id;
    const char* stored;
};

class UserTypeAnswerTest : public MainScreenFeaturesTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(UserTypeAnswerTest, TheAnswerIsStored)
{
    // Only id 1 also sets CURRENT_TYPE to "octave"; every other id must leave it different.
    screen->userClickButtonWithId(GetParam().id);
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("Segment")), QString::fromLatin1(GetParam().stored));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("CURRENT_TYPE")) == QLatin1String("octave"), GetParam().id == 1);
}

// Ids 0 to 3 each have their own segment name; an out-of-range id such as 100 is stored as
// "Unknown".
INSTANTIATE_TEST_SUITE_P(Answers, UserTypeAnswerTest,
                         ::testing::Values(SegmentCase{0, "Curiosity"}, SegmentCase{1, "Professionals"}, SegmentCase{2, "Legacy"},
                                           SegmentCase{3, "Health"}, SegmentCase{100, "Unknown"}));

TEST_F(MainScreenFeaturesTest, ProfessionalsGetOctaveBars)
{
    // OCTAVE_FFT_SIZE is set beforehand, and the spectrum is expected to take its FFT size of 1024
    // from it, together with the rectangle window; graph type 1 and scale type 2 are the values
    // the spectrum must switch to.
    UserDefaults::standard().setInteger(1024, QStringLiteral("OCTAVE_FFT_SIZE"));
    screen->userClickButtonWithId(1);
    snmSpectrum& spectrum = snmSpectrum::sharedInstance();
    EXPECT_EQ(spectrum.mathParams(), (MathParams{MathParams::Rectangle, 1024}));
    EXPECT_EQ(spectrum.graphType(), 1);
    EXPECT_EQ(spectrum.scaleType(), 2);
}

TEST_F(MainScreenFeaturesTest, TheLightSchemeIsOfferedThenKeptOrLeft)
{
    // Dark theme with no stored scheme. The first call shows nothing because the user is not
    // flagged as using the app before schemes. The second shows nothing because the remote flag is
    // off.
    PBAppearance::setupDarkTheme();
    UserDefaults::standard().removeObject(QStringLiteral("kColorSchemeKey"));
    screen->showChooseThemeDialog();
    TestSupport::spin(200);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr) << "not a user of the time before schemes";

    UserDefaults::standard().setBool(true, QStringLiteral("kUserWasUsingAppBeforeThemes"));
    screen->showChooseThemeDialog();
    TestSupport::spin(200);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr) << "the remote switch is off";

    // Setting the remote flag is enough for the screen to present the offer; no further call is
    // made.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"needToShowNewThemeDialog": true})"));  // the screen hears it
    AlertController* offer = alertInFront();
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->message(), QStringLiteral("Sonarium now has a light theme. Would you like to try it?"));
    // Action 0 tries the light scheme without storing a scheme key.
    QTest::mouseClick(offer->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return !PBAppearance::appearance().isDefaultScheme(); }));
    EXPECT_TRUE(UserDefaults::standard().stringForKey(QStringLiteral("kColorSchemeKey")).isEmpty()) << "tried, not stored";

    // The offer is gone by now, and the question may be made at the freed offer's address, so
    // it is told apart by its text.
    AlertController* question = nullptr;
    // The keep-or-leave question arrives after a delay; action 1 returns to the default scheme and
    // this time stores "default".
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        question = alertInFront();
        return question && question->message() == QStringLiteral("Keep the light theme?");
    })) << "the question follows two seconds later";
    QTest::mouseClick(question->buttonForAction(1), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([] { return PBAppearance::appearance().isDefaultScheme(); }));
    EXPECT_EQ(UserDefaults::standard().stringForKey(QStringLiteral("kColorSchemeKey")), QStringLiteral("default"));

    // Once a scheme key is stored, the offer is not shown again.
    screen->showChooseThemeDialog();
    TestSupport::spin(200);
    EXPECT_EQ(window->rootViewController()->presentedViewController(), nullptr) << "a stored scheme ends the offers";
}

TEST_F(MainScreenFeaturesTest, ShowFullHelpRecordsWhetherTheUserCameBeforeSchemes)
{
    // With help already shown, showFullHelp returns false and records that the user came before
    // schemes; showLatestUpdatesHelp then returns true.
    UserDefaults::standard().setBool(true, QStringLiteral("helpWasShown"));
    EXPECT_FALSE(screen->showFullHelp());
    EXPECT_TRUE(UserDefaults::standard().boolForKey(QStringLiteral("kUserWasUsingAppBeforeThemes")));
    EXPECT_TRUE(screen->showLatestUpdatesHelp());
}

TEST(BottomMenuViewTest, PanelRestsAboveTheBottomAndAnswersChoicesAndClose)
{
    // This test runs without the screen fixture, so it sets the preset and the close-button remote
    // flag itself.
    DeviceProfile::setCurrent(DeviceProfile::preset(QStringLiteral("iPhone 8")));
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"showCloseButtonForSegmentationControl": true})"));
    // Records delegate calls in order; it is declared before host, so it outlives the panels that
    // host deletes when it is destroyed.
    struct Answers : bottomMenuViewDelegate {
        void userClickButtonWithId(int id) override { ids << id; }
        QList<int> ids;
    } answers;
    QWidget host;
    host.resize(375, 667);
    host.show();
    auto* panel = new BottomMenuView(host.rect(), &host);
    panel->setDelegate(&answers);
    panel->show();
    // The panel is parked at the host's bottom edge, y 667, and its resting place ends 5 points
    // above that edge: shownY + height = 662.
    EXPECT_EQ(panel->y(), 667) << "parked below the host";
    EXPECT_DOUBLE_EQ(panel->shownY() + panel->height(), 667 - 5);
    // Four answer buttons, plus the close view that the remote flag enables.
    ASSERT_EQ(panel->buttons().size(), 4);
    ASSERT_NE(panel->closeView(), nullptr);

    // A tap on button 2 reports id 2 to the delegate, marks that button active and changes the
    // question to a thank-you.
    QTest::mouseClick(panel->buttons().at(2), Qt::LeftButton);
    EXPECT_EQ(answers.ids, QList<int>{2});
    EXPECT_TRUE(panel->buttons().at(2)->isActive());
    EXPECT_EQ(panel->topTextLabel()->text(), QStringLiteral("Thank you!"));

    // Closing a second panel reports kCloseButtonId after the earlier 2. The panel deletes itself
    // later, so deferred deletes are flushed until the QPointer reads null.
    QPointer<BottomMenuView> second = new BottomMenuView(host.rect(), &host);
    second->setDelegate(&answers);
    second->close();
    EXPECT_EQ(answers.ids, (QList<int>{2, BottomMenuView::kCloseButtonId}));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        ScreenTestSupport::flushDeferredDeletes();
        return !second;
    })) << "the panel removes itself once out of sight";
}

}  // namespace

namespace {

/// The shown panel on two phone sizes: the question and the four choices inside the panel,
/// the panel inside the host; grabbed to PNG (grabs/ beside the test programs) to be looked at.
class BottomMenuGrabTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BottomMenuGrabTest, QuestionAndChoicesFitInsideTheShownPanel)
{
    // The preset and remote flag are set before the panel is built, and the host takes the
    // preset's portrait size.
    const DeviceProfile device = DeviceProfile::preset(QString::fromLatin1(GetParam()));
    DeviceProfile::setCurrent(device);
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"showCloseButtonForSegmentationControl": true})"));
    QWidget host;
    host.resize(device.portraitSize().toSize());
    host.setAutoFillBackground(true);
    host.show();
    auto* panel = new BottomMenuView(host.rect(), &host);
    panel->show();
    // showView animates the panel upward. The first wait checks that it is within half a point of
    // shownY, and the second that the spring animation has finished, so the geometry is final.
    panel->showView();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return std::abs(panel->y() - panel->shownY()) < 0.5; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !ViewPropertyAnimator::isAnimatingView(panel); })) << "the spring settles";

    // The panel must lie inside the host. The question label, the close view and every answer
    // button must lie inside the panel, each mapped into panel coordinates.
    EXPECT_TRUE(host.rect().contains(panel->geometry()));
    QList<QWidget*> parts{panel->topTextLabel(), panel->closeView()};
    for (RoundRectBorderButton* button : panel->buttons())
        parts << button;
    for (const QWidget* part : parts) {
        const QRect frame(part->mapTo(panel, QPoint(0, 0)), part->size());
        EXPECT_TRUE(panel->rect().contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    }
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/../grabs");
    QDir().mkpath(folder);
    // Saved as usertype-<preset with underscores>.png in the grabs folder next to the test
    // binary's directory.
    EXPECT_TRUE(host.grab().save(folder + QStringLiteral("/usertype-%1.png").arg(QString::fromLatin1(GetParam()).replace(' ', '_'))));
}

// Two presets, one grab each.
INSTANTIATE_TEST_SUITE_P(Phones, BottomMenuGrabTest, ::testing::Values("iPhone 12", "iPhone 8"));

}  // namespace
