/*
 * Renders a one-page noise report to PDF bytes in memory and can write them to a private temporary
 * file. The constructor renders at once through processPdf. processPdf sets up a 72-dpi QPdfWriter
 * over a buffer and calls paintPage. paintPage paints the template art, then the measured values,
 * then the QR code, in that order, so later white boxes cover earlier art. paintPage paints in
 * points, so the preview can reuse it on any painter scaled to its own size. The anonymous helpers
 * draw text positioned by its metrics on the painter's device, and turn levels into whole numbers.
 */
#include "records/PDFNoiseReport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPageLayout>
#include <QPdfWriter>

#include <qrencode.h>
#include <unistd.h>

#include <cmath>

#include "services/RemoteFeatureFlags.h"
#include "platform/dates/DateStyleFormatter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Localization.h"
#include "platform/issuereport/IssueReportService.h"
#include "records/DetailedRecordValuesData.h"
#include "records/RecordDuration.h"
#include "ui/Fonts.h"

Q_LOGGING_CATEGORY(lcReport, "sonarium.records.report")

namespace {
// Parallel to kBandHeaders: entry i is the centre frequency of the band whose header is
// kBandHeaders[i].
constexpr double kBandFrequencies[] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};
const char* const kBandHeaders[] = {"63", "125", "250", "500", "1k", "2k", "4k", "8k"};
const QRectF kGraphBox(239, 304, 285, 209);
// The spectrum path is built in this size and scaled into kGraphBox: 285/1425 and 209/1045 are
// both 0.2.
const QSizeF kGraphSourceSize(1425, 1045);
constexpr double kGraphLineWidth = 4;
const QRectF kPlaceBlank(84, 235, 500, 40);
const QRectF kNoteBox(84, 730, 444, 40);
const QRectF kQrBlank(423, 25, 105, 100);
const QPointF kQrTopRight(523, 25);
constexpr double kQrMinimumSide = 70;
const QColor kGrey = QColor::fromRgb(108, 108, 108);
const QColor kLabel = QColor::fromRgb(0x49, 0x49, 0x52);
const QColor kReportAccent = QColor::fromRgb(0xE8, 0x39, 0x4A);
const QColor kFrame = QColor::fromRgb(0xC8, 0xC8, 0xCE);

QFont reportFont(double size, QFont::Weight weight = QFont::Normal)
{
    QFont font = AppFonts::namedFont(weight >= QFont::Medium ? QStringLiteral("HelveticaNeue-Medium")
                                                              : QStringLiteral("HelveticaNeue"),
                                     size);
    // Set again after namedFont so the size is in points, which equal painter units on this page.
    font.setPointSizeF(size);  // points: the page is painted at 72 units per inch
    return font;
}

QString whole(double value)
{
    // The nudge keeps a whole level that came back through logarithms (an energy average of equal
    // readings, 97.99999...) from losing a unit.
    return std::isfinite(value) ? QString::number(static_cast<long long>(std::trunc(value + 1e-6))) : QStringLiteral("-");
}

/// `text` centred in `box` by its own size.
void drawCentred(QPainter& painter, const QRectF& box, const QString& text, const QFont& font, const QColor& colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font, painter.device());
    const QSizeF size(metrics.horizontalAdvance(text), metrics.height());
    // The text's own rect is placed with its centre on the box's centre, so the box size only
    // gives the position.
    painter.drawText(QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

void drawAt(QPainter& painter, const QPointF& topLeft, const QString& text, const QFont& font, const QColor& colour)
{
    painter.setFont(font);
    painter.setPen(colour);
    const QFontMetricsF metrics(font, painter.device());
    // The rect's height grows with the number of lines, so a two-line place gets room for both
    // lines.
    painter.drawText(QRectF(topLeft, QSizeF(1000, metrics.height() * (text.count(u'\n') + 1))), Qt::AlignLeft | Qt::AlignTop,
                     text);
}

/// A number followed by " dB(A)", the unit smaller.
void drawLevel(QPainter& painter, const QPointF& topLeft, const QString& number, double numberSize)
{
    const QFont big = reportFont(numberSize);
    const QFont unit = reportFont(12, QFont::Medium);
    const QFontMetricsF bigMetrics(big, painter.device());
    const QFontMetricsF unitMetrics(unit, painter.device());
    drawAt(painter, topLeft, number + u' ', big, Qt::black);
    const double x = topLeft.x() + bigMetrics.horizontalAdvance(number + u' ');
    // Moves the unit down by the difference of the ascents, so the small "dB(A)" shares the big
    // number's baseline.
    drawAt(painter, QPointF(x, topLeft.y() + bigMetrics.ascent() - unitMetrics.ascent()), QStringLiteral("dB(A)"), unit, Qt::black);
}

QString privateTemporaryFolder()
{
    const QString folder = FileSystem::temporaryDirectory();
    const QFileInfo info(folder);
    // The folder is refused when it is not a directory, when it belongs to another user, or when
    // any group or other permission bit is set.
    const bool ownedAndPrivate = info.isDir() && info.ownerId() == ::getuid()
                                 && !(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                            | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    if (!ownedAndPrivate) {
        qCWarning(lcReport) << "The temporary folder" << folder << "is not private to this user; no report is written there";
        return {};
    }
    return folder;
}
}  // namespace

PDFNoiseReport::PDFNoiseReport(std::shared_ptr<const DetailedRecordValuesData> frequencyValues, double recordDuration,
                               std::optional<QString> locationAddress, LevelSummary aWeighted, QString placeCredit)
    : frequencyValues_(std::move(frequencyValues)),
      recordDuration_(recordDuration),
      locationAddress_(std::move(locationAddress)),
      aWeighted_(aWeighted),
      placeCredit_(std::move(placeCredit)),
      qrCodeText_(RemoteFeatureFlags::noiseReportQRCodeData())
{
    processPdf();
}

void PDFNoiseReport::registerFonts()
{
    // Building each font once loads both faces; the results are discarded.
    reportFont(12);
    reportFont(12, QFont::Medium);
}

bool PDFNoiseReport::processPdf()
{
    IssueReportService::shared().log(QStringLiteral("PDF Process started"));
    // Cleared first, so a call that finds no data leaves pdf() empty instead of keeping an older
    // document.
    pdf_.clear();
    if (!frequencyValues_ || !frequencyValues_->hasData())
        return false;
    QBuffer buffer(&pdf_);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // 72 dpi makes one painter unit one point, matching kPageSize and every fixed position
        // below.
        writer.setResolution(72);
        writer.setPageLayout(QPageLayout(QPageSize(kPageSize, QPageSize::Point), QPageLayout::Portrait, QMarginsF()));
        writer.setTitle(Localization::localizedString(QStringLiteral("report.title")));
        writer.setCreator(QStringLiteral("Sonarium"));
        QPainter painter(&writer);
        paintPage(painter);
    }
    IssueReportService::shared().log(QStringLiteral("PDF Is Rendered"));
    return !pdf_.isEmpty();
}

void PDFNoiseReport::paintPage(QPainter& painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Painted explicitly so that a raster target, such as the preview's image, also gets a white
    // page.
    painter.fillRect(QRectF(QPointF(0, 0), kPageSize), Qt::white);
    paintTemplate(painter);
    paintValues(painter);
    paintQrCode(painter);
    painter.restore();
}

void PDFNoiseReport::paintTemplate(QPainter& painter) const
{
    const auto text = [](const char* key) { return Localization::localizedString(QString::fromLatin1(key)); };
    painter.fillRect(QRectF(0, 0, kPageSize.width(), 8), kReportAccent);
    drawAt(painter, QPointF(84, 48), text("report.title"), reportFont(28, QFont::Medium), Qt::black);
    drawAt(painter, QPointF(84, 86), QStringLiteral("Sonarium"), reportFont(12), kLabel);
    painter.setPen(QPen(kFrame, 1));
    painter.drawLine(QPointF(84, 176), QPointF(528, 176));

    drawAt(painter, QPointF(84, 191), text("report.date"), reportFont(12, QFont::Medium), kLabel);
    drawAt(painter, QPointF(84, 215), text("report.duration"), reportFont(12, QFont::Medium), kLabel);
    // Without a place the whole place field stays blank, its label too.
    if (locationAddress_)
        drawAt(painter, QPointF(84, 239), text("report.location"), reportFont(12, QFont::Medium), kLabel);

    drawAt(painter, QPointF(88, 330), text("report.laeq"), reportFont(12, QFont::Medium), kLabel);
    drawAt(painter, QPointF(88, 444), text("report.max"), reportFont(12, QFont::Medium), kLabel);

    // The graph's frame: level axis 0..120 dB (graph scale), frequency axis 30 Hz .. 22 kHz.
    drawAt(painter, QPointF(kGraphBox.left(), kGraphBox.top() - 22), text("report.spectrum"), reportFont(10, QFont::Medium), kLabel);
    painter.setPen(QPen(kFrame, 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(kGraphBox);
    const QFont tickFont = reportFont(6);
    for (int db = 0; db <= 120; db += 20) {
        // Level axis mapping: 60 dB lands at 513 - 60·209/120 = 408.5.
        const double y = kGraphBox.bottom() - db * kGraphBox.height() / 120;
        painter.setPen(QPen(kFrame, 0.3));
        painter.drawLine(QPointF(kGraphBox.left(), y), QPointF(kGraphBox.right(), y));
        drawAt(painter, QPointF(kGraphBox.left() - 16, y - 4), QString::number(db), tickFont, kLabel);
    }
    for (double hz : {100.0, 1000.0, 10000.0}) {
        const double x = kGraphBox.left()
                         + (std::log10(hz) - DetailedRecordValuesData::kLog10Of30) / DetailedRecordValuesData::kLog10Of735 * kGraphBox.width();
        painter.setPen(QPen(kFrame, 0.3));
        painter.drawLine(QPointF(x, kGraphBox.top()), QPointF(x, kGraphBox.bottom()));
        // 1000 and 10000 read "1k" and "10k"; 100 stays "100".
        drawAt(painter, QPointF(x - 6, kGraphBox.bottom() + 3), hz >= 1000 ? QStringLiteral("%1k").arg(hz / 1000) : QString::number(hz),
               tickFont, kLabel);
    }

    // The band table's headers and row labels.
    for (int i = 0; i < 8; ++i)
        drawCentred(painter, QRectF(177 + 32 * i, 572, 30, 30), QString::fromLatin1(kBandHeaders[i]), reportFont(9, QFont::Medium), kLabel);
    drawCentred(painter, QRectF(433, 572, 89, 30), QStringLiteral("dB(A)"), reportFont(9, QFont::Medium), kLabel);
    drawAt(painter, QPointF(84, 618), text("report.average"), reportFont(9, QFont::Medium), kLabel);
    drawAt(painter, QPointF(84, 658), text("report.maximum"), reportFont(9, QFont::Medium), kLabel);
    drawAt(painter, QPointF(84, 698), text("report.minimum"), reportFont(9, QFont::Medium), kLabel);
    painter.setPen(QPen(kFrame, 0.5));
    // Row separators under the header row and under each of the three value rows.
    for (double y : {602.0, 642.0, 682.0, 722.0})
        painter.drawLine(QPointF(84, y), QPointF(528, y));
    painter.setFont(reportFont(7));
    painter.setPen(kLabel);
    painter.drawText(kNoteBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text("report.note"));
}

void PDFNoiseReport::paintValues(QPainter& painter) const
{
    const DetailedRecordValuesData& values = *frequencyValues_;
    // The spectrum statistics are in the analyser's own scale; shifted so that the average
    // spectrum's A-weighted sum is the LAeq, they read in dB of the readings' scale.
    const double shift = aWeighted_.equivalent - double(values.laeqValue());
    if (std::isfinite(shift)) {
        const QPainterPath curve = values.maxSpectrumPath(kGraphSourceSize, float(shift));
        painter.save();
        painter.translate(kGraphBox.topLeft());
        // Both factors are 0.2, so the 4-unit pen draws 0.8 pt on the page.
        painter.scale(kGraphBox.width() / kGraphSourceSize.width(), kGraphBox.height() / kGraphSourceSize.height());
        // The clip is in the path's own units after the transform, which keeps an off-scale curve
        // inside the graph's frame.
        painter.setClipRect(QRectF(QPointF(0, 0), kGraphSourceSize));
        painter.setPen(QPen(Qt::blue, kGraphLineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(curve);
        painter.restore();
    }

    const QFont small = reportFont(12);
    const auto band = [shift](const QList<float>& levels, double hz) {
        return whole(double(DetailedRecordValuesData::octaveBandLevel(levels, hz)) + shift);
    };
    for (int i = 0; i < 8; ++i) {
        const double x = 177 + 32 * i;
        const double hz = kBandFrequencies[i];
        drawCentred(painter, QRectF(x, 606, 30, 38), band(values.avgArray(), hz), small, Qt::black);
        drawCentred(painter, QRectF(x, 646, 30, 38), band(values.maxArray(), hz), small, kGrey);
        drawCentred(painter, QRectF(x, 686, 30, 38), band(values.minArray(), hz), small, kGrey);
    }
    const QString laeq = whole(aWeighted_.equivalent);
    const QString maximum = whole(aWeighted_.max);
    drawCentred(painter, QRectF(433, 606, 89, 38), laeq, small, Qt::black);
    drawCentred(painter, QRectF(433, 646, 89, 38), maximum, small, kGrey);
    drawCentred(painter, QRectF(433, 686, 89, 38), whole(aWeighted_.min), small, kGrey);

    using Style = DateStyleFormatter::Style;
    // The date is the time of rendering, not the time the record was made; a later processPdf
    // updates it.
    drawAt(painter, QPointF(239, 191), DateStyleFormatter::format(QDateTime::currentDateTime(), Style::Short, Style::Short), small, Qt::black);
    drawAt(painter, QPointF(239, 215), durationText(recordDuration_), small, Qt::black);
    if (locationAddress_) {
        drawAt(painter, QPointF(239, 239), twoLinePlaceText(*locationAddress_), small, Qt::black);
        if (!placeCredit_.isEmpty())
            drawAt(painter, QPointF(239, 269), placeCredit_, reportFont(7), kGrey);
    } else
        painter.fillRect(kPlaceBlank, Qt::white);

    drawLevel(painter, QPointF(88, 352), laeq, 32);
    drawLevel(painter, QPointF(88, 466), maximum, 24);
}

void PDFNoiseReport::paintQrCode(QPainter& painter) const
{
    // An empty remote text means the page has no QR code and no white box.
    if (qrCodeText_.isEmpty())
        return;
    const QByteArray bytes = qrCodeText_.toUtf8();
    // Version 0 lets libqrencode pick the smallest version that fits; level H is the highest error
    // correction.
    QRcode* code = QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0, QR_ECLEVEL_H);
    if (!code) {
        qCWarning(lcReport) << "No QR code for the report's text";
        return;
    }
    // A quiet zone of 4 modules on every side, as readers expect.
    const int modules = code->width + 8;
    // A 21-module code plus its quiet zone makes 29 modules, each 70/29 ≈ 2.41 pt, so the side is
    // 70. From 63 code modules on, each module stays 1 pt, and the code grows leftward past 70
    // from the fixed top-right corner.
    const double moduleSize = std::max(1.0, kQrMinimumSide / modules);
    const double side = modules * moduleSize;
    painter.fillRect(kQrBlank, Qt::white);
    const QPointF origin(kQrTopRight.x() - side, kQrTopRight.y());
    painter.save();
    // Without antialiasing, adjacent dark modules meet without hairline seams.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                painter.fillRect(QRectF(origin.x() + (x + 4) * moduleSize, origin.y() + (y + 4) * moduleSize, moduleSize, moduleSize),
                                 Qt::black);
    painter.restore();
    QRcode_free(code);
}

std::optional<QString> PDFNoiseReport::savePdfToTempFolder() const
{
    if (pdf_.isEmpty()) {
        IssueReportService::shared().log(QStringLiteral("PDF Nothing to Save"));
        return std::nullopt;
    }
    const QString folder = privateTemporaryFolder();
    if (folder.isEmpty())
        return std::nullopt;
    // The fixed name means each save replaces the previous report in that folder.
    const QString path = QDir(folder).filePath(QStringLiteral("item.pdf"));
    if (!FileSystem::writeFileAtomically(path, pdf_)) {
        qCWarning(lcReport) << "The report could not be written to" << path;
        return std::nullopt;
    }
    qCInfo(lcReport) << "Noise report written to" << path;
    return path;
}

QString PDFNoiseReport::durationText(double seconds)
{
    // Example: 3725 s gives hours 1 and rest 125, so "1 h, 2 min, 5 sec". 3600 s gives "1 h, 0
    // min, 0 sec", because minutes are shown whenever there are hours.
    const long long total = RecordDuration::wholeSeconds(seconds);
    const long long hours = total / 3600;
    const long long rest = total % 3600;
    QString text;
    if (hours > 0)
        text += QStringLiteral("%1 h, ").arg(hours);
    if (hours > 0 || rest > 59)
        text += QStringLiteral("%1 min, ").arg(rest / 60);
    return text + QStringLiteral("%1 sec").arg(rest % 60);
}

QString PDFNoiseReport::twoLinePlaceText(const QString& address)
{
    const qsizetype half = address.size() / 2;
    const QStringList parts = address.split(u',');
    QString result;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0) {
            // The break goes before a part only while no break exists yet, and only when stopping
            // here is strictly closer to half. For "A,BB,C", half is 3: after "A" (distance 2
            // against 0) the comma is kept; after "A,BB" (1 against 2) the line breaks, giving
            // "A,BB\nC". An address without commas comes back unchanged.
            const bool breakHere = !result.contains(u'\n')
                                   && std::abs(result.size() - half) < std::abs(result.size() + part.size() - half);
            result += breakHere ? QStringLiteral("\n") : QStringLiteral(",");
        }
        result += part;
    }
    return result;
}
