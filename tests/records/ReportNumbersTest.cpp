// The noise report's numbers against the record it is made from: a steady tone (250 Hz, where each
// bin is a point of the graph, and 1 kHz and 4 kHz, where the graph merges neighbouring bins)
// played into a null sink of the private audio server, measured by the real capture chain while
// the plot shows octave bars, saved under a name, and its report read back with poppler-utils.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cmath>

#include "RecordsMainScreen.h"
#include "RecordsTestSupport.h"
#include "engine/recorder/snmRecorder.h"
#include "engine/spectrum/SpectrumAnalysis.h"
#include "meter/snmMainViewController.h"
#include "platform/audio/AudioSession.h"
#include "platform/registry/ServiceSlot.h"
#include "platform/share/ShareService.h"
#include "platform/views/Window.h"
#include "records/DetailedRecordValuesData.h"
#include "records/FileRecorderManager.h"
#include "records/PdfPreviewViewController.h"
#include "spectrumview/UISpectrumView.h"
#include "spectrumview/snmSpectrum.h"
#include "support/PulseTestSink.h"
#include "support/ShareRecorder.h"
#include "ui/Button.h"

namespace {

constexpr double kReportBandHz[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

struct ReportWord {
    QString text;
    QRectF box;
};

std::optional<QByteArray> runReportTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

QList<ReportWord> reportWords(const QString& pdf, const QString& folder)
{
    QList<ReportWord> words;
    const QString html = QDir(folder).filePath("words.html");
    if (!runReportTool("pdftotext", {"-bbox", pdf, html}))
        return words;
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(RecordsTest::readFile(html)); it.hasNext();) {
        const auto m = it.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

/// The number printed in `box`; NaN when there is none.
double numberIn(const QList<ReportWord>& words, const QRectF& box)
{
    for (const ReportWord& w : words) {
        bool ok = false;
        const double value = w.text.toDouble(&ok);
        if (ok && box.contains(w.box.center()))
            return value;
    }
    return NAN;
}

/// The record's figures from its CSV's "Current" column: energy average, maximum, minimum.
struct CsvFigures {
    double energyAverage = NAN;
    int max = 0;
    int min = 0;
    int lines = 0;
};

CsvFigures csvFigures(const QString& csv)
{
    CsvFigures figures;
    double energy = 0;
    figures.min = 1000;
    for (const QString& line : csv.split('\n', Qt::SkipEmptyParts).mid(1)) {
        const int current = line.section(',', 2, 2).toInt();
        energy += std::pow(10.0, current / 10.0);
        figures.max = std::max(figures.max, current);
        figures.min = std::min(figures.min, current);
        ++figures.lines;
    }
    figures.energyAverage = 10 * std::log10(energy / figures.lines);
    return figures;
}

/// The top of the report's drawn maximum spectrum: the highest blue pixel in the graph box of the
/// page rendered at 72 dpi, as a frequency on the graph's log axis (30 Hz .. 22050 Hz) and a level
/// on its 0..120 dB axis. NaN and NaN without a curve.
struct GraphPeak {
    double hz = NAN;
    double db = NAN;
};

GraphPeak graphPeak(const QImage& page)
{
    const QRect graph(239, 304, 285, 209);
    for (int y = graph.top(); y <= graph.bottom(); ++y)
        for (int x = graph.left() + 2; x <= graph.right() - 2; ++x) {
            const QColor c = page.pixelColor(x, y);
            if (c.blue() > 150 && c.red() < 120 && c.green() < 120)
                return {30 * std::pow(735.0, (x - graph.left()) / double(graph.width())),
                        (graph.top() + graph.height() - y) * 120.0 / graph.height()};
        }
    return {};
}

class ReportNumbers : public testing::TestWithParam<double> {};

TEST_P(ReportNumbers, ASteadyToneReportsTheRecordsLevelsAndItsBand)
{
    const double toneHz = GetParam();
    const int toneBand = int(std::find(std::begin(kReportBandHz), std::end(kReportBandHz), toneHz) - std::begin(kReportBandHz));
    ASSERT_LT(toneBand, 8);
    SONARIUM_REQUIRE_AUDIO_SERVER();
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
        GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    auto sharing = std::make_shared<ShareRecorder>();
    ServiceSlot<ShareService>::set(sharing);
    RecordsTest::applyMeasuringLaunchSettings();
    PulseTestSink sink(QStringLiteral("report"));
    ASSERT_TRUE(sink.isReady());
    ASSERT_TRUE(sink.playLooped(PulseTestSink::sine(toneHz, 0.3, 1764)));  // whole periods of each tone
    AudioSession::sharedInstance().setPreferredInput(sink.sourceName());
    ASSERT_TRUE(AudioSession::sharedInstance().setActive(true));
    std::unique_ptr<Window> window;
    snmMainViewController* screen = RecordsTest::launchMainScreenMeasuring(window);
    ASSERT_NE(screen, nullptr);
    screen->stopUpdateUIWithReadings();  // the readings below are the record's only ones
    // The plot shows octave bars: its values are bands then, not bins.
    UISpectrumView* spectrumView = snmSpectrum::sharedInstance().spectrumView();
    spectrumView->setScaleType(SpectrumAnalysis::FullOctave);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const std::vector<float>& bins = spectrumView->analysis().sonogramData();
        return spectrumView->getFftArray().size() == SpectrumAnalysis::kFullOctaveBands && !bins.empty()
               && *std::max_element(bins.cbegin(), bins.cend()) > -60;
    })) << "the tone reaches the spectrum, which shows bands";
    const QString name = snmRecorder::sharedInstance().currentRecordName();
    for (int i = 0; i < 6; ++i) {
        screen->measureDB();
        TestSupport::spin(100);
    }
    snmRecorder::sharedInstance().saveRecordAndStopRecording();
    screen->saveRecordWithName("Night: shift 1/2");

    screen->pdfReportButtonAction();
    PdfPreviewViewController* preview = nullptr;
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        preview = qobject_cast<PdfPreviewViewController*>(screen->presentedViewController());
        return preview && !preview->pdfFile().isEmpty();
    })) << "the report's preview comes";

    const CsvFigures record = csvFigures(RecordsTest::readFile(FileRecorderManager::pathForDocumentWithName(name + ".csv")));
    ASSERT_GE(record.lines, 6);
    ASSERT_GT(record.min, 30) << "the tone is loud";
    const QString folder = QFileInfo(preview->pdfFile()).absolutePath();
    const QList<ReportWord> words = reportWords(preview->pdfFile(), folder);
    ASSERT_FALSE(words.isEmpty());

    // The A-weighted column and the big numbers are the record's own readings.
    struct Figure {
        const char* what;
        QRectF box;
        double expected;
    };
    const Figure figures[] = {
        {"LAeq", QRectF(433, 606, 89, 38), record.energyAverage},
        {"maximum", QRectF(433, 646, 89, 38), double(record.max)},
        {"minimum", QRectF(433, 686, 89, 38), double(record.min)},
        {"large LAeq", QRectF(80, 345, 100, 50), record.energyAverage},
        {"large maximum", QRectF(80, 460, 100, 40), double(record.max)},
    };
    for (const Figure& f : figures)
        EXPECT_NEAR(numberIn(words, f.box), f.expected, 1.0) << f.what;
    EXPECT_LE(numberIn(words, QRectF(433, 686, 89, 38)), numberIn(words, QRectF(433, 646, 89, 38)))
        << "the minimum is not above the maximum";

    // The band table's highest band is the tone's, at the tone's unweighted level.
    for (const double row : {606.0, 646.0}) {
        int loudest = 0;
        for (int i = 1; i < 8; ++i)
            if (numberIn(words, QRectF(177 + 32 * i, row, 30, 38)) > numberIn(words, QRectF(177 + 32 * loudest, row, 30, 38)))
                loudest = i;
        EXPECT_NEAR(loudest, toneBand, 1) << "row " << row << ": the tone's band is the loudest";
    }
    const double toneBandAverage = numberIn(words, QRectF(177 + 32 * toneBand, 606, 30, 38));
    EXPECT_NEAR(toneBandAverage, record.energyAverage - DetailedRecordValuesData::aWeight(float(toneHz)), 2.0)
        << "the band's level is the tone's in the readings' scale";
    const double toneBandMaximum = numberIn(words, QRectF(177 + 32 * toneBand, 646, 30, 38));

    // The drawn maximum spectrum peaks at the tone.
    const QString prefix = QDir(folder).filePath("page");
    ASSERT_TRUE(runReportTool("pdftoppm", {"-r", "72", "-png", "-singlefile", preview->pdfFile(), prefix}));
    const QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    const GraphPeak peak = graphPeak(page);
    EXPECT_GT(peak.hz, toneHz / 2) << "the curve's top is within an octave of the tone";
    EXPECT_LT(peak.hz, toneHz * 2) << "the curve's top is within an octave of the tone";
    // The band holds the tone's peak bin and its neighbours' leakage: a few dB more than the bin
    // alone when the tone lies between two bins.
    EXPECT_GT(peak.db, toneBandMaximum - 4.5) << "the curve's top reaches the tone's maximum in the band table";

    // Saving a copy offers the record's title as a file name.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return preview->shareButton()->isVisible(); }));
    QTest::mouseClick(preview->shareButton(), Qt::LeftButton);
    ASSERT_EQ(sharing->requests.size(), 1);
    EXPECT_EQ(sharing->requests[0].files, QStringList{preview->pdfFile()});
    EXPECT_EQ(sharing->requests[0].fileNames, QStringList{"Night- shift 1-2.pdf"});
}

INSTANTIATE_TEST_SUITE_P(Tones, ReportNumbers, testing::Values(250.0, 1000.0, 4000.0),
                         [](const testing::TestParamInfo<double>& tone) { return std::to_string(int(tone.param)) + "Hz"; });

}  // namespace
