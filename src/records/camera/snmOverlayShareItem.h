#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class QWidget;

/// A result of the camera screen that the share screen shows and shares: a composed photo or a
/// recorded movie. Main thread only.
class snmOverlayShareItem : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    /// The picture behind the share screen's preview; null when none can be made.
    virtual QImage previewImage() const = 0;
    /// "Photo" or "Video" (used in event names).
    virtual QString stringDescription() const = 0;
    /// The file handed to the share service; empty (logged) when it cannot be made.
    virtual QString shareFile() const = 0;
    /// A new view that shows the item with its white outline; owned by the caller.
    virtual QWidget* viewForPreview() const = 0;
};
