// The dosimeter screen, its header and rows, and the alert editor: texts, bar widths, row
// heights, the editor's switches and stored keys, and grabs of every state in both colour
// schemes and two device profiles.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "DosimeterTestSupport.h"
#include "platform/device/DeviceProfile.h"
#include "content/ContentScenes.h"
#include "dosimeter/AlertSwitch.h"
#include "dosimeter/DecibelmetrPresenter.h"
#include "dosimeter/DecibelmetrViewController.h"
#include "dosimeter/DosimeterFormatting.h"
#include "dosimeter/DosimeterScenes.h"
#include "dosimeter/MainNoiseInfoView.h"
#include "dosimeter/NoiseInfoTableViewCell.h"
#include "dosimeter/NotificationService.h"
#include "dosimeter/NotificationView.h"
#include "dosimeter/ProgressView.h"
#include "engine/capture/SAudioController.h"
#include "shell/NoAudioBanner.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/views/Storyboard.h"
#include "platform/views/Window.h"
#include "support/ScreenTestSupport.h"
#include "ui/ImageAssets.h"
#include "ui/Label.h"
#include "ui/PBAppearance.h"
#include "platform/store/StoreReviewController.h"
#include "platform/views/AlertController.h"
#include "platform/views/ProgressOverlay.h"
#include "ui/PBStyledButton.h"
#include "ui/StyledViews.h"

using namespace DosimeterTest;

namespace {

QString shotPath(const QString& name)
{
    return ScreenTestSupport::grabPath(name);
}

/// The level label's text of the row showing `level` (as written, "<90db" for the normal row).
QString rowLevelText(DecibelmetrViewController& screen, int row)
{
    // Rows live in section 0. A null or non-row cell gives an empty string, so the comparison
    // fails instead of dereferencing null.
    auto* cell = qobject_cast<NoiseInfoTableViewCell*>(screen.tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
    return cell ? cell->dbValueLabel()->text() : QString();
}

/// Counts every time a widget named as the no-audio banner is shown, wherever it is.
class BannerShowCounter : public QObject {
public:
    // Installed on the whole application, so it also sees banners created after the counter, in
    // any window.
    BannerShowCounter() { qApp->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Matches by object name only, so any widget type carrying the banner's name is counted.
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String(NoAudioBanner::kObjectName))
            ++shows;
        // Returning false lets every event go on to its widget; the counter only watches.
        return false;
    }
};

void postAudioMissing(bool missing)
{
    // Stands in for the capture controller: the empty second argument is the sender, and the
    // "missing" entry in the user info carries the state.
    NotificationCenter::defaultCenter().post(SAudioController::AudioMissingChangedNotification, {},
                                             {{QStringLiteral("missing"), missing}});
}

class DosimeterScreen : public testing::Test {
protected:
    void SetUp() override
    {
        // The recording delivery is registered before any scene is built, so the alert editor's
        // authorization requests reach the fixture's fake.
        NoiseAlertDelivery::setRegistered(delivery);
        DosimeterScenes::registerScenes();
        ContentScenes::registerScenes();
    }
    // Destroying the window takes the screen down with it, so no screen stays alive into the next
    // test.
    void TearDown() override { window.reset(); }

    /// Shows the dosimeter scene as the root of a window of `profile`'s size.
    DecibelmetrViewController& show(const DeviceProfile& profile = DeviceProfile::defaultProfile())
    {
        // The profile is made current before the window is built, so layout code that reads the
        // current profile sees this one.
        DeviceProfile::setCurrent(profile);
        window = std::make_unique<Window>();
        const auto insets = profile.windowInsets();
        // The profile's insets are truncated to whole pixels, because QMargins holds ints.
        window->setSafeAreaInsets(QMargins(int(insets.left), int(insets.top), int(insets.right), int(insets.bottom)));
        window->resize(profile.mainScreenBounds().toSize());
        ViewController* scene = Storyboard::storyboardWithName(DosimeterScenes::kStoryboard)
                                    ->instantiateViewControllerWithIdentifier(DosimeterScenes::kDosimeterScene);
        auto* screen = qobject_cast<DecibelmetrViewController*>(scene);
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(screen);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // Waits until the screen reports Appeared; checks made before that could read labels and
        // rows that are not filled yet.
        EXPECT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
        // Runs work posted during appearance, such as layout, before the caller inspects anything.
        QCoreApplication::processEvents();
        return *screen;
    }

    /// A day with time in several rows, filed through the shared store.
    void fileADay()
    {
        MockDecibelService& store = MockDecibelService::sharedInstance();
        RecordingStoreDelegate recorder;
        // The recorder lets fileSample confirm that the store accepted each sample. It is removed
        // again before it goes out of scope.
        store.addDelegate(&recorder);
        // Pairs are level in dB and seconds. 60 dB sits in the normal row and adds no dose. The
        // final 72 dB sample adds only half a second but becomes the current level.
        const std::pair<int, float> samples[] = {{60, 7200}, {90, 9000}, {96, 2700}, {101, 1500}, {104, 300}, {72, 0.5f}};
        for (const auto& [level, seconds] : samples)
            ASSERT_TRUE(fileSample(store, recorder, level, seconds));
        store.removeDelegate(&recorder);
    }

    // Advancing its now is how the day-change test moves the screen to a later day.
    FakeClock clock;
    // Shared with NoiseAlertDelivery in SetUp. Tests set authorized to steer the answer and read
    // authorizationRequests to count prompts.
    std::shared_ptr<RecordingDelivery> delivery = std::make_shared<RecordingDelivery>();
    // Each show() replaces it, so only the most recently shown screen is valid.
    std::unique_ptr<Window> window;
};

}  // namespace

TEST(DosimeterTexts, AllowancesAndTimesReadAsOnTheRows)
{
    struct Case {
        qint64 allowedMinutes, spentSeconds;
        QString allowance, spent;
    };
    // Allowances pad the hour to two digits only when minutes follow (90 min reads "01 hr 30 min",
    // 240 reads "4 hr"). Spent times use mm:ss below an hour and hh:mm:ss from an hour up, so 3725
    // s reads 01:02:05 and 3599 s reads 59:59.
    const Case cases[] = {{90, 3725, QStringLiteral("MAX: 01 hr 30 min"), QStringLiteral("01:02:05")},
                          {240, 7200, QStringLiteral("MAX: 4 hr"), QStringLiteral("02:00:00")},
                          {30, 45, QStringLiteral("MAX: 30 min"), QStringLiteral("00:45")},
                          {480, 0, QStringLiteral("MAX: 8 hr"), QStringLiteral("00:00")},
                          {150, 3599, QStringLiteral("MAX: 02 hr 30 min"), QStringLiteral("59:59")}};
    NoiseInfoTableViewCell cell;
    // The cell gets a real width so its labels are laid out before their texts are read.
    cell.resize(320, 64);
    for (const Case& c : cases) {
        // A fresh model each pass keeps one case's values from leaking into the next.
        NoiseInfoCellViewModel model;
        model.dbValue = 95;
        model.maxMinutesValue = c.allowedMinutes;
        model.currentSecondsValue = c.spentSeconds;
        cell.setupWithNoiseCellViewModel(model);
        EXPECT_EQ(cell.allowableTimeLabel()->text(), c.allowance);
        EXPECT_EQ(cell.currentTimeLabel()->text(), c.spent);
        EXPECT_EQ(cell.dbValueLabel()->text(), QStringLiteral("95db"));
    }
}

TEST(DosimeterTexts, TheHourAndMinuteNumbersOfAnAllowanceAreBold)
{
    // 90 minutes is 1 h 30 min. Only the runs holding the two numbers may be bold; unit words and
    // other runs must not be.
    const AttributedString text = DosimeterFormatting::timeFormattedMinutes(90);
    QStringList bold;
    for (const AttributedString::Run& run : text.runs()) {
        // Runs without their own font are skipped instead of dereferenced.
        if (run.attributes.font && run.attributes.font->bold())
            bold.append(run.text);
    }
    EXPECT_EQ(bold, (QStringList{QStringLiteral("1"), QStringLiteral("30")}));
}

TEST(DosimeterBars, TheHeadersDoseBarFollowsTheDoseAndFillsTheTrackOnceOver)
{
    QWidget screen;
    screen.resize(320, 600);
    MainNoiseInfoView header(&screen);
    // The header spans 288 px, so the bar width is 288 × percent / 100: 50 % gives 144.
    header.setGeometry(16, 20, 288, MainNoiseInfoView::kPreferredHeight);
    struct Case {
        qint64 percent;
        double width;
        bool over;
    };
    // However far over, the bar reads as over: full, with the percentage in red.
    const Case cases[] = {{0, 0, false}, {50, 144, false}, {100, 288, false}, {200, 288, true}, {1418, 288, true}};
    for (const Case& c : cases) {
        MainNoiseInfoViewModel model;
        model.percentage = c.percent;
        header.setupWithMainInfoModel(model);
        EXPECT_DOUBLE_EQ(header.upperProgressViewWidth(), c.width) << c.percent << " %";
        EXPECT_EQ(header.percentValue()->text(), QStringLiteral("%1%").arg(c.percent));
        // The colour is resolved before the comparison, so a scheme-dependent colour is compared
        // by its actual value.
        EXPECT_EQ(header.percentValue()->textColor().resolved() == QColor(0xE1, 0x3D, 0x4B), c.over) << c.percent << " %";
    }
}

TEST(DosimeterBars, ARowsBarsFollowItsDoseSecondsAsTheHeaderDoes)
{
    NoiseInfoTableViewCell cell;
    cell.resize(320, 64);
    NoiseInfoCellViewModel model;
    // The marker spacing is taken off the track, which therefore has 320 − 16 − 16 − 35 = 253 px.
    model.lowerProgressModel.indicatorRightSpacing = 35;
    const double track = 320 - 16 - 16 - 35;
    struct Case {
        qint64 allowedMinutes, spentSeconds, doseSeconds;
        double widthFactor;
        bool exceededShown;
    };
    // The factor is dose seconds over the allowance, capped at 1. For example, 7200 / (240 × 60) =
    // 0.5 and 540 / (15 × 60) = 0.6. The exceeded bar shows only when the dose is past the
    // allowance.
    const Case cases[] = {
        {240, 7200, 7200, 0.5, false},
        {240, 480 * 60, 480 * 60, 1.0, true},  // twice the allowance: the whole track
        // The top row: 3 min at 100 dB and more above it weigh 30 min of the 15 allowed (200 %).
        {15, 180, 1800, 1.0, true},
        {15, 180, 540, 0.6, false},
    };
    for (const Case& c : cases) {
        // The third and fourth cases share 180 spent seconds but differ in dose, which shows the
        // bar follows dose while the time label follows spent time.
        model.maxMinutesValue = c.allowedMinutes;
        model.currentSecondsValue = c.spentSeconds;
        model.doseSecondsValue = c.doseSeconds;
        cell.setupWithNoiseCellViewModel(model);
        EXPECT_DOUBLE_EQ(cell.allowedProgressViewWidth(), track * c.widthFactor) << c.allowedMinutes << " min, " << c.doseSeconds << " s";
        EXPECT_EQ(cell.exceededProgressView()->isVisibleTo(&cell), c.exceededShown) << c.allowedMinutes << " min, " << c.doseSeconds << " s";
        EXPECT_EQ(cell.currentTimeLabel()->text(), DosimeterFormatting::timeFormattedSeconds(c.spentSeconds)) << "the time itself";
    }
}

TEST(DosimeterBars, MarkersEndTheBarWhereTheModelSays)
{
    ProgressView bar;
    bar.resize(200, 12);
    ProgressViewModel model;
    model.type = ProgressViewModel::LineMarker;
    model.indicatorRightSpacing = 35;
    bar.setupWithModel(model);
    // With a line marker, a 1 px line sits at 200 − 35 − 5 − 1 = 159. It is followed by a 5 px gap
    // from 160, and then the 35 px of reserved spacing.
    EXPECT_EQ(bar.indicatorRect(), QRectF(200 - 35 - 5 - 1, 0, 1, 12));
    EXPECT_EQ(bar.spacingRect(), QRectF(200 - 35 - 5, 0, 5, 12));
    model.type = ProgressViewModel::CircleMarker;
    model.indicatorRightSpacing = 0;
    bar.setupWithModel(model);
    // A circle marker with no spacing is 6 × 6, flush right at x = 194, and centred vertically at
    // (12 − 6) / 2 = 3. It leaves no gap.
    EXPECT_EQ(bar.indicatorRect(), QRectF(194, 3, 6, 6));
    EXPECT_TRUE(bar.spacingRect().isEmpty());
    model.type = ProgressViewModel::Plain;
    bar.setupWithModel(model);
    // A plain bar draws no marker at all.
    EXPECT_TRUE(bar.indicatorRect().isEmpty());
}

TEST_F(DosimeterScreen, TheNormalRowNamesTheSafeLevelOfTheShownStandard)
{
    DecibelmetrViewController& screen = show();
    // Seven rows: row 0 is 115 dB at the top, and row 6 is the normal row below the first dosed
    // level.
    ASSERT_EQ(screen.tableModels().size(), 7);
    EXPECT_EQ(rowLevelText(screen, 6), QStringLiteral("<90db"));
    EXPECT_EQ(rowLevelText(screen, 0), QStringLiteral("115db"));
    EXPECT_EQ(screen.noiseTypeButton()->title(), QStringLiteral("Standard: OSHA"));
    // One click switches the standard from OSHA to NIOSH, which moves the safe level from 90 to
    // 85.
    QTest::mouseClick(screen.noiseTypeButton(), Qt::LeftButton);
    EXPECT_EQ(rowLevelText(screen, 6), QStringLiteral("<85db"));
    EXPECT_EQ(screen.noiseTypeButton()->title(), QStringLiteral("Standard: NIOSH"));
    auto* normal = qobject_cast<NoiseInfoTableViewCell*>(screen.tableView()->cellForRowAtIndexPath(IndexPath{0, 6}));
    ASSERT_TRUE(normal);
    // The normal row shows its safe-info view in place of an allowance.
    EXPECT_TRUE(normal->safeInfoView()->isVisibleTo(normal));
    EXPECT_FALSE(normal->allowableTimeLabel()->isVisibleTo(normal));
}

TEST_F(DosimeterScreen, TappingTheNormalRowOpensTheDosimeterHelpPage)
{
    DecibelmetrViewController& screen = show();
    TableViewCell* normal = screen.tableView()->cellForRowAtIndexPath(IndexPath{0, 6});
    ASSERT_TRUE(normal);
    QTest::mouseClick(normal, Qt::LeftButton);
    ASSERT_TRUE(screen.presentedViewController());
    // The help page is recognised by its scene identifier, not by its class.
    EXPECT_EQ(screen.presentedViewController()->sceneIdentifier(), FeatureScreens::identifier(FeatureScreens::kDosimeterHelp));
}

TEST_F(DosimeterScreen, RowsShareATallScreenAndScrollOnAShortOne)
{
    DecibelmetrViewController& tall = show(DeviceProfile::preset(QStringLiteral("iPhone 12")));
    TableView* table = tall.tableView();
    // On the tall profile, the seven rows split the table height evenly, and each share must be at
    // least the standard row height.
    const double shared = double(table->height()) / 7;
    ASSERT_GE(shared, NoiseInfoTableViewCell::kStandardHeight);
    // Allows 1 px, because dividing the height by seven rarely gives whole pixels.
    EXPECT_NEAR(table->rectForRowAtIndexPath(IndexPath{0, 3}).height(), shared, 1.0);
    EXPECT_LE(table->contentHeight(), table->height());

    // The second show() replaces the window, so from here the table is read from the new screen
    // only.
    DecibelmetrViewController& small = show(DeviceProfile::preset(QStringLiteral("iPhone 4S")));
    table = small.tableView();
    EXPECT_EQ(table->rectForRowAtIndexPath(IndexPath{0, 3}).height(), NoiseInfoTableViewCell::kStandardHeight);
    // On the short profile, rows keep the standard height and the content grows past the table, so
    // it scrolls.
    EXPECT_GT(table->contentHeight(), table->height());
}

TEST_F(DosimeterScreen, TheScreenFollowsTheSharedStore)
{
    DecibelmetrViewController& screen = show();
    fileADay();
    QCoreApplication::processEvents();
    // The maximum is the loudest sample of the day (104). The current value is the last one filed
    // (72).
    EXPECT_EQ(screen.mainInfoView()->maxValueLabel()->text(), QStringLiteral("104"));
    EXPECT_EQ(screen.mainInfoView()->currentValueLabel()->text(), QStringLiteral("72db"));
    // 2.5 h of 8 h (31 %) + 45 min of 4 h (18 %) + 25 min of 2 h (20 %) + 5 min of 1 h (8 %).
    EXPECT_EQ(screen.mainInfoView()->percentValue()->text(), QStringLiteral("77%"));
}

TEST_F(DosimeterScreen, ADayAboveOshasCeilingIsMarkedWhileOshaShows)
{
    DecibelmetrViewController& screen = show();
    EXPECT_FALSE(screen.mainInfoView()->ceilingLabel()->isVisibleTo(screen.mainInfoView()));
    MockDecibelService& store = MockDecibelService::sharedInstance();
    RecordingStoreDelegate recorder;
    store.addDelegate(&recorder);
    // A single second at 118 dB is enough to pass the 115 dB ceiling.
    ASSERT_TRUE(fileSample(store, recorder, 118, 1));
    store.removeDelegate(&recorder);
    QCoreApplication::processEvents();
    EXPECT_TRUE(screen.mainInfoView()->ceilingLabel()->isVisibleTo(screen.mainInfoView()));
    EXPECT_EQ(screen.mainInfoView()->ceilingLabel()->text(), QStringLiteral("Above OSHA's 115 dB ceiling"));
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("dosimeter-above-ceiling.png")));
    // Switching the standard hides the label again, so the mark depends on the standard shown, not
    // only on the stored day.
    QTest::mouseClick(screen.noiseTypeButton(), Qt::LeftButton);
    EXPECT_FALSE(screen.mainInfoView()->ceilingLabel()->isVisibleTo(screen.mainInfoView())) << "NIOSH has no ceiling";
}

TEST_F(DosimeterScreen, TheRatingQuestionsYesAsksForTheStoreReview)
{
    // The remote flag is what lets showRatingRequestIfNeeded present the question at all.
    ASSERT_TRUE(AppTestSupport::applyRemoteConfiguration(R"({"needShowBagging": true})"));
    DecibelmetrViewController& screen = show();
    screen.showRatingRequestIfNeeded();
    auto* question = qobject_cast<AlertController*>(screen.presentedViewController());
    ASSERT_TRUE(question);
    // Clicks are sent only after the presentation finishes; a click during the transition could
    // miss the button.
    ASSERT_TRUE(ScreenTestSupport::waitForTransitions(*window));
    const int requestsBefore = StoreReviewController::requestCount();
    // Action 0 is the positive answer.
    QTest::mouseClick(question->buttonForAction(0), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return StoreReviewController::requestCount() > requestsBefore; }));
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        auto* review = qobject_cast<AlertController*>(screen.presentedViewController());
        // A second alert, different from the question, must take its place.
        return review && review != question;
    })) << "the review dialog shows";
}

TEST_F(DosimeterScreen, AnUnreadableStoredDayIsRestartedAndTheUserTold)
{
    // Bytes that the store cannot decode, written under the key it loads the day from and flushed
    // before the screen starts.
    UserDefaults::standard().setObject(QByteArray("torn"), QStringLiteral("NIOSHInfoDefaultsNew"));
    UserDefaults::standard().synchronize();
    show();
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const ProgressOverlay* overlay = ProgressOverlay::overlayForView(window.get());
        return overlay && overlay->labelText().contains(QStringLiteral("could not be read"));
    })) << "the overlay tells the user";
    // The store's notice is taken by the screen when it shows the overlay, so nothing is left to
    // take here.
    EXPECT_TRUE(MockDecibelService::sharedInstance().takeDayRestartNotice().isEmpty()) << "told once, by the screen";
}

TEST_F(DosimeterScreen, AResetOrANewDayShowsTheEmptyDayAtOnce)
{
    DecibelmetrViewController& screen = show();
    const auto spentTimes = [&screen] {
        // Only rows 0 to 5 carry a spent time; the normal row 6 shows safe info instead.
        QStringList times;
        for (int row = 0; row < 6; ++row) {
            auto* cell = qobject_cast<NoiseInfoTableViewCell*>(screen.tableView()->cellForRowAtIndexPath(IndexPath{0, row}));
            times.append(cell ? cell->currentTimeLabel()->text() : QString());
        }
        return times;
    };
    const QStringList emptyDay(6, QStringLiteral("00:00"));
    const auto showsEmptyDay = [&] {
        // Events are processed on every poll, so refreshes posted by the store can land between
        // checks.
        QCoreApplication::processEvents();
        return screen.mainInfoView()->percentValue()->text() == QStringLiteral("0%") && spentTimes() == emptyDay;
    };

    // The settings row's reset, with measuring stopped: no sample follows to refresh the screen.
    fileADay();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.mainInfoView()->percentValue()->text() == QStringLiteral("77%"); }));
    // No sample follows this post, so the screen must refresh from the notification alone.
    NotificationCenter::defaultCenter().post(QStringLiteral("forceUpdateStoredDataNotificationName"));
    EXPECT_TRUE(TestSupport::waitUntil(showsEmptyDay)) << screen.mainInfoView()->percentValue()->text().toStdString() << " "
                                                       << spentTimes().join(QLatin1Char(' ')).toStdString();
    // The day's maximum is cleared as well, not just the dose and the times.
    EXPECT_EQ(screen.mainInfoView()->maxValueLabel()->text(), QStringLiteral("0"));

    // The day check when the application becomes active on a later day.
    fileADay();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.mainInfoView()->percentValue()->text() == QStringLiteral("77%"); }));
    // Moving the clock a day ahead and posting the regular update notification stands in for the
    // app becoming active on a later day.
    clock.now = clock.now.addDays(1);
    NotificationCenter::defaultCenter().post(QStringLiteral("StoredDataUpdateNotification"));
    EXPECT_TRUE(TestSupport::waitUntil(showsEmptyDay)) << spentTimes().join(QLatin1Char(' ')).toStdString();

    // The first sample after midnight: yesterday's rows do not stay on screen beside it.
    fileADay();
    ASSERT_TRUE(TestSupport::waitUntil([&] { return screen.mainInfoView()->percentValue()->text() == QStringLiteral("77%"); }));
    // Now the day changes without any notification; the next filed sample has to start the new day
    // by itself.
    clock.now = clock.now.addDays(1);
    MockDecibelService& store = MockDecibelService::sharedInstance();
    RecordingStoreDelegate recorder;
    store.addDelegate(&recorder);
    // 2 s at 112 dB land in the 110 row.
    ASSERT_TRUE(fileSample(store, recorder, 112, 2));
    store.removeDelegate(&recorder);
    QStringList afterMidnight = emptyDay;
    afterMidnight[1] = QStringLiteral("00:02");  // the row of 110
    EXPECT_TRUE(TestSupport::waitUntil([&] { QCoreApplication::processEvents(); return spentTimes() == afterMidnight; }))
        << spentTimes().join(QLatin1Char(' ')).toStdString();
    // 2 s against that row's allowance is far under one whole percent, so the header still reads 0
    // %.
    EXPECT_EQ(screen.mainInfoView()->percentValue()->text(), QStringLiteral("0%"));
}

TEST_F(DosimeterScreen, DoseUpdatesDrawNoImageAgain)
{
    DecibelmetrViewController& screen = show();
    fileADay();
    QCoreApplication::processEvents();
    // The drawn-image count is taken after the day is shown, so only images drawn by the later
    // refreshes would raise it.
    const int drawn = ImageAssets::drawnImageCount();
    // Each second of measuring files a sample and refreshes the header and every row.
    MockDecibelService& store = MockDecibelService::sharedInstance();
    RecordingStoreDelegate recorder;
    store.addDelegate(&recorder);
    for (const int level : {95, 102, 70})
        ASSERT_TRUE(fileSample(store, recorder, level, 1));
    store.removeDelegate(&recorder);
    QCoreApplication::processEvents();
    // Confirms the refresh really happened, so an unchanged image count means cached images, not a
    // skipped update.
    EXPECT_EQ(screen.mainInfoView()->currentValueLabel()->text(), QStringLiteral("70db")) << "the screen was refreshed";
    EXPECT_EQ(ImageAssets::drawnImageCount(), drawn) << "its images come from the cache";
}

TEST_F(DosimeterScreen, TheEditorFillsItsFieldsAndItsSwitchesStoreOnlyWhatTheyMean)
{
    NoiseTimerInfo stored;
    stored.waitingSeconds = 45 * 60;
    stored.maxDBValue = 85;
    // Stored before show(), so the editor reads these values when it first opens.
    NotificationService(nullptr).storeInfo(stored);
    DecibelmetrViewController& screen = show();
    NotificationView* editor = screen.notificationView();
    EXPECT_FALSE(editor->isVisible());
    QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
    ASSERT_TRUE(editor->isVisible());
    // 45 × 60 s is 0 h 45 min: an hour value of zero leaves the field empty and shows its
    // placeholder.
    EXPECT_TRUE(editor->hoursTextField()->text().isEmpty());
    EXPECT_EQ(editor->hoursTextField()->placeholderText(), QStringLiteral("0h"));
    EXPECT_EQ(editor->minutesTextField()->text(), QStringLiteral("45"));
    EXPECT_EQ(editor->noiseTextField()->text(), QStringLiteral("85"));

    UserDefaults& store = UserDefaults::standard();
    QTest::mouseClick(editor->activationSwitch(), Qt::LeftButton);  // on
    // Turning the alert switch on asks the delivery for authorization exactly once.
    EXPECT_EQ(delivery->authorizationRequests, 1);
    QTest::mouseClick(editor->activationSwitch(), Qt::LeftButton);  // off

    const QString startOver = QStringLiteral("START_OVER_BACKGROUND_KEY");
    QTest::mouseClick(editor->switchStartOver(), Qt::LeftButton);
    // The start-over switch writes its key at once, as the string "YES" or "NO".
    EXPECT_EQ(store.stringForKey(startOver), QStringLiteral("YES"));
    QTest::mouseClick(editor->switchStartOver(), Qt::LeftButton);
    QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
    // Cancelling does not roll the key back; it keeps the value of the last click.
    EXPECT_EQ(store.stringForKey(startOver), QStringLiteral("NO")) << "the key follows the switch even when cancelled";
    EXPECT_FALSE(editor->isVisible());

    // Clearing the minutes shows the placeholder again and the presenter reads no minutes.
    QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
    editor->minutesTextField()->setFocus();
    editor->minutesTextField()->selectAll();
    // Selecting everything and pressing Backspace empties the field the way a user would.
    QTest::keyClick(editor->minutesTextField(), Qt::Key_Backspace);
    EXPECT_TRUE(editor->minutesTextField()->text().isEmpty());
    // The presenter reads the cleared field as zero waiting seconds.
    EXPECT_EQ(screen.presenter()->localTimerInfo().waitingSeconds, 0);
    EXPECT_FALSE(editor->unitLabel(1)->isVisibleTo(editor)) << "the placeholder carries the unit";
}

TEST_F(DosimeterScreen, OnlyASavedAlertThatIsOnTurnsOnMeasuringInTheBackground)
{
    enum class Ending { Saved, Refused, Cancelled };
    struct Case {
        const char* name;
        bool authorized;
        qint64 storedLevel;
        Ending ending;
        const char* runInBackground;  // afterwards
    };
    // Only the case that is both authorized and given a nonzero level, and then saved, writes
    // "YES". A refusal or a cancel leaves the key at "NO".
    const Case cases[] = {
        {"saved", true, 85, Ending::Saved, "YES"},
        {"notifications denied", false, 85, Ending::Refused, "NO"},
        {"no level", true, 0, Ending::Refused, "NO"},
        {"cancelled", true, 85, Ending::Cancelled, "NO"},
    };
    const QString runInBackground = QStringLiteral("RUN_IN_BACKGROUND_KEY");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the editor opens, so the fake gives this answer when the switch requests
        // authorization.
        delivery->authorized = c.authorized;
        NoiseTimerInfo stored;
        stored.maxDBValue = c.storedLevel;
        NotificationService(nullptr).storeInfo(stored);
        // Reset on every pass, so one case's "YES" cannot carry into the next.
        UserDefaults::standard().setString(QStringLiteral("NO"), runInBackground);
        // A fresh window and screen on every pass, so each case starts with the editor closed.
        DecibelmetrViewController& screen = show();
        NotificationView* editor = screen.notificationView();
        QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
        ASSERT_TRUE(editor->isVisible());
        QTest::mouseClick(editor->activationSwitch(), Qt::LeftButton);  // on
        EXPECT_EQ(UserDefaults::standard().stringForKey(runInBackground), QStringLiteral("NO")) << "not by the switch itself";

        switch (c.ending) {
        case Ending::Saved:
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return !editor->isVisible(); }));
            EXPECT_TRUE(NotificationService(nullptr).currentTimerInfo()->active);
            break;
        case Ending::Refused:
            QTest::mouseClick(editor->saveButton(), Qt::LeftButton);
            ASSERT_TRUE(TestSupport::waitUntil([&] { return qobject_cast<AlertController*>(screen.presentedViewController()); }))
                << "the refusal is shown";
            // After a refusal the editor stays open behind the alert, so the user can correct the
            // values.
            EXPECT_TRUE(editor->isVisible());
            EXPECT_FALSE(NotificationService(nullptr).currentTimerInfo()->active);
            break;
        case Ending::Cancelled:
            QTest::mouseClick(editor->cancelButton(), Qt::LeftButton);
            EXPECT_FALSE(editor->isVisible());
            break;
        }
        EXPECT_EQ(UserDefaults::standard().stringForKey(runInBackground), QString::fromLatin1(c.runInBackground));
    }
}

TEST_F(DosimeterScreen, TheEditorSaysWhenTheAlertCountsAndWhatItsSwitchTurnsOn)
{
    DecibelmetrViewController& screen = show();
    QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
    NotificationView* editor = screen.notificationView();
    ASSERT_TRUE(editor->isVisible());
    Label* note = editor->countingNoteLabel();
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->isVisibleTo(editor));
    EXPECT_TRUE(note->text().contains(QStringLiteral("minimised"))) << note->text().toStdString();
    EXPECT_TRUE(note->text().contains(QStringLiteral("behind other windows"))) << note->text().toStdString();
    // Compared against the localized row name, so the note stays correct in every language.
    EXPECT_TRUE(note->text().contains(Localization::localizedString(QStringLiteral("Run in background"))))
        << "it names the settings row the alert switch turns on";
    // The whole note fits between the switches and the buttons.
    const QSizeF needed = note->measureText(note->attributedText(), QFont(), QSizeF(note->width(), 1e6));
    EXPECT_LE(needed.height(), note->height());
    EXPECT_LE(note->geometry().bottom(), editor->resetButton()->geometry().top());
    EXPECT_GE(note->geometry().top(), editor->switchStartOver()->parentWidget()->geometry().bottom());
    window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("dosimeter-editor-note.png")));
}

TEST_F(DosimeterScreen, TheEditorKeepsItsUnitsAndDimsTheScreenBehindIt)
{
    NoiseTimerInfo stored;
    // 3660 s is 1 h 1 min, so every field holds a value and none falls back to a placeholder.
    stored.waitingSeconds = 3600 + 60;
    stored.maxDBValue = 60;
    NotificationService(nullptr).storeInfo(stored);
    DecibelmetrViewController& screen = show();
    QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
    NotificationView* editor = screen.notificationView();
    ASSERT_TRUE(editor->isVisible());
    const QStringList units{QStringLiteral("h"), QStringLiteral("m"), QStringLiteral("db")};
    // Fields 0, 1 and 2 are hours, minutes and level, with units h, m and db.
    for (int field = 0; field < 3; ++field) {
        EXPECT_TRUE(editor->unitLabel(field)->isVisibleTo(editor)) << field;
        EXPECT_EQ(editor->unitLabel(field)->text(), units[field]);
    }
    for (const char* scheme : {"default", "whiteScheme"}) {
        PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(scheme));
        QCoreApplication::processEvents();
        window->grab().save(ScreenTestSupport::grabPath(QStringLiteral("dosimeter-editor-%1.png").arg(QString::fromLatin1(scheme))));
    }
    // Beside the panel, over the white table, the screen is dimmed.
    const QPoint besidePanel(4, editor->mainContainer()->geometry().bottom() + 40);
    EXPECT_LT(QColor(window->grab().toImage().pixel(besidePanel)).lightness(), 200);
    // The scheme is global and persists, so it is restored for the tests that follow.
    PBAppearance::appearance().setSchemeWithId(QStringLiteral("default"));
}

TEST_F(DosimeterScreen, TheHighlightedRowKeepsItsTrackVisibleInBothSchemes)
{
    MockDecibelService& store = MockDecibelService::sharedInstance();
    RecordingStoreDelegate recorder;
    store.addDelegate(&recorder);
    // Filed before any screen exists; each screen shown in the loop reads it from the shared
    // store.
    ASSERT_TRUE(fileSample(store, recorder, 95, 600));  // ten minutes in the row of 95, now highlighted
    store.removeDelegate(&recorder);
    for (const QString& scheme : {QString::fromLatin1(PBAppearance::kDefaultSchemeId), QString::fromLatin1(PBAppearance::kWhiteSchemeId)}) {
        SCOPED_TRACE(scheme.toStdString());
        PBAppearance::appearance().setSchemeWithId(scheme);
        DecibelmetrViewController& screen = show();
        QCoreApplication::processEvents();
        auto* cell = qobject_cast<NoiseInfoTableViewCell*>(screen.tableView()->cellForRowAtIndexPath(IndexPath{0, 4}));
        ASSERT_TRUE(cell);
        // The row must be highlighted, or the comparison would not test the highlighted state.
        ASSERT_TRUE(cell->model().active);
        const QImage shot = window->grab().toImage();
        ProgressView* track = cell->lowerProgressView();
        // Past the allowed part (a twelfth of the track) and before the allowance marker.
        const QPoint onTrack = track->mapTo(window.get(), QPointF(track->width() * 0.5, track->barRect().center().y()).toPoint()) * shot.devicePixelRatio();
        // 6 px above the track, in the row's background.
        const QPoint besideTrack = track->mapTo(window.get(), QPoint(track->width() / 2, -6)) * shot.devicePixelRatio();
        // If the track's colour matched the highlighted background, these two pixels would be
        // equal.
        EXPECT_NE(shot.pixelColor(onTrack), shot.pixelColor(besideTrack)) << "the track shows on the highlighted row";
    }
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

TEST_F(DosimeterScreen, GrabsInBothSchemesAndTwoDevices)
{
    fileADay();
    // Two profiles × two schemes = four passes, each saving OSHA, NIOSH and editor grabs.
    for (const QString& profileName : {QStringLiteral("iPhone 12"), QStringLiteral("iPhone SE")}) {
        for (const QString& scheme : {QString::fromLatin1(PBAppearance::kDefaultSchemeId), QString::fromLatin1(PBAppearance::kWhiteSchemeId)}) {
            PBAppearance::appearance().setSchemeWithId(scheme);
            // The previous pass switched to NIOSH and the choice is stored, so it is cleared to
            // make every pass start from OSHA.
            UserDefaults::standard().removeObject(QString::fromLatin1(DecibelmetrPresenter::kStandardKey));  // each starts in OSHA
            DecibelmetrViewController& screen = show(DeviceProfile::preset(profileName));
            // File names join the profile name without spaces and the scheme id.
            const QString suffix = QStringLiteral("%1-%2.png").arg(QString(profileName).remove(QLatin1Char(' ')), scheme);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(shotPath(QStringLiteral("dosimeter-osha-") + suffix)));
            QTest::mouseClick(screen.noiseTypeButton(), Qt::LeftButton);
            EXPECT_TRUE(window->grab().save(shotPath(QStringLiteral("dosimeter-niosh-") + suffix)));
            QTest::mouseClick(screen.notificationButton(), Qt::LeftButton);
            // Field 1 is minutes and field 2 is the level, so the editor shows a 30 minute, 85 dB
            // alert.
            screen.notificationView()->setFieldValue(1, 30);
            screen.notificationView()->setFieldValue(2, 85);
            QCoreApplication::processEvents();
            EXPECT_TRUE(window->grab().save(shotPath(QStringLiteral("dosimeter-editor-") + suffix)));
        }
    }
    PBAppearance::appearance().setSchemeWithId(QString::fromLatin1(PBAppearance::kDefaultSchemeId));
}

TEST_F(DosimeterScreen, TheNoAudioBannerSitsAboveTheTitleInTheStatusBarStrip)
{
    NoAudioBanner::install();
    for (const QString& profileName : {QStringLiteral("iPhone 12"), QStringLiteral("iPhone 14 Pro"), QStringLiteral("iPhone SE")}) {
        SCOPED_TRACE(profileName.toStdString());
        DecibelmetrViewController& screen = show(DeviceProfile::preset(profileName));
        postAudioMissing(true);
        QLabel* banner = nullptr;
        ASSERT_TRUE(TestSupport::waitUntil([&] {
            // Found by object name among the window's children.
            banner = window->findChild<QLabel*>(QString::fromLatin1(NoAudioBanner::kObjectName));
            return banner && banner->isVisible();
        }));
        Label* title = screen.mainInfoView()->noiseDoseTitleLabel();
        const QRect titleInWindow(title->mapTo(window.get(), QPoint()), title->size());
        EXPECT_FALSE(banner->geometry().intersects(titleInWindow)) << "the banner covers the screen's title";
        // QRect::bottom() is the last row inside the rectangle, so the banner must end above the
        // top inset line.
        EXPECT_LE(banner->geometry().bottom(), window->safeAreaInsets().top() - 1) << "the banner reaches into the screen";
        EXPECT_GE(banner->height(), 20);
        window->grab().save(shotPath(QStringLiteral("dosimeter-no-audio-%1.png").arg(QString(profileName).remove(QLatin1Char(' ')))));
        postAudioMissing(false);
        // Waits on the same banner widget, so hiding it is enough; it need not be destroyed.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return !banner->isVisible(); })) << "audio is back, the banner goes";
    }
}

TEST_F(DosimeterScreen, ACaptureThatRestartsDoesNotFlashTheNoAudioBanner)
{
    NoAudioBanner::install();
    show();
    // Created after the screen appears, so only shows from the following notifications are
    // counted.
    BannerShowCounter counter;
    // Audio missing for a moment, as while capture restarts on a tab or route change.
    for (int restart = 0; restart < 3; ++restart) {
        postAudioMissing(true);
        postAudioMissing(false);
    }
    // Waits past the banner's show delay with 500 ms to spare, so a delayed show would have fired
    // by now.
    TestSupport::spin(NoAudioBanner::kShowDelayMs + 500);
    EXPECT_EQ(counter.shows, 0) << "the banner flashed";
    // Audio that stays away does bring the banner up, once.
    postAudioMissing(true);
    // Audio that stays missing shows the banner exactly once.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return counter.shows == 1; }));
    postAudioMissing(true);
    TestSupport::spin(100);
    // A repeated "missing" while the banner is already up must not show it again.
    EXPECT_EQ(counter.shows, 1);
}
