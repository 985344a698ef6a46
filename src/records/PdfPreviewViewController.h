#pragma once
#include <QPointer>

#include <memory>

#include "platform/views/ViewController.h"
#include "records/PDFNoiseReport.h"

class Button;
class QLabel;
class QScrollArea;

/// The noise report's preview: the page as it is in the file, scrollable, with "Close" and a
/// share button that hands the PDF file to the share service, offered under the report's
/// offeredFileName() (the record's title).
/// Main thread only.
class PdfPreviewViewController : public ViewController, public PDFPreviewViewControllerProtocol {
    Q_OBJECT
public:
    explicit PdfPreviewViewController(QObject* parent = nullptr);

    bool loadWithNoiseReport(std::shared_ptr<PDFNoiseReport> report, const QString& pdfFile) override;
    QString pdfFile() const { return pdfFile_; }
    Button* shareButton() const { return shareButton_; }
    Button* closeButton() const { return closeButton_; }
    /// The page picture shown.
    QLabel* pageView() const { return page_; }

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;

private:
    void renderPage();

    std::shared_ptr<PDFNoiseReport> report_;
    QString pdfFile_;
    QScrollArea* scroll_ = nullptr;
    QLabel* page_ = nullptr;
    Button* shareButton_ = nullptr;
    Button* closeButton_ = nullptr;
};
