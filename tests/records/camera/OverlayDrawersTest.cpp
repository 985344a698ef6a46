// The overlay styles: what each paints (read from a recording canvas) for fixed readings, the
// layout cache that keeps the weighting label still, and the draw service's choices.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/foundation/UserDefaults.h"
#include "records/camera/DefaultDataDrawer.h"
#include "records/camera/MiddleDataDrawer.h"
#include "records/camera/OverlayCanvas.h"
#include "records/camera/ShortDataDrawer.h"
#include "records/camera/VideoOverlayData.h"
#include "records/camera/snmContextDrawer.h"
#include "records/camera/snmDataDrawService.h"

namespace {

constexpr double kW = 720;
constexpr double kH = 1280;
const QDateTime kNow(QDate(2026, 3, 9), QTime(14, 5, 30));

QVariantMap readings(int peak, int max, int min, int avg)
{
    return {{QStringLiteral("peak"), peak}, {QStringLiteral("max"), max}, {QStringLiteral("min"), min}, {QStringLiteral("avg"), avg}};
}

/// A 720 × 1280 target that only records what a style paints.
struct RecordingTarget {
    // Prepares the image through OverlayCanvas::useOverlayResolution once, before any canvas is
    // built over it, so that every paint, inkHeightOfZero and width call on this target measures
    // against the same image.
    RecordingTarget(QSize size = QSize(int(kW), int(kH))) : image(size, QImage::Format_ARGB32_Premultiplied)
    {
        OverlayCanvas::useOverlayResolution(image);
    }
    OverlayDrawList paint(BaseDataDrawer& drawer, const VideoOverlayData& data)
    {
        OverlayDrawList list;
        // The fourth argument receives each item the style paints, in painting order, which is
        // what the hashtag-last check relies on; the measuring helpers below pass nullptr there
        // instead and record nothing.
        OverlayCanvas canvas(&image, image.size(), nullptr, &list);
        drawer.modifyContext(canvas, data);
        return list;
    }
    /// s: the ink height of "0" in the standard overlay font.
    double inkHeightOfZero()
    {
        OverlayCanvas canvas(&image, image.size(), nullptr, nullptr);
        return snmContextDrawer::sizeOfLineWithText(canvas, QStringLiteral("0"), 35).height();
    }
    // Used to predict where the weighting label lands from the drawer's fitted font size, with "8"
    // digits standing in for the value.
    double width(const QString& text, double size)
    {
        OverlayCanvas canvas(&image, image.size(), nullptr, nullptr);
        return snmContextDrawer::widthOfAttributedText(canvas, text, snmContextDrawer::overlayFont(size));
    }
    QImage image;
};

// Returns the first Text item whose text matches exactly, or nullptr; the pointer points into
// `list` and is valid only while that list lives.
const OverlayDrawItem* textItem(const OverlayDrawList& list, const QString& text)
{
    for (const OverlayDrawItem& item : list)
        if (item.kind == OverlayDrawItem::Kind::Text && item.text == text)
            return &item;
    return nullptr;
}

// Copies the Fill items in the order they were painted, so that the expected alphas can be
// compared index by index.
std::vector<OverlayDrawItem> fills(const OverlayDrawList& list)
{
    std::vector<OverlayDrawItem> result;
    for (const OverlayDrawItem& item : list)
        if (item.kind == OverlayDrawItem::Kind::Fill)
            result.push_back(item);
    return result;
}

// ASSERT_NE returns only from this helper, so a missing text fails here while the calling test's
// later checks still run; the position must match to 1e-6 and the text must be fully opaque.
void expectText(const OverlayDrawList& list, const QString& text, QPointF position, OverlayTextAlignment alignment)
{
    const OverlayDrawItem* item = textItem(list, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    EXPECT_NEAR(item->position.x(), position.x(), 1e-6) << text.toStdString();
    EXPECT_NEAR(item->position.y(), position.y(), 1e-6) << text.toStdString();
    EXPECT_EQ(item->alignment, alignment) << text.toStdString();
    EXPECT_EQ(item->color.alpha(), 255) << text.toStdString();
}

// The layout tests below derive every expected position from s; this range check catches a font
// that would make those derived numbers meaningless.
TEST(OverlayDrawers, StandardZeroIsAPlausibleInkHeight)
{
    RecordingTarget target;
    const double s = target.inkHeightOfZero();
    EXPECT_GT(s, 20);
    EXPECT_LT(s, 30);
}

// One maximum with the AVG and MIN lines expected alongside it; the instances show that from a
// maximum of 100 on, both lines are padded with three more spaces.
struct FullCase {
    int max;
    QString avgText;
    QString minText;
};

class FullStyleLayout : public testing::TestWithParam<FullCase> {};

TEST_P(FullStyleLayout, PaintsBandStatisticsTimeDateAndValue)
{
    DefaultDataDrawer drawer;
    drawer.setClock([] { return kNow; });
    RecordingTarget target;
    const double s = target.inkHeightOfZero();
    // Starting 3725 s before the fixed clock gives 62 minutes and 5 seconds of elapsed time (62 ×
    // 60 + 5), shown as "62:05".
    const VideoOverlayData data(kNow.addSecs(-3725), readings(72, GetParam().max, 41, 63), false);
    const OverlayDrawList list = target.paint(drawer, data);

    const std::vector<OverlayDrawItem> band = fills(list);
    ASSERT_EQ(band.size(), 1u);
    // A single full-width band ends at the bottom edge and is 4s + 150 tall: with s = 25 it is 250
    // px and starts at y = 1030.
    EXPECT_EQ(band[0].rect, QRectF(0, kH - (4 * s + 150), kW, 4 * s + 150));
    EXPECT_EQ(band[0].color, QColor::fromRgbF(0, 0, 0, 0.3f));

    // The baselines stack upward from the bottom, each one s plus a gap above the last (40, then
    // 20, 20 and 30); with s = 25 they fall at y1 = 1215, y2 = 1170, y3 = 1125 and y4 = 1070.
    const double y1 = kH - 40 - s, y2 = y1 - 20 - s, y3 = y2 - 20 - s, y4 = y3 - 30 - s;
    expectText(list, GetParam().avgText, {kW - 20, y1}, OverlayTextAlignment::Right);
    expectText(list, GetParam().minText, {kW - 20, y2}, OverlayTextAlignment::Right);
    expectText(list, QStringLiteral("MAX: %1").arg(GetParam().max), {kW - 20, y3}, OverlayTextAlignment::Right);
    expectText(list, QStringLiteral("62:05"), {kW - 20, y4}, OverlayTextAlignment::Right);
    // The current value sits at the left on the same baseline as the MAX line.
    expectText(list, QStringLiteral("72"), {20, y3}, OverlayTextAlignment::Left);
    // The date line is the only other text at the left of the time's baseline.
    int datesAtLeft = 0;
    // Counts the texts placed at the time's baseline on the left that contain the year of the
    // fixed clock; exactly one such text is expected.
    for (const OverlayDrawItem& item : list)
        if (item.kind == OverlayDrawItem::Kind::Text && item.position == QPointF(20, y4) && item.text.contains(QStringLiteral("2026")))
            ++datesAtLeft;
    EXPECT_EQ(datesAtLeft, 1);
    // The height the drawer reports equals the height of the band it painted.
    EXPECT_NEAR(drawer.overlayHeight(), 4 * s + 150, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    MaximaBelowAndFromHundred, FullStyleLayout,
    testing::Values(FullCase{99, QStringLiteral("AVG: 63"), QStringLiteral("MIN: 41")},
                    FullCase{100, QStringLiteral("AVG:    63"), QStringLiteral("MIN:    41")},
                    FullCase{124, QStringLiteral("AVG:    63"), QStringLiteral("MIN:    41")}));

TEST(OverlayDrawers, ElapsedTimeCountsWholeMinutesPastTheHour)
{
    struct Case {
        qint64 seconds;
        const char* text;
    };
    // Minutes are never folded into hours and grow past two digits: 6000 s is 100 minutes, shown
    // as "100:00".
    for (const Case& c : {Case{0, "00:00"}, Case{59, "00:59"}, Case{3725, "62:05"}, Case{6000, "100:00"}})
        EXPECT_EQ(DefaultDataDrawer::elapsedText(c.seconds), QString::fromLatin1(c.text));
}

TEST(OverlayDrawers, FullStyleShowsNoElapsedTimeForPhotosOrWithoutAStart)
{
    struct Case {
        QDateTime start;
        bool forImage;
    };
    // The first case is a photo that has a start time, the second a video without one; neither
    // should produce "62:05".
    for (const Case& c : {Case{kNow.addSecs(-3725), true}, Case{QDateTime(), false}}) {
        DefaultDataDrawer drawer;
        drawer.setClock([] { return kNow; });
        RecordingTarget target;
        const OverlayDrawList list = target.paint(drawer, VideoOverlayData(c.start, readings(50, 60, 40, 45), c.forImage));
        EXPECT_EQ(textItem(list, QStringLiteral("62:05")), nullptr);
        int texts = 0;
        for (const OverlayDrawItem& item : list)
            texts += item.kind == OverlayDrawItem::Kind::Text;
        // Six texts in both cases; the elapsed time is the only one missing compared with the full
        // layout.
        EXPECT_EQ(texts, 6);  // AVG, MIN, MAX, date, value, label
    }
}

TEST(OverlayDrawers, CutAndShortBandsAndHashtag)
{
    struct Case {
        std::function<std::unique_ptr<BaseDataDrawer>()> make;
        bool capturing;
        std::vector<double> alphas;
        bool statistics;
    };
    // Factories, so that each case paints with a fresh drawer and no capture mode or layout cache
    // carries over from the previous case.
    const auto cut = [] { return std::unique_ptr<BaseDataDrawer>(new MiddleDataDrawer()); };
    const auto shortStyle = [] { return std::unique_ptr<BaseDataDrawer>(new ShortDataDrawer()); };
    // The expected alpha of each Fill, in painting order: Cut paints two bands and the second
    // becomes 0.6 while capturing, while Short paints one band that goes from 0.3 to 0.6.
    const std::vector<Case> cases{{cut, false, {0.3, 0.3}, true},
                                  {cut, true, {0.3, 0.6}, true},
                                  {shortStyle, false, {0.3}, false},
                                  {shortStyle, true, {0.6}, false}};
    for (const Case& c : cases) {
        std::unique_ptr<BaseDataDrawer> drawer = c.make();
        drawer->setImageCaptureMode(c.capturing);
        RecordingTarget target;
        const double s = target.inkHeightOfZero();
        // These styles use a band of 3s + 120, one line shorter than Full's 4s + 150.
        const double band = 3 * s + 120;
        const OverlayDrawList list = target.paint(*drawer, VideoOverlayData(QDateTime(), readings(88, 120, 30, 70), false));
        const std::vector<OverlayDrawItem> drawnFills = fills(list);
        ASSERT_EQ(drawnFills.size(), c.alphas.size());
        for (size_t i = 0; i < drawnFills.size(); ++i) {
            EXPECT_EQ(drawnFills[i].rect, QRectF(0, kH - band, kW, band));
            EXPECT_NEAR(drawnFills[i].color.alphaF(), c.alphas[i], 0.005);
        }
        const OverlayDrawItem* hashtag = textItem(list, QStringLiteral("#SonariumPro"));
        ASSERT_NE(hashtag, nullptr);
        EXPECT_EQ(hashtag->position, QPointF(8, 8));
        EXPECT_NEAR(hashtag->color.alphaF(), 0.6, 0.005);
        EXPECT_EQ(&list.back(), hashtag);  // after the weighting label
        // kH − 80 − 3s equals Full's third baseline with gaps of 20 and 20, so the MAX line sits
        // there even with a maximum of 120, which in Full would widen the AVG and MIN text.
        const double y3 = kH - 80 - 3 * s;
        if (c.statistics) {
            // No wider gaps in this style, whatever the maximum.
            expectText(list, QStringLiteral("AVG: 70"), {kW - 20, kH - 40 - s}, OverlayTextAlignment::Right);
            expectText(list, QStringLiteral("MAX: 120"), {kW - 20, y3}, OverlayTextAlignment::Right);
            expectText(list, QStringLiteral("88"), {20, y3}, OverlayTextAlignment::Left);
        } else {
            EXPECT_EQ(textItem(list, QStringLiteral("AVG: 70")), nullptr);
            // Without statistics, the value sits 40 px below the band's top edge.
            expectText(list, QStringLiteral("88"), {20, kH - band + 40}, OverlayTextAlignment::Left);
        }
    }
}

TEST(OverlayDrawers, WeightingLabelIsTheStoredTextElseDbA)
{
    struct Case {
        QVariant stored;
        const char* label;
    };
    // A stored string is shown verbatim; no stored value and a stored integer both fall back to
    // "dBA".
    for (const Case& c : {Case{QStringLiteral("dB-C"), "dB-C"}, Case{QVariant(), "dBA"}, Case{QVariant(qint64(3)), "dBA"}}) {
        UserDefaults::standard().setObject(c.stored, QStringLiteral("weighting"));
        ShortDataDrawer drawer;
        RecordingTarget target;
        const OverlayDrawList list = target.paint(drawer, VideoOverlayData(QDateTime(), readings(60, 60, 60, 60), false));
        EXPECT_NE(textItem(list, QString::fromLatin1(c.label)), nullptr) << c.label;
    }
}

TEST(OverlayDrawers, LabelKeepsItsPlaceWhileTheDigitCountStays)
{
    // The weighting is kept in shared user defaults, which the previous test left holding an
    // integer, so this test stores the text it expects.
    UserDefaults::standard().setObject(QStringLiteral("dB-A"), QStringLiteral("weighting"));
    MiddleDataDrawer drawer;
    RecordingTarget target;
    // Every call paints with the same drawer and target, so the drawer's layout cache carries over
    // from one call to the next.
    const auto labelAt = [&](int value) {
        const OverlayDrawList list = target.paint(drawer, VideoOverlayData(QDateTime(), readings(value, 110, 30, 60), false));
        return textItem(list, QStringLiteral("dB-A"))->position;
    };
    const QPointF at99 = labelAt(99);
    const double p = drawer.possibleFontSize();
    // With two digits the label sits 45 px to the right of the width "88" takes at the fitted font
    // size.
    EXPECT_NEAR(at99.x(), target.width(QStringLiteral("88"), p) + 45, 1e-6);
    const QPointF at100 = labelAt(100);
    // With three digits the label is placed 15 px closer in than the full width of "888" plus 45.
    EXPECT_NEAR(at100.x(), target.width(QStringLiteral("888"), p) - 15 + 45, 1e-6);
    EXPECT_NE(at100.x(), at99.x());
    // With 120 and 111 the digit count stays at three, so the label does not move even though the
    // ink widths differ.
    EXPECT_EQ(labelAt(120), at100);
    EXPECT_EQ(labelAt(111), at100);  // a "1" has less ink than an "8"; the label stays
    EXPECT_EQ(drawer.lastKnownDigitsLength(), 3);
}

TEST(OverlayDrawers, LayoutIsRecomputedOnlyForANewTargetSize)
{
    DefaultDataDrawer drawer;
    RecordingTarget portrait;
    // The first paint fixes the cached target size, fitted font size and label y for later calls.
    portrait.paint(drawer, VideoOverlayData(QDateTime(), readings(70, 80, 40, 60), false));
    const double fontForPortrait = drawer.possibleFontSize();
    const double labelY = drawer.dbaYPosition();
    EXPECT_EQ(drawer.lastKnownSize(), QSizeF(kW, kH));
    // A much longer value does not refit the font while the size stays.
    portrait.paint(drawer, VideoOverlayData(QDateTime(), readings(130, 130, 40, 60), false));
    EXPECT_EQ(drawer.possibleFontSize(), fontForPortrait);
    EXPECT_EQ(drawer.dbaYPosition(), labelY);

    // A new target size triggers a fresh layout: the font size stays the same, while the label
    // moves down by the height difference of 3840 − 1280 = 2560.
    RecordingTarget large(QSize(2160, 3840));
    large.paint(drawer, VideoOverlayData(QDateTime(), readings(70, 80, 40, 60), false));
    EXPECT_EQ(drawer.lastKnownSize(), QSizeF(2160, 3840));
    EXPECT_EQ(drawer.possibleFontSize(), fontForPortrait);  // same fitting height in pixels
    EXPECT_EQ(drawer.dbaYPosition(), labelY + (3840 - kH));  // moved by far more than 25
}

TEST(OverlayDrawers, FittedFontSizeMeetsTheTargetHeight)
{
    RecordingTarget target;
    OverlayCanvas canvas(&target.image, target.image.size(), nullptr, nullptr);
    const auto ink = [&](const QString& text, double size) { return snmContextDrawer::sizeOfLineWithText(canvas, text, size).height(); };
    // The fitted size is the largest size whose ink for "72" stays below the asked height, because
    // one size larger reaches it.
    for (double height : {40.0, 115.5, 160.0}) {
        const double size = snmContextDrawer::perfectFontSizeOfText(canvas, QStringLiteral("72"), height);
        EXPECT_LT(ink(QStringLiteral("72"), size), height);
        EXPECT_GE(ink(QStringLiteral("72"), size + 1), height);
    }
    // Ink taller than the font size (accent and descender): the smallest size still too tall.
    const QString tall = QStringLiteral("\u00c5g");
    // For this text, the returned size is the first whose ink rises above 60, while one size
    // smaller stays at or below it.
    const double size = snmContextDrawer::perfectFontSizeOfText(canvas, tall, 60);
    EXPECT_GT(ink(tall, size), 60);
    EXPECT_LE(ink(tall, size - 1), 60);
    // A blank string has no ink, and the asked height of 60 is returned unchanged.
    EXPECT_EQ(snmContextDrawer::perfectFontSizeOfText(canvas, QStringLiteral(" "), 60), 60);
}

TEST(OverlayDrawers, VideoBitmapIsPaintedAtTheTopAndClearedWhileAPhotoIsComposed)
{
    DefaultDataDrawer drawer;
    QImage bitmap(int(kW), int(kH), QImage::Format_ARGB32_Premultiplied);
    // A red fill, so that pixels the drawer clears show up as alpha 0.
    bitmap.fill(Qt::red);
    drawer.drawDataToContext(VideoOverlayData(QDateTime(), readings(70, 80, 40, 60), false), bitmap);
    EXPECT_NEAR(qAlpha(bitmap.pixel(360, 3)), 0.3 * 255, 2);  // the band, at the picture's top
    EXPECT_EQ(qAlpha(bitmap.pixel(360, int(kH) - 3)), 0);    // cleared below it

    drawer.setImageCaptureMode(true);
    // In capture mode the whole bitmap ends up transparent; it is sampled every 7 px in each
    // direction.
    drawer.drawDataToContext(VideoOverlayData(QDateTime(), readings(70, 80, 40, 60), false), bitmap);
    int painted = 0;
    for (int y = 0; y < bitmap.height(); y += 7)
        for (int x = 0; x < bitmap.width(); x += 7)
            painted += qAlpha(bitmap.pixel(x, y)) != 0;
    EXPECT_EQ(painted, 0);
}

TEST(OverlayDrawers, PhotoGetsTheOverlayWhateverTheCaptureMode)
{
    ShortDataDrawer drawer;
    drawer.setImageCaptureMode(true);
    QImage photo(1080, 1920, QImage::Format_RGB32);
    photo.fill(QColor(200, 200, 200));
    // drawDataToImage returns a new image; the photo passed in is checked afterwards to confirm it
    // is unchanged.
    const QImage composed = drawer.drawDataToImage(VideoOverlayData(QDateTime(), readings(70, 80, 40, 60), true), photo);
    ASSERT_EQ(composed.size(), photo.size());
    // Black at alpha 0.6 over grey 200 leaves 200 × 0.4 = 80 in the red channel.
    EXPECT_NEAR(qRed(composed.pixel(1000, 4)), 200 * 0.4, 3);  // black 0.6 over grey
    EXPECT_EQ(qRed(composed.pixel(1000, 1900)), 200);
    EXPECT_EQ(photo.pixel(1000, 4), QColor(200, 200, 200).rgb());  // the photo itself is untouched
}

TEST(OverlayDrawService, ThreeStylesFullFirst)
{
    // Three styles in a fixed order; an out-of-range index such as 7 leaves the current index at
    // 1.
    snmDataDrawService service;
    ASSERT_EQ(service.drawersCount(), 3);
    EXPECT_EQ(service.drawerAtIndex(0).stringDescription(), QStringLiteral("Full"));
    EXPECT_EQ(service.drawerAtIndex(1).stringDescription(), QStringLiteral("Cut"));
    EXPECT_EQ(service.drawerAtIndex(2).stringDescription(), QStringLiteral("Short"));
    EXPECT_EQ(service.currentDrawerIndex(), 0);
    service.setCurrentDrawerIndex(1);
    EXPECT_EQ(service.currentDrawerCopy()->stringDescription(), QStringLiteral("Cut"));
    service.setCurrentDrawerIndex(7);
    EXPECT_EQ(service.currentDrawerIndex(), 1);
    for (int i = 0; i < service.drawersCount(); ++i)
        EXPECT_FALSE(service.drawerAtIndex(i).previewImage().isNull());
}

TEST(OverlayDrawService, CaptureModeReachesTheCurrentStyleAndItsCopy)
{
    snmDataDrawService service;
    service.setCurrentDrawerIndex(2);
    // Capture mode reaches only the style currently selected (index 2); style 0 keeps its own
    // setting.
    service.setImageCaptureMode(true);
    EXPECT_TRUE(service.imageCaptureMode());
    EXPECT_TRUE(service.drawerAtIndex(2).imageCaptureMode());
    EXPECT_FALSE(service.drawerAtIndex(0).imageCaptureMode());
    const std::unique_ptr<snmDataDrawer> copy = service.currentDrawerCopy();
    EXPECT_TRUE(copy->imageCaptureMode());
    EXPECT_EQ(copy->stringDescription(), QStringLiteral("Short"));
    // The copy reports an overlay height of 0, having not yet painted anything.
    EXPECT_EQ(static_cast<BaseDataDrawer&>(*copy).overlayHeight(), 0);
    service.setImageCaptureMode(false);
    EXPECT_FALSE(service.drawerAtIndex(2).imageCaptureMode());
    // The copy keeps capture mode after the service switches it off, so it is a separate object
    // from the service's style.
    EXPECT_TRUE(copy->imageCaptureMode());  // independent
}

TEST(OverlayData, ReadsTheReadingsDictionary)
{
    // Only peak and max are given: peak becomes the current value, and the missing min and avg
    // read as 0.
    const VideoOverlayData data(QDateTime(), {{QStringLiteral("peak"), 71}, {QStringLiteral("max"), 90}}, true);
    EXPECT_EQ(data.currentValue, 71);
    EXPECT_EQ(data.maxValue, 90);
    EXPECT_EQ(data.minValue, 0);
    EXPECT_EQ(data.avgValue, 0);
    EXPECT_TRUE(data.forImage);
}

}  // namespace
