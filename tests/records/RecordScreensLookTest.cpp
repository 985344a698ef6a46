// Offscreen pictures of the record screens in both colour schemes and two device sizes, saved
// beside the test program ("grabs") for people to look at.
#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>

#include "RecordsTestSupport.h"
#include "startup/AppStartup.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/location/LocationManager.h"
#include "platform/views/NavigationController.h"
#include "platform/views/Window.h"
#include "records/DetailedRecordValuesData.h"
#include "records/PDFNoiseReport.h"
#include "records/PdfPreviewViewController.h"
#include "records/RecordsScenes.h"
#include "records/snmRecordsDataManager.h"
#include "records/snmRecordsLocationDataManager.h"
#include "records/snmRecordsViewController.h"
#include "support/AudioTestFiles.h"
#include "records/snmHeatMapViewController.h"
#include "support/ColorContrast.h"
#include "support/ScreenTestSupport.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/PBAppearance.h"
#include "ui/StyledNavigationController.h"

namespace {

// One picture setting: a colour scheme id and a device preset name.
struct Look {
    QString scheme;
    QString device;
};

class RecordScreensLook : public testing::TestWithParam<Look> {
protected:
    void SetUp() override
    {
        // No position source, so the screens never wait for a place.
        LocationManager::setSourceFactory([](QObject*) { return nullptr; });
        // The device preset sets the window size that show reads back from mainScreenBounds.
        DeviceProfile::setCurrent(DeviceProfile::preset(GetParam().device));
        AppStartup::registerComponents();
        PBAppearance::appearance().setSchemeWithId(GetParam().scheme);
    }

    // The window is dropped before the next test so that no screen of this one remains.
    void TearDown() override { window.reset(); }

    // Four records, two of them nameless, each with a real audio file and a place at its save
    // time.
    void addRecords()
    {
        const QDir documents(FileSystem::documentsDirectory());
        const QDateTime start(QDate(2026, 6, 1), QTime(9, 15));
        const QStringList names = {"Office", "", "Street corner, evening traffic", ""};
        for (int i = 0; i < names.size(); ++i) {
            const QString file = QStringLiteral("rec%1").arg(i);
            // 2 × 44100 × (7i + 5) stereo samples make 7i + 5 seconds of audio: 5 s for the first
            // record and 26 s for the last.
            ASSERT_TRUE(TestSupport::writeWavFile(documents.filePath(file + ".caf"), std::vector<float>(2 * 44100 * (i * 7 + 5), 0.1f), 2));
            snmRecordModel record;
            record.fileName = file;
            record.recordName = names[i];
            record.peakSound = 60 + i;
            record.maxSound = 72 + 3 * i;
            record.avgSound = 55 + 2 * i;
            // The second record has no minimum, so the list shows a record without one.
            if (i != 1)
                record.minSound = 38 + i;
            record.lastDate = start.addDays(i);
            record.saveDate = start.addDays(i).addSecs(600);
            snmRecordsDataManager::sharedInstance().addItem(record);
            snmRecordLocationModel place;
            place.latitude = 52.52 + 0.002 * i;
            place.longitude = 13.40 + 0.003 * i;
            // The place has exactly the record's save time, so each record pairs with its own
            // place.
            place.locationDate = *record.saveDate;
            snmRecordsLocationDataManager::sharedInstance().addItem(place);
        }
        // Marks the delete hint as already shown so it does not cover the rows in the pictures.
        UserDefaults::standard().setString("YES", "deleteRowHelp");
    }

    void show(ViewController* screen)
    {
        window = std::make_unique<Window>();
        window->resize(DeviceProfile::current().mainScreenBounds().toSize());
        auto* navigation = new StyledNavigationController(screen);  // the bar the application gives these screens
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        // Only a screen that has fully appeared is grabbed, and 200 ms more event processing lets
        // it finish drawing.
        ASSERT_TRUE(TestSupport::waitUntil([&] { return screen->appearanceState() == ViewController::AppearanceState::Appeared; }));
        TestSupport::spin(200);
    }

    void save(const QString& what)
    {
        // The file name joins the picture, the scheme and the device, with spaces removed from the
        // device name.
        const QString name = QStringLiteral("records-%1-%2-%3.png").arg(what, GetParam().scheme, QString(GetParam().device).remove(' '));
        ASSERT_TRUE(window->grab().save(ScreenTestSupport::grabPath(name)));
    }

    std::unique_ptr<Window> window;
};

/// The strongest contrast of any pixel of `area` in `picture` against `background`.
double strongestContrast(const QImage& picture, const QRect& area, const QColor& background)
{
    // Starting at 1 means an area that matches the background exactly reports a ratio of 1.
    double strongest = 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            strongest = std::max(strongest, ColorContrast::ratio(picture.pixelColor(x, y), background));
    return strongest;
}

TEST_P(RecordScreensLook, ListEmptyAndFull)
{
    show(RecordsScenes::makeRecordsScreen());
    save("list-empty");
    // The empty screen's window is dropped before records are added, so the full list is built
    // from the new records.
    window.reset();
    addRecords();
    auto* list = new snmRecordsViewController();
    show(list);
    save("list");
    const QImage picture = window->grab().toImage();
    // The top-left pixel lies in the navigation bar and is taken as the bar's colour.
    const QColor bar = picture.pixelColor(2, 2);
    for (const Button* icon : {list->heatMapButton(), list->shareButton()}) {
        // Each icon's rectangle in window coordinates; some pixel in it must reach a contrast of
        // at least 3 against the bar.
        const QRect area(icon->mapTo(window.get(), QPoint(0, 0)), icon->size());
        EXPECT_GE(strongestContrast(picture, area, bar), 3.0) << "the bar's icons stand out from it";
    }
}

TEST_P(RecordScreensLook, DetailsAndHeatMap)
{
    addRecords();
    auto* list = new snmRecordsViewController();
    show(list);
    // Opens the third record, then 800 ms of event processing lets the push finish before the
    // grab.
    list->showDetailsForRecord(2);
    TestSupport::spin(800);
    save("details");
    window.reset();
    // The scene factory returns the general screen type, so a cast is needed to reach the map
    // view.
    auto* heatMap = static_cast<snmHeatMapViewController*>(RecordsScenes::makeHeatMapScreen());
    show(heatMap);
    save("heatmap");
    // Without tiles the plain map takes the scheme's shade: light on the light scheme.
    const bool lightScheme = ColorPalette::defaultBackground().resolved().lightness() >= 128;
    EXPECT_EQ(heatMap->mapView()->plainBackground().lightness() >= 128, lightScheme);
}

TEST_P(RecordScreensLook, ReportPreview)
{
    auto data = std::make_shared<DetailedRecordValuesData>();
    QList<float> frame;
    for (int i = 0; i < 512; ++i)
        frame.append(-95.0f + 25.0f * std::exp(-std::pow((i - 40) / 30.0f, 2.0f)) + 8.0f * std::sin(i / 9.0f));
    data->newFftArrayReceived(frame, [](bool) {});
    auto report = std::make_shared<PDFNoiseReport>(data, 754, QString("12 Main Street, Springfield, USA"), LevelSummary{78.4, 83, 71});
    // The report is written as a PDF in the temporary folder, and the preview loads that file.
    const std::optional<QString> path = report->savePdfToTempFolder();
    ASSERT_TRUE(path);
    auto* preview = new PdfPreviewViewController();
    show(preview);
    ASSERT_TRUE(preview->loadWithNoiseReport(report, *path));
    TestSupport::spin(200);
    save("report");
}

INSTANTIATE_TEST_SUITE_P(SchemesAndDevices, RecordScreensLook,
                         testing::Values(Look{"default", "iPhone 12"}, Look{"whiteScheme", "iPhone 12"},
                                         Look{"default", "iPhone SE"}, Look{"whiteScheme", "iPad Pro 11"}),
                         [](const testing::TestParamInfo<Look>& info) {
                             // The test name takes the scheme and device with spaces and dots
                             // removed, since gtest parameter names allow only letters, digits and
                             // underscores.
                             return QString(info.param.scheme + "_" + info.param.device).remove(' ').remove('.').toStdString();
                         });

}  // namespace
