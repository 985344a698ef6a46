#pragma once
#include <QByteArray>
#include <QPainter>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

#include "engine/recorder/ReadingStatistics.h"

class DetailedRecordValuesData;

/// What a report preview screen offers: shows `report`, whose file is `pdfFile`; answers
/// whether it could. Main thread.
class PDFPreviewViewControllerProtocol {
public:
    virtual ~PDFPreviewViewControllerProtocol() = default;
    virtual bool loadWithNoiseReport(std::shared_ptr<class PDFNoiseReport> report, const QString& pdfFile) = 0;
};

/// The one-page noise report of a measurement: a US Letter page (612 x 792 pt) with the
/// report's own template art (title, labels, the spectrum graph's frame and axes, the band
/// table's headers, a note on what the figures are) and the measured values at fixed places, all
/// as vector text in an embedded font and vector lines, so the text can be selected and searched:
///
///   spectrum graph (max spectrum)      box (239, 304, 285, 209), 0..120 dB
///   per octave band i (63 Hz .. 8 kHz) x = 177 + 32 i, 30 x 38 boxes: average at y 606 (black),
///                                      maximum at 646 and minimum at 686 (grey)
///   A-weighted column, 89 x 38 boxes   LAeq at (433, 606), maximum at (433, 646),
///                                      minimum at (433, 686)
///   date (short styles)                (239, 191)
///   duration ("1 h, 2 min, 5 sec")     (239, 215)
///   place (two lines)                  (239, 239); without a place the box (84, 235, 500, 40)
///                                      is blanked white
///   the place name's credit (7 pt)     (239, 269), when the place has one
///   LAeq " dB(A)" (32 pt, unit 12 pt)  (88, 352)
///   max " dB(A)" (24 pt, unit 12 pt)   (88, 466)
///   QR code of the remote text         top-right corner at (523, 25) over a white box
///                                      (423, 25, 105, 100), at least 70 pt, error level H
/// Numbers drop their fraction. Positions are points from the page's top-left corner.
///
/// The A-weighted figures are those of the record's A-weighted readings (`aWeighted`: their
/// energy average, maximum and minimum), so they agree with the readings the meter showed and
/// the record's CSV holds. The spectrum statistics give the shape: the band levels and the graph
/// are the per-bin statistics shifted so that the average spectrum's A-weighted sum is the LAeq,
/// that is in dB of the readings' scale; a band's level is the summed power of its bins
/// (unweighted), its average the energy average.
///
/// Any thread: the report is built and saved on a worker thread; it only reads the statistics,
/// which no longer change once the record has stopped.
class PDFNoiseReport {
public:
    static constexpr QSizeF kPageSize{612, 792};

    /// Renders at once. The QR code carries the remote text "noiseReportQRCodeData" when there
    /// is one. `placeCredit` is the credit the service that named the place asks for
    /// ("© OpenStreetMap contributors"), shown under the place.
    PDFNoiseReport(std::shared_ptr<const DetailedRecordValuesData> frequencyValues, double recordDuration,
                   std::optional<QString> locationAddress, LevelSummary aWeighted, QString placeCredit = {});

    /// Makes the report's fonts known to the application. Main thread, before a worker thread
    /// builds a report (fonts register on the main thread).
    static void registerFonts();

    std::optional<QString> locationAddress() const { return locationAddress_; }
    void setLocationAddress(const std::optional<QString>& address) { locationAddress_ = address; }

    /// The name the user is offered when saving a copy: the record's title as a file name, with
    /// ".pdf"; "item.pdf" until set.
    QString offeredFileName() const { return offeredFileName_; }
    /// Sets offeredFileName() to `fileTitle` + ".pdf" (`fileTitle` must be a safe file name).
    void setFileTitle(const QString& fileTitle) { offeredFileName_ = fileTitle + QStringLiteral(".pdf"); }

    /// Renders the document (again); false when there is nothing to render.
    bool processPdf();
    /// The rendered document, empty before rendering.
    QByteArray pdf() const { return pdf_; }
    /// Paints the page at 1 unit per point (the preview draws it the same way).
    void paintPage(QPainter& painter) const;

    /// Writes the document as "item.pdf" into the application's private temporary folder
    /// (atomically) and answers its path; none when there is no document, the folder is not
    /// private to this user, or the write failed (logged).
    std::optional<QString> savePdfToTempFolder() const;

    /// "1 h, 2 min, 5 sec", "59 sec", "1 min, 0 sec" of RecordDuration::wholeSeconds(); not a
    /// number reads "0 sec".
    static QString durationText(double seconds);
    /// The address broken once, at the comma where the first line comes closest to half the
    /// length (a tie takes the longer first line); the other commas stay.
    static QString twoLinePlaceText(const QString& address);

private:
    void paintTemplate(QPainter& painter) const;
    void paintValues(QPainter& painter) const;
    void paintQrCode(QPainter& painter) const;

    std::shared_ptr<const DetailedRecordValuesData> frequencyValues_;
    double recordDuration_;
    std::optional<QString> locationAddress_;
    LevelSummary aWeighted_;
    QString placeCredit_;
    QString offeredFileName_ = QStringLiteral("item.pdf");
    QString qrCodeText_;
    QByteArray pdf_;
};
