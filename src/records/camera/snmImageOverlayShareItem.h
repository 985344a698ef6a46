#pragma once
#include "records/camera/snmOverlayShareItem.h"

/// A composed photo. Shared as a JPEG file written to the application's private temporary folder.
class snmImageOverlayShareItem : public snmOverlayShareItem {
    Q_OBJECT
public:
    explicit snmImageOverlayShareItem(QImage image, QObject* parent = nullptr);

    QImage image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }

    QImage previewImage() const override { return image_; }
    QString stringDescription() const override { return QStringLiteral("Photo"); }
    QString shareFile() const override;
    QWidget* viewForPreview() const override;

private:
    QImage image_;
};
