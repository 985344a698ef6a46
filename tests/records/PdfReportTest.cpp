// The noise report's PDF read back with the PDF tools of poppler-utils and zbar-tools.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "RecordsTestSupport.h"
#include "support/ScreenTestSupport.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "records/DetailedRecordValuesData.h"
#include "records/PDFNoiseReport.h"

namespace {

// One word as pdftotext reports it, with its text and its box; only wordsOf fills it.
struct Word {
    QString text;
    QRectF box;
};

/// Runs `program` with `arguments`; answers its standard output, or none when it is missing or
/// fails.
std::optional<QByteArray> run(const QString& program, const QStringList& arguments)
{
    // Looking the tool up first makes a missing program answer none at once instead of through a
    // failed start.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(program, arguments);
    // A run that takes more than 60 seconds, crashes or exits with a non-zero code also answers
    // none, so callers cannot tell a missing tool from a failing one.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

/// Every word of the PDF with its box in points from the top-left corner.
QList<Word> wordsOf(const QString& pdf)
{
    QList<Word> words;
    // The HTML goes beside the PDF under one fixed name, so each call overwrites the one before in
    // that folder.
    const QString html = QDir(QFileInfo(pdf).absolutePath()).filePath("words.html");
    // Without pdftotext, or when it fails, the list comes back empty.
    if (!run("pdftotext", {"-bbox", pdf, html}))
        return words;
    const QString text = RecordsTest::readFile(html);
    // The pattern needs the four coordinates in this order and as plain decimals; the fifth group
    // is the word's text up to the closing tag.
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        // Only &amp; is turned back into &; any other entity stays as written in the HTML.
        words.append({m.captured(5).replace("&amp;", "&"), QRectF(topLeft, bottomRight)});
    }
    return words;
}

// Answers the first word, in page order, whose text equals `text` exactly and whose box's centre
// lies inside `within`. Matching on the centre lets a box spill slightly past the region, and the
// region tells apart words that repeat, such as "87" in the table and in the large figure.
std::optional<Word> find(const QList<Word>& words, const QString& text, const QRectF& within)
{
    for (const Word& w : words)
        if (w.text == text && within.contains(w.box.center()))
            return w;
    return std::nullopt;
}

// Feeds two 512-bin spectra, a quiet one and one 12 dB louder, so the statistics have distinct
// minimum, maximum and average arrays.
std::shared_ptr<DetailedRecordValuesData> fixedStatistics()
{
    auto data = std::make_shared<DetailedRecordValuesData>();
    QList<float> quiet, loud;
    for (int i = 0; i < 512; ++i) {
        // Bins are 22050/512 ≈ 43.07 Hz apart, so bin 511 sits near 21007 Hz.
        const float hz = 22050.0f / 512 * i;
        // The level rises with frequency; for example, at 900 Hz it is -90 + 10·log10(1 + 9) = -80
        // dB.
        quiet.append(-90.0f + 10.0f * std::log10(1.0f + hz / 100.0f));
        loud.append(quiet.back() + 12.0f);
    }
    // The completion callbacks are ignored.
    data->newFftArrayReceived(quiet, [](bool) {});
    data->newFftArrayReceived(loud, [](bool) {});
    return data;
}

// The same three-field form as aWeighted below, whose fields show in the average, maximum and
// minimum rows.
constexpr LevelSummary kLevels{70, 72, 65};

// Truncates toward zero instead of rounding: 87.6 gives "87" and -3.7 gives "-3", matching how the
// expected figures are written.
QString whole(double value)
{
    return QString::number(static_cast<long long>(std::trunc(value)));
}

// Tests that use this fixture are skipped when pdftotext or pdftoppm is missing; the plain TESTs
// below run regardless.
class PdfReport : public testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty() || QStandardPaths::findExecutable("pdftoppm").isEmpty())
            GTEST_SKIP() << "poppler-utils is not installed (scripts/install-deps installs it)";
    }
};

TEST_F(PdfReport, EveryValueIsSelectableTextAtItsPlace)
{
    const auto data = fixedStatistics();
    const LevelSummary aWeighted{87.6, 90, 80};
    // 3725.4 seconds is 3600 + 120 + 5.4, which the duration row shows as "1 h, 2 min, 5 sec".
    PDFNoiseReport report(data, 3725.4, QString("12 Main Street, Springfield, Illinois, USA"), aWeighted);
    const std::optional<QString> path = report.savePdfToTempFolder();
    ASSERT_TRUE(path);
    // The file name is fixed, which is why a later report replaces an earlier one.
    EXPECT_EQ(QFileInfo(*path).fileName(), "item.pdf");
    const QList<Word> words = wordsOf(*path);
    ASSERT_FALSE(words.isEmpty());

    // The bands are in the readings' scale: the statistics shifted so that the average
    // spectrum's A-weighted sum is the LAeq.
    const double shift = aWeighted.equivalent - data->laeqValue();
    constexpr double kBands[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
    for (int i = 0; i < 8; ++i) {
        // Each band's cells are 30 points wide, start at x = 177 and step 32; for example, the
        // 1000 Hz band (i = 4) is looked for between x = 305 and 335. The rows start at y = 606,
        // 646 and 686.
        const double x = 177 + 32 * i;
        const auto band = [&](const QList<float>& levels) {
            return whole(DetailedRecordValuesData::octaveBandLevel(levels, kBands[i]) + shift);
        };
        EXPECT_TRUE(find(words, band(data->avgArray()), QRectF(x, 606, 30, 38))) << "average " << kBands[i];
        EXPECT_TRUE(find(words, band(data->maxArray()), QRectF(x, 646, 30, 38))) << "maximum " << kBands[i];
        EXPECT_TRUE(find(words, band(data->minArray()), QRectF(x, 686, 30, 38))) << "minimum " << kBands[i];
    }
    // The LAeq column spans x 433 to 522, and 87.6 truncates to "87".
    const auto laeqCell = find(words, "87", QRectF(433, 606, 89, 38));
    ASSERT_TRUE(laeqCell);
    // A centre within 1.5 points of 477.5 shows the figure is centred, not left-aligned.
    EXPECT_NEAR(laeqCell->box.center().x(), 433 + 89 / 2.0, 1.5) << "centred in its box";
    EXPECT_TRUE(find(words, "90", QRectF(433, 646, 89, 38)));
    EXPECT_TRUE(find(words, "80", QRectF(433, 686, 89, 38)));

    const auto bigLaeq = find(words, "87", QRectF(80, 345, 150, 50));
    ASSERT_TRUE(bigLaeq);
    // The large figures are left-aligned near x = 88, with the unit following them on the same
    // band.
    EXPECT_NEAR(bigLaeq->box.left(), 88, 3);
    EXPECT_TRUE(find(words, "dB(A)", QRectF(88, 345, 200, 50)));
    const auto bigMax = find(words, "90", QRectF(80, 460, 150, 40));
    ASSERT_TRUE(bigMax);
    EXPECT_NEAR(bigMax->box.left(), 88, 3);
    EXPECT_TRUE(find(words, "dB(A)", QRectF(88, 460, 200, 40)));
    for (const Word& word : words)
        EXPECT_NE(word.text, "dBa") << "one spelling of the unit";
    EXPECT_TRUE(find(words, "energy", QRectF(84, 725, 450, 40))) << "the note says what the figures are";

    const QString date = DateStyleFormatter::format(QDateTime::currentDateTime(), DateStyleFormatter::Style::Short,
                                                    DateStyleFormatter::Style::Short);
    // Only the first whitespace-separated word is compared, because pdftotext splits the formatted
    // date at spaces.
    const QString firstDateWord = date.split(QRegularExpression("\\s"), Qt::SkipEmptyParts).first();
    const auto dateWord = find(words, firstDateWord, QRectF(235, 185, 120, 22));
    ASSERT_TRUE(dateWord) << date.toStdString();
    EXPECT_NEAR(dateWord->box.left(), 239, 2);

    // The date, duration and place rows sit 24 points apart (y 185, 209, 233) and share a left
    // edge near 239.
    const auto hours = find(words, "1", QRectF(235, 209, 30, 22));
    ASSERT_TRUE(hours) << "1 h, 2 min, 5 sec";
    EXPECT_NEAR(hours->box.left(), 239, 2);
    EXPECT_TRUE(find(words, "sec", QRectF(239, 209, 200, 22)));

    const auto street = find(words, "12", QRectF(235, 233, 40, 22));
    ASSERT_TRUE(street);
    EXPECT_NEAR(street->box.left(), 239, 2);
    EXPECT_TRUE(find(words, "Main", QRectF(239, 233, 200, 22)));
    // twoLinePlaceText moves the text after the second comma onto a second line, so "Illinois,
    // USA" sits lower.
    EXPECT_TRUE(find(words, "USA", QRectF(239, 250, 300, 24))) << "the place's second line";
}

TEST_F(PdfReport, APlaceNamedByOpenStreetMapCarriesItsCredit)
{
    const QString place("12 Main Street, Springfield, Illinois, USA");
    PDFNoiseReport credited(fixedStatistics(), 61, place, kLevels, QString::fromUtf8("© OpenStreetMap contributors"));
    const std::optional<QString> path = credited.savePdfToTempFolder();
    ASSERT_TRUE(path);
    const QList<Word> words = wordsOf(*path);
    // The region y 262 to 282 is the gap between the place's second line and the spectrum's label.
    const auto credit = find(words, "OpenStreetMap", QRectF(235, 262, 300, 20));
    ASSERT_TRUE(credit) << "the credit stands under the place";
    EXPECT_TRUE(find(words, "contributors", QRectF(235, 262, 300, 20)));
    EXPECT_GT(credit->box.top(), 262) << "below the place's second line";
    EXPECT_LT(credit->box.bottom(), 282) << "above the spectrum's label";

    PDFNoiseReport uncredited(fixedStatistics(), 61, place, kLevels);
    const std::optional<QString> second = uncredited.savePdfToTempFolder();
    ASSERT_TRUE(second);
    for (const Word& word : wordsOf(*second))
        EXPECT_NE(word.text, "OpenStreetMap") << "a place from another service carries no OpenStreetMap credit";
}

TEST_F(PdfReport, WithoutAPlaceTheLocationBoxIsBlank)
{
    PDFNoiseReport report(fixedStatistics(), 61, std::nullopt, kLevels);
    const std::optional<QString> path = report.savePdfToTempFolder();
    ASSERT_TRUE(path);
    // No word may overlap the location box, which spans x 84 to 584 and y 235 to 275.
    for (const Word& word : wordsOf(*path))
        EXPECT_FALSE(QRectF(84, 235, 500, 40).intersects(word.box)) << word.text.toStdString();

    const QString prefix = QFileInfo(*path).absolutePath() + "/page";
    // At 72 dpi one pixel is one point, so the render's pixels line up with the word boxes and a
    // US Letter page of 612 × 792 points becomes 612 × 792 pixels.
    ASSERT_TRUE(run("pdftoppm", {"-r", "72", "-png", "-singlefile", *path, prefix}));
    QImage page(prefix + ".png");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(612, 792));
    // Every third row and fifth column just inside the box is sampled; ASSERT stops at the first
    // pixel that is not white.
    for (int y = 236; y < 274; y += 3)
        for (int x = 85; x < 583; x += 5)
            ASSERT_EQ(page.pixelColor(x, y), QColor(Qt::white)) << x << "," << y;
    page.save(ScreenTestSupport::grabPath("report-without-place.png"));
}

TEST_F(PdfReport, TheQrCodeCarriesTheRemoteText)
{
    // Checked here rather than in the fixture, since only this test needs zbarimg.
    if (QStandardPaths::findExecutable("zbarimg").isEmpty())
        GTEST_SKIP() << "zbar-tools is not installed (scripts/install-deps installs it)";
    const QString text = "https://example.org/sonarium?report=42";
    // The remote configuration is applied before the report is built, and its value equals `text`.
    ASSERT_TRUE(RecordsTest::applyRemoteConfiguration(R"({"noiseReportQRCodeData": "https://example.org/sonarium?report=42"})"));
    PDFNoiseReport report(fixedStatistics(), 10, QString("Springfield"), kLevels);
    const std::optional<QString> path = report.savePdfToTempFolder();
    ASSERT_TRUE(path);
    const QString prefix = QFileInfo(*path).absolutePath() + "/qr";
    ASSERT_TRUE(run("pdftoppm", {"-r", "200", "-png", "-singlefile", *path, prefix}));
    // --raw prints only the decoded data and --quiet drops the summary; the output still ends in a
    // newline, hence trimmed().
    const std::optional<QByteArray> decoded = run("zbarimg", {"--quiet", "--raw", prefix + ".png"});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(QString::fromUtf8(*decoded).trimmed(), text);
}

TEST(PdfReportTexts, DurationsAndPlaces)
{
    struct DurationCase {
        double seconds;
        QString text;
    };
    // Seconds are truncated (5.4 shows as 5), and once minutes appear every smaller unit is
    // written, even when zero; NAN gives "0 sec".
    const DurationCase durations[] = {{0, "0 sec"},          {59, "59 sec"},
                                      {60, "1 min, 0 sec"},  {61, "1 min, 1 sec"},
                                      {3725.4, "1 h, 2 min, 5 sec"}, {7200, "2 h, 0 min, 0 sec"},
                                      {NAN, "0 sec"}};
    for (const DurationCase& c : durations)
        EXPECT_EQ(PDFNoiseReport::durationText(c.seconds), c.text) << c.seconds;

    struct PlaceCase {
        QString address, text;
    };
    // In these cases the second comma becomes a line break and the space after it stays; an
    // address without a comma stays on one line.
    const PlaceCase places[] = {{"Springfield", "Springfield"},
                                {"12, Main Street, Springfield", "12, Main Street\n Springfield"},
                                {"1, Rue de Rivoli, 75001 Paris, France", "1, Rue de Rivoli\n 75001 Paris, France"}};
    for (const PlaceCase& c : places)
        EXPECT_EQ(PDFNoiseReport::twoLinePlaceText(c.address), c.text) << c.address.toStdString();
}

TEST(PdfReportFiles, ASecondReportReplacesTheFirstAndNothingIsSavedWithoutData)
{
    PDFNoiseReport first(fixedStatistics(), 10, std::nullopt, kLevels);
    PDFNoiseReport second(fixedStatistics(), 20, std::nullopt, LevelSummary{71, 75, 60});
    const auto a = first.savePdfToTempFolder();
    const auto b = second.savePdfToTempFolder();
    ASSERT_TRUE(a && b);
    // Both reports answer the same path, and the file then holds the second report's bytes.
    EXPECT_EQ(*a, *b);
    QFile file(*b);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), second.pdf());
    // Neither the group nor others may read the saved report.
    EXPECT_EQ(QFileInfo(*b).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);

    // Statistics that were never fed a spectrum produce no file.
    PDFNoiseReport empty(std::make_shared<DetailedRecordValuesData>(), 10, std::nullopt, kLevels);
    EXPECT_FALSE(empty.savePdfToTempFolder()) << "no statistics, no report";
}

TEST(PdfReportFiles, AReportThatCannotBeWrittenAnswersNone)
{
    // A folder where the report's file belongs.
    ASSERT_TRUE(QDir(FileSystem::temporaryDirectory()).mkpath("item.pdf/inside"));
    // The report's path is taken by a folder with something inside, so writing the PDF there
    // fails.
    PDFNoiseReport report(fixedStatistics(), 10, std::nullopt, kLevels);
    EXPECT_FALSE(report.savePdfToTempFolder()) << "a failed write is not reported as success";
}

}  // namespace
