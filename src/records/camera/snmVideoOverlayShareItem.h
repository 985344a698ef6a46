#pragma once
#include "records/camera/snmOverlayShareItem.h"

/// A recorded movie file. Its preview image is a picture about 0.1 s into the movie.
class snmVideoOverlayShareItem : public snmOverlayShareItem {
    Q_OBJECT
public:
    explicit snmVideoOverlayShareItem(QString itemUrl, QObject* parent = nullptr);

    QString itemUrl() const { return itemUrl_; }
    void setItemUrl(const QString& path) { itemUrl_ = path; }

    QImage previewImage() const override;
    QString stringDescription() const override { return QStringLiteral("Video"); }
    QString shareFile() const override { return itemUrl_; }
    QWidget* viewForPreview() const override;

private:
    QString itemUrl_;
};
