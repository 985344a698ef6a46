/*
 * Shows a rendered noise report as a picture in a scroll area, with a close button and a share
 * button. loadView builds the widgets. loadWithNoiseReport checks the report and its file, stores
 * them, forces the view to load and renders. renderPage repaints the report's page into an image
 * as wide as the viewport. viewDidLayoutSubviews calls renderPage again, so the picture follows
 * every size change.
 */
#include "records/PdfPreviewViewController.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>

#include "platform/foundation/Localization.h"
#include "platform/share/ShareService.h"
#include "platform/views/KeyboardActivation.h"
#include "ui/RecordGlyphs.h"
#include "ui/Button.h"
#include "ui/ColorPalette.h"
#include "ui/Fonts.h"
#include "ui/RefreshColorScheme.h"

namespace {
constexpr int kBarHeight = 52;
constexpr int kPreviewMargin = 12;
}  // namespace

PdfPreviewViewController::PdfPreviewViewController(QObject* parent) : ViewController(parent)
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

void PdfPreviewViewController::loadView()
{
    auto* root = new QWidget();
    RefreshColorScheme::setBackgroundColor(root, ColorPalette::defaultBackground());
    closeButton_ = new Button(root);
    closeButton_->setTitle(Localization::localizedString(QStringLiteral("Close")));
    closeButton_->setTitleColor(ColorPalette::detailsText());
    closeButton_->setTitleFont(AppFonts::namedFont(QStringLiteral("Gotham-Book"), 16));
    // Escape also closes, through the same button.
    connect(closeButton_, &QAbstractButton::clicked, this, [this] { dismissViewControllerAnimated(true); });
    KeyboardActivation::closeOnEscape(closeButton_);
    shareButton_ = new Button(root);
    shareButton_->setImage(RecordGlyphs::glyph(RecordGlyphs::kShare, 26, QColor::fromRgbF(0.733f, 0.733f, 0.764f)));
    shareButton_->setAccessibleName(Localization::localizedString(QStringLiteral("records.export_all")));
    connect(shareButton_, &QAbstractButton::clicked, this, [this] {
        // Sharing does nothing when the file has disappeared since loading. The file is offered
        // under the report's offeredFileName() rather than "item.pdf".
        if (report_ && QFile::exists(pdfFile_))
            ShareService::shared().share({{pdfFile_},
                                          Localization::localizedString(QStringLiteral("report.title")),
                                          {},
                                          {report_->offeredFileName()}},
                                         this, {});
    });
    scroll_ = new QScrollArea(root);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setAlignment(Qt::AlignHCenter);
    scroll_->setStyleSheet(QStringLiteral("background: transparent;"));
    // The scroll area takes ownership of the label once it becomes its widget.
    page_ = new QLabel();
    scroll_->setWidget(page_);
    setView(root);
}

void PdfPreviewViewController::viewDidLayoutSubviews()
{
    const int w = view()->width();
    // Both buttons are 52 - 24 + 8 = 36 high, at the top margin.
    closeButton_->setGeometry(kPreviewMargin, kPreviewMargin, 90, kBarHeight - 2 * kPreviewMargin + 8);
    shareButton_->setGeometry(w - kPreviewMargin - 40, kPreviewMargin, 40, kBarHeight - 2 * kPreviewMargin + 8);
    scroll_->setGeometry(0, kBarHeight, w, view()->height() - kBarHeight);
    renderPage();
}

bool PdfPreviewViewController::loadWithNoiseReport(std::shared_ptr<PDFNoiseReport> report, const QString& pdfFile)
{
    // A null report, a report that has not been rendered, or a missing file is refused; the
    // earlier report and file stay in place.
    if (!report || report->pdf().isEmpty() || !QFile::exists(pdfFile))
        return false;
    report_ = std::move(report);
    pdfFile_ = pdfFile;
    // The view is loaded first, so scroll_ exists; otherwise renderPage would return without
    // drawing.
    loadViewIfNeeded();
    renderPage();
    return true;
}

void PdfPreviewViewController::renderPage()
{
    if (!report_ || !scroll_)
        return;
    // The page is at least 100 wide. Example: a 400-wide viewport gives 376, a scale of 376/612 ≈
    // 0.614 and a page about 486 high.
    const double width = std::max(100, scroll_->viewport()->width() - 2 * kPreviewMargin);
    const double scale = width / PDFNoiseReport::kPageSize.width();
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    // The image is sized in device pixels, so at ratio 2 it is about 752 × 972;
    // setDevicePixelRatio makes it display at its logical size.
    QImage image((PDFNoiseReport::kPageSize * scale * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    // Scaling makes the report's point coordinates fill the image's logical width.
    painter.scale(scale, scale);
    report_->paintPage(painter);
    painter.end();
    page_->setPixmap(QPixmap::fromImage(image));
    // The label gets the logical page size so that the scroll area can scroll the full height.
    page_->resize((PDFNoiseReport::kPageSize * scale).toSize());
}
