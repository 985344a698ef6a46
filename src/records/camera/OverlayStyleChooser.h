#pragma once
#include <QList>
#include <QWidget>

class QAbstractButton;
class snmDataDrawService;

/// The row of overlay style thumbnails (one square cell per style, as high as the row); a tap
/// makes that style current. The current style's cell is outlined. Main thread only.
class OverlayStyleChooser : public QWidget {
    Q_OBJECT
public:
    OverlayStyleChooser(snmDataDrawService& service, QWidget* parent = nullptr);

    /// The cell of each style, in the service's order.
    QList<QAbstractButton*> cells() const { return cells_; }
    void selectItem(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    snmDataDrawService& service_;
    QList<QAbstractButton*> cells_;
};
